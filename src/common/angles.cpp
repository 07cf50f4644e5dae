// Axis rotations and the decomposition of a rotation into angles.
#include <algorithm>
#include <cmath>

#include "common/frames_and_angles.h"

namespace hlm {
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

struct Axes {
  Vec3 x, y, z;
};

Axes read_axes(const double* m, int transpose) {
  if (transpose) return {{m[0], m[3], m[6]}, {m[1], m[4], m[7]}, {m[2], m[5], m[8]}};
  return {{m[0], m[1], m[2]}, {m[3], m[4], m[5]}, {m[6], m[7], m[8]}};
}

Axes rotated(const Axes& a, Vec3 (*rotate)(double, const Vec3&), double degrees) {
  return {rotate(degrees, a.x), rotate(degrees, a.y), rotate(degrees, a.z)};
}

}  // namespace

Vec3 xrotate(double degrees, const Vec3& v) {
  const double r = degrees / kDegreesPerRadian;
  const double c = std::cos(r), s = std::sin(r);
  return {v[0], v[1] * c - v[2] * s, v[1] * s + v[2] * c};
}

Vec3 yrotate(double degrees, const Vec3& v) {
  const double r = degrees / kDegreesPerRadian;
  const double c = std::cos(r), s = std::sin(r);
  return {v[0] * c + v[2] * s, v[1], v[2] * c - v[0] * s};
}

Vec3 zrotate(double degrees, const Vec3& v) {
  const double r = degrees / kDegreesPerRadian;
  const double c = std::cos(r), s = std::sin(r);
  return {v[0] * c - v[1] * s, v[0] * s + v[1] * c, v[2]};
}

RotationAngles get_matrix_angles_in_degrees(const double* m, int transpose) {
  RotationAngles angles;
  if (!m) return angles;
  Axes a = read_axes(m, transpose);
  // Undo the rotations in reverse order: about Z, then Y, then X.
  const double r = std::hypot(a.x[0], a.x[1]);
  if (r >= kLengthTolerance) {
    angles.z = angle_of(a.x[0] / r, a.x[1] / r < 0);
    a = rotated(a, zrotate, -angles.z);
  }
  angles.y = angle_of(a.x[0], a.x[2] > 0);
  a = rotated(a, yrotate, -angles.y);
  angles.x = angle_of(a.y[1], a.y[2] < 0);
  return angles;
}

}  // namespace hlm
