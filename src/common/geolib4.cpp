// Axis rotations and the decomposition of a rotation into angles.
#include "geolib4.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kLengthTolerance = 5e-12;
constexpr double kAngleTolerance = 1e-6;  // degrees

// acos in degrees of a cosine clamped to [-1, 1], negated on request, and
// snapped to 0 within the angle tolerance.
double angle_of(double cosine, bool negate) {
  double a = std::acos(std::clamp(cosine, -1.0, 1.0)) * kDegreesPerRadian;
  if (negate) a = -a;
  return std::fabs(a) < kAngleTolerance ? 0.0 : a;
}

struct axes {
  Vec3 x, y, z;
};

axes read_axes(const double* m, int transpose) {
  if (transpose) return {{m[0], m[3], m[6]}, {m[1], m[4], m[7]}, {m[2], m[5], m[8]}};
  return {{m[0], m[1], m[2]}, {m[3], m[4], m[5]}, {m[6], m[7], m[8]}};
}

void rotate_all(axes& a, void (*rotate)(double, Vec3&), double degrees) {
  rotate(degrees, a.x);
  rotate(degrees, a.y);
  rotate(degrees, a.z);
}

}  // namespace

void xrotate(double degrees, Vec3& v) {
  const double r = degrees / kDegreesPerRadian;
  const double c = std::cos(r), s = std::sin(r);
  const double y = v[1], z = v[2];
  v[1] = y * c - z * s;
  v[2] = y * s + z * c;
}

void yrotate(double degrees, Vec3& v) {
  const double r = degrees / kDegreesPerRadian;
  const double c = std::cos(r), s = std::sin(r);
  const double x = v[0], z = v[2];
  v[0] = x * c + z * s;
  v[2] = z * c - x * s;
}

void zrotate(double degrees, Vec3& v) {
  const double r = degrees / kDegreesPerRadian;
  const double c = std::cos(r), s = std::sin(r);
  const double x = v[0], y = v[1];
  v[0] = x * c - y * s;
  v[1] = x * s + y * c;
}

void get_matrix_angles_in_degrees(const double* m, int transpose, double* x, double* y, double* z) {
  double ax = 0.0, ay = 0.0, az = 0.0;
  if (m) {
    axes a = read_axes(m, transpose);
    // Undo the rotations in reverse order: about Z, then Y, then X.
    const double r = std::hypot(a.x[0], a.x[1]);
    if (r >= kLengthTolerance) {
      az = angle_of(a.x[0] / r, a.x[1] / r < 0);
      rotate_all(a, zrotate, -az);
    }
    ay = angle_of(a.x[0], a.x[2] > 0);
    rotate_all(a, yrotate, -ay);
    ax = angle_of(a.y[1], a.y[2] < 0);
  }
  if (x) *x = ax;
  if (y) *y = ay;
  if (z) *z = az;
}
