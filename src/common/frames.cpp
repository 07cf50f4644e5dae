// Frame matrices: inverse transforms, inversion and composition.
#include "common/frames_and_angles.h"

namespace hlm {
namespace {

// Element (row, col) of the row-major 4x3 layout; row 3 holds the origin.
double& at(Frame& m, int row, int col) { return m[static_cast<std::size_t>(row * 3 + col)]; }
double at(const Frame& m, int row, int col) { return m[static_cast<std::size_t>(row * 3 + col)]; }

// Component i = sum over j of v[j] * R[i][j]: v expressed on the frame's axes.
Vec3 onto_axes(const Vec3& v, const Frame& frame) {
  // This multiplies by the transposed axes, which undoes p*R only when the axes are orthonormal.
  Vec3 r{};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) r[i] += v[j] * at(frame, i, j);
  }
  return r;
}

}  // namespace

Vec3 transform_point_inv(const Vec3& point, const Frame& frame) {
  // The origin is subtracted before the rotation is undone. Example: unit axes, origin (1, 2, 3),
  // point (1, 2, 3) gives (0, 0, 0).
  const Vec3 d = {point[0] - at(frame, 3, 0), point[1] - at(frame, 3, 1),
                  point[2] - at(frame, 3, 2)};
  return onto_axes(d, frame);
}

Vec3 transform_vector_inv(const Vec3& vector, const Frame& frame) {
  // A vector has no position, so the origin is left out.
  return onto_axes(vector, frame);
}

Frame mat_inverse(const Frame& m) {
  Frame n{};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) at(n, j, i) = at(m, i, j);
  }
  // New origin is -(T * R transposed). Example: unit axes, origin (1, 2, 3) gives origin (-1, -2,
  // -3).
  for (int i = 0; i < 3; ++i) {
    double sum = 0.0;
    for (int j = 0; j < 3; ++j) sum += at(m, i, j) * at(m, 3, j);
    at(n, 3, i) = -sum;
  }
  return n;
}

Frame matmul(const Frame& a, const Frame& b) {
  Frame r{};
  // All four rows of a go through b's rotation; b's origin is then added to the origin row only,
  // giving p -> (p*Ra + Ta)*Rb + Tb.
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 3; ++j) {
      for (int k = 0; k < 3; ++k) at(r, i, j) += at(a, i, k) * at(b, k, j);
    }
  }
  for (int j = 0; j < 3; ++j) at(r, 3, j) += at(b, 3, j);
  return r;
}

Frame matrel(const Frame& a, const Frame& b) { return matmul(a, mat_inverse(b)); }

Frame mat_convert(const Rotation9& rotation) {
  Frame result{};
  // Frame{} left the origin row zero.
  for (std::size_t i = 0; i < 9; ++i) result[i] = rotation[i];
  return result;
}

}  // namespace hlm
