// Text assembly for the cutter and holder records: the angle conversions and
// integer parts the records use; lines are filled by appendf (number_text.h).
#pragma once

#include "common/number_text.h"

namespace hlm {

inline constexpr double kPi = 3.141592653589793;

// Degrees to radians and back, with the records' value of pi.
inline double rad(double degrees) { return degrees * kPi / 180.0; }
inline double deg(double radians) { return radians * 180.0 / kPi; }

// The integer part of a row value, as a C cast gives it; 0 for a value an
// int cannot hold (whose cast would be undefined).
int int_part(double value);

}  // namespace hlm
