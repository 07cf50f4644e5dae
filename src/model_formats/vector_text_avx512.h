// "%lf %lf %lf" of a vector with AVX-512: the three numbers of a text model
// file's vector line formatted side by side in vector registers, for
// processors that have the instructions (checked at run time).
#pragma once

#include <cstddef>

#include "common/frames_and_angles.h"

namespace hlm {

// The longest text format_vector_avx512 writes: three numbers below 10^4.
constexpr std::size_t kAvx512VectorMaxChars = 3 * 12 + 2;

// Whether this processor and system run format_vector_avx512.
bool vector_text_avx512_supported();

// Writes "%lf %lf %lf" of `v` at `out` (room for at least 64 bytes) and
// returns the end; nullptr, with `out` written over but nothing returned,
// when a number needs the general formatter: a magnitude of 10^4 or more,
// a product by 10^6 that lands on a half (a tie or near-tie), inf or NaN.
// Only where vector_text_avx512_supported().
char* format_vector_avx512(char* out, const Vec3& v);
// The same, the text also written to `keep` (room for
// kAvx512VectorMaxChars); nothing past the text's end is written there.
char* format_vector_avx512(char* out, char* keep, const Vec3& v);

}  // namespace hlm
