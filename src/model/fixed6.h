// Real numbers as C's "%lf" prints them (fixed point, six decimals), byte for
// byte, but fast enough for model files of millions of numbers.
#pragma once

#include <cstddef>
#include <string>

// The longest text format_fixed6 writes: sign, 309 integer digits, point and
// six decimals.
inline constexpr std::size_t kFixed6MaxChars = 320;

// Writes `value` as "%lf" would at `out` (room for kFixed6MaxChars) and
// returns the end; no terminating NUL.
char* format_fixed6(char* out, double value);
// The same as a string.
std::string fixed6(double value);
