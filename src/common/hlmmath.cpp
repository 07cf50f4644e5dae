// Frame matrices: inverse transforms, inversion and composition.
#include "hlmmath.h"

namespace {

// Element (row, col) of the row-major 4x3 layout; row 3 holds the origin.
double& at(Frame& m, int row, int col) { return m[static_cast<std::size_t>(row * 3 + col)]; }
double at(const Frame& m, int row, int col) { return m[static_cast<std::size_t>(row * 3 + col)]; }

// Component i = sum over j of v[j] * R[i][j]: v expressed on the frame's axes.
Vec3 onto_axes(const Vec3& v, const Frame& frame) {
  Vec3 r{};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) r[i] += v[j] * at(frame, i, j);
  }
  return r;
}

}  // namespace

void transform_point_inv(Vec3& point, const Frame& frame) {
  // d is taken in full before point is overwritten, so the in-place update reads only old values.
  const Vec3 d = {point[0] - at(frame, 3, 0), point[1] - at(frame, 3, 1),
                  point[2] - at(frame, 3, 2)};
  point = onto_axes(d, frame);
}

// onto_axes builds a new vector before the assignment, so reading and writing the same vector is
// fine.
void transform_vector_inv(Vec3& vector, const Frame& frame) { vector = onto_axes(vector, frame); }

void mat_inverse(const Frame& m, Frame& result) {
  Frame n{};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) at(n, j, i) = at(m, i, j);
  }
  for (int i = 0; i < 3; ++i) {
    double sum = 0.0;
    for (int j = 0; j < 3; ++j) sum += at(m, i, j) * at(m, 3, j);
    at(n, 3, i) = -sum;
  }
  // Built aside so that the result may be the input itself.
  result = n;
}

void matmul(Frame& result, const Frame& a, const Frame& b) {
  // Accumulated in r and copied at the end, so result may be a or b itself.
  Frame r{};
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 3; ++j) {
      for (int k = 0; k < 3; ++k) at(r, i, j) += at(a, i, k) * at(b, k, j);
    }
  }
  // Only the origin row gets b's origin; axes are directions.
  for (int j = 0; j < 3; ++j) at(r, 3, j) += at(b, 3, j);
  result = r;
}

void matrel(Frame& result, const Frame& a, const Frame& b) {
  // The inverse goes to its own frame, so result may alias b as well as a.
  Frame b_inverse{};
  mat_inverse(b, b_inverse);
  matmul(result, a, b_inverse);
}

void mat_convert(const Rotation9& rotation, Frame& result) {
  for (std::size_t i = 0; i < 9; ++i) result[i] = rotation[i];
  // The origin is zeroed explicitly because result is an existing frame whose old origin would
  // otherwise remain.
  result[9] = result[10] = result[11] = 0.0;
}
