// Frames and angles: frame matrices of 12 doubles (rows 0-2 the X, Y, Z axes
// of a frame in its parent, row 3 its origin; a point p of the frame lies at
// p*R + T), the inverse transforms into a frame, inversion and composition,
// and the decomposition of a rotation into angles in degrees.
#pragma once

#include <array>

#include "common/vec3.h"

namespace hlm {

using Frame = std::array<double, 12>;
using Rotation9 = std::array<double, 9>;

inline constexpr Frame kIdentityFrame = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};

// A point (vector) given in the parent, expressed in the frame.
[[nodiscard]] Vec3 transform_point_inv(const Vec3& point, const Frame& frame);
[[nodiscard]] Vec3 transform_vector_inv(const Vec3& vector, const Frame& frame);
// The inverse of a frame with orthonormal axes.
[[nodiscard]] Frame mat_inverse(const Frame& m);
// a followed by b.
[[nodiscard]] Frame matmul(const Frame& a, const Frame& b);
// a expressed relative to b.
[[nodiscard]] Frame matrel(const Frame& a, const Frame& b);
// The rotation as rows 0-2, origin zero.
[[nodiscard]] Frame mat_convert(const Rotation9& rotation);

// Rotate a vector about one axis by degrees, counter-clockwise looking from
// the positive axis towards the origin.
[[nodiscard]] Vec3 xrotate(double degrees, const Vec3& v);
[[nodiscard]] Vec3 yrotate(double degrees, const Vec3& v);
[[nodiscard]] Vec3 zrotate(double degrees, const Vec3& v);

// Rotation angles in degrees, each in [-180, 180].
struct RotationAngles {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

// Angles x, y, z with axes = Rz(z) Ry(y) Rx(x) applied to the unit axes. The
// first 9 numbers of `m` are read, as rows (transpose 0) or columns
// (transpose non-zero).
[[nodiscard]] RotationAngles get_matrix_angles_in_degrees(const double* m, int transpose);

}  // namespace hlm
