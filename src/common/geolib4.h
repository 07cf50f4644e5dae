// Axis rotations and the decomposition of a rotation into angles.
#pragma once

#include "hlmmath.h"

// Rotate a vector about one axis by degrees, counter-clockwise looking from
// the positive axis towards the origin.
void xrotate(double degrees, Vec3& v);
void yrotate(double degrees, Vec3& v);
void zrotate(double degrees, Vec3& v);

// Angles x, y, z in degrees with axes = Rz(z) Ry(y) Rx(x) applied to the
// unit axes. The first 9 numbers of `m` are read, as rows (transpose 0) or
// columns (transpose non-zero).
void get_matrix_angles_in_degrees(const double* m, int transpose, double* x, double* y, double* z);
