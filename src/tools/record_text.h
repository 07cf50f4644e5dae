// Text assembly for the cutter and holder records: printf-exact appends and
// the angle conversions the records use.
#pragma once

#include <string>

inline constexpr double kPi = 3.141592653589793;

// Degrees to radians and back, with the records' value of pi.
inline double rad(double degrees) { return degrees * kPi / 180.0; }
inline double deg(double radians) { return radians * 180.0 / kPi; }

// The integer part of a row value, as a C cast gives it; 0 for a value an
// int cannot hold (whose cast would be undefined).
int int_part(double value);

// Appends the printf-formatted text; the text grows as needed, so no number
// can run it past a limit.
void appendf(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
