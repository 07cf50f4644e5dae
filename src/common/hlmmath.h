// Frame matrices: 12 doubles, rows 0-2 the X, Y, Z axes of a frame in its
// parent, row 3 its origin. A point p of the frame lies at p*R + T.
#pragma once

#include <array>

using Frame = std::array<double, 12>;
using Vec3 = std::array<double, 3>;
using Rotation9 = std::array<double, 9>;

inline constexpr Frame kIdentityFrame = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};

// A point (vector) given in the parent expressed in the frame.
void transform_point_inv(Vec3& point, const Frame& frame);
void transform_vector_inv(Vec3& vector, const Frame& frame);
// The inverse of a frame with orthonormal axes.
void mat_inverse(const Frame& m, Frame& result);
// a followed by b.
void matmul(Frame& result, const Frame& a, const Frame& b);
// a expressed relative to b.
void matrel(Frame& result, const Frame& a, const Frame& b);
// The rotation as rows 0-2, origin zero.
void mat_convert(const Rotation9& rotation, Frame& result);
