// Byte-order and number-storage conversions of the binary model files:
// doubles to little-endian 32-bit floats by the bit-assembling rule of the
// STL writer, and 32-bit counts least significant byte first.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace hlm {

// Little-endian and big-endian stores used by the binary writers.
inline void store_le32(unsigned char* out, std::uint32_t value) {
  out[0] = static_cast<unsigned char>(value);
  out[1] = static_cast<unsigned char>(value >> 8);
  out[2] = static_cast<unsigned char>(value >> 16);
  out[3] = static_cast<unsigned char>(value >> 24);
}
// One byte swap and one store (the byte-by-byte loop it replaces was not
// merged by the compiler: a fifth of a binary polygon export).
inline void store_be64(unsigned char* out, std::uint64_t value) {
  if constexpr (std::endian::native == std::endian::little) value = __builtin_bswap64(value);
  std::memcpy(out, &value, sizeof value);
}

// bin2ieee_bits of subnormal doubles, inf and nan (rare in model files, so
// kept out of line).
std::uint32_t bin2ieee_unusual_bits(std::uint64_t bits);

// The 32-bit float pattern bin2ieee stores (bit 31 sign, 30-23 biased
// exponent, 22-0 fraction): the fraction truncated towards zero, the
// exponent clamped rather than overflowing; 0, inf and nan give +0.
// Inline, so that the binary writers convert without a call per number.
inline std::uint32_t bin2ieee_bits(double value) {
  constexpr std::uint64_t kSignBit = std::uint64_t{1} << 63;
  constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << 52) - 1;
  constexpr std::uint64_t kInfinityBits = std::uint64_t{0x7ff} << 52;
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const std::uint64_t magnitude = bits & ~kSignBit;
  if (magnitude - 1 < kFractionMask || magnitude >= kInfinityBits) [[unlikely]] {
    return bin2ieee_unusual_bits(bits);
  }
  // Zero and normal doubles, without branches: zero's exponent clamps to the
  // bottom and its sign is dropped (the rule has no negative zero).
  int exponent = static_cast<int>(magnitude >> 52) - 1022;  // frexp's exponent
  exponent = exponent < -126 ? -126 : exponent;
  exponent = exponent > 127 ? 127 : exponent;
  const std::uint32_t sign =
      static_cast<std::uint32_t>(bits >> 32) & (magnitude != 0 ? 0x80000000u : 0u);
  const std::uint32_t fraction = static_cast<std::uint32_t>(magnitude >> 29) & 0x7fffffu;
  return sign | static_cast<std::uint32_t>(exponent + 126) << 23 | fraction;
}

#if defined(__SSE2__)
namespace numstor_detail {

static_assert(std::endian::native == std::endian::little,
              "SSE2 stores floats least significant byte first");

// Whether a block holds a value that the hardware conversion cannot take:
// the bits of every such magnitude, ORed.
struct BlockRange {
  __m128i outside = _mm_setzero_si128();
};

// Two doubles as two truncated floats in the low half of the result. With the
// 29 fraction bits that a float cannot hold cleared, the hardware conversion
// of a value in [2^-126, 2^127) is exact: it equals the truncating rule under
// any rounding mode and raises no floating-point flag. Every other value
// (zero, -0, subnormal, huge, inf, nan) enters it as +0, and all but zero
// mark the block for the exact rule. The range test compares the upper 32
// bits as integers (both limits have zero lower halves): the floating-point
// compares of SSE2 would raise the invalid flag on a nan.
inline __m128 truncate_pair(__m128d values, BlockRange& range) {
  const __m128i bits = _mm_castpd_si128(values);
  const __m128i magnitude = _mm_and_si128(bits, _mm_set1_epi64x(0x7fffffffffffffff));
  // Upper halves in [0x38100000, 0x47e00000) map below INT_MIN + 0x0fd00000.
  const __m128i shifted = _mm_add_epi32(magnitude, _mm_set1_epi32(0x47f00000));
  const __m128i in_dwords = _mm_cmpgt_epi32(_mm_set1_epi32(INT32_MIN + 0x0fd00000), shifted);
  const __m128i in_range = _mm_shuffle_epi32(in_dwords, _MM_SHUFFLE(3, 3, 1, 1));
  range.outside = _mm_or_si128(range.outside, _mm_andnot_si128(in_range, magnitude));
  const __m128i kept_bits =
      _mm_set1_epi64x(static_cast<long long>(~((std::uint64_t{1} << 29) - 1)));
  const __m128i kept = _mm_and_si128(_mm_and_si128(bits, kept_bits), in_range);
  return _mm_cvtpd_ps(_mm_castsi128_pd(kept));
}

// True when every value of the block was zero or in [2^-126, 2^127).
inline bool block_in_range(const BlockRange& range) {
  return _mm_movemask_epi8(_mm_cmpeq_epi32(range.outside, _mm_setzero_si128())) == 0xffff;
}

}  // namespace numstor_detail
#endif

// bin2ieee of `count` doubles into out[0 .. 4 * count). Values in the float
// range have their low 29 fraction bits cleared, after which the hardware
// conversion is exact and equals the truncating rule; a block holding any
// other value (subnormal, huge, inf, nan) takes the exact rule value by value.
// Neither the rounding mode nor the floating-point flags are touched.
inline void convert_ieee_floats(const double* values, std::size_t count, unsigned char* out) {
#if defined(__SSE2__)
  using numstor_detail::truncate_pair;
  numstor_detail::BlockRange range;
  std::size_t i = 0;
  for (; i + 4 <= count; i += 4) {
    const __m128 low = truncate_pair(_mm_loadu_pd(values + i), range);
    const __m128 high = truncate_pair(_mm_loadu_pd(values + i + 2), range);
    _mm_storeu_ps(reinterpret_cast<float*>(out + 4 * i), _mm_movelh_ps(low, high));
  }
  if (i + 2 <= count) {
    const __m128 pair = truncate_pair(_mm_loadu_pd(values + i), range);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 4 * i), _mm_castps_si128(pair));
    i += 2;
  }
  if (i < count) {
    const __m128 single = truncate_pair(_mm_load_sd(values + i), range);
    store_le32(out + 4 * i,
               static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_castps_si128(single))));
  }
  if (!numstor_detail::block_in_range(range)) [[unlikely]] {
    for (i = 0; i < count; ++i) store_le32(out + 4 * i, bin2ieee_bits(values[i]));
  }
#else
  constexpr std::uint64_t kKeptBits = ~((std::uint64_t{1} << 29) - 1);
  constexpr std::uint64_t kSignBit = std::uint64_t{1} << 63;
  constexpr std::uint64_t kLowest = 0x3810000000000000;  // 2^-126
  constexpr std::uint64_t kBeyond = 0x47e0000000000000;  // 2^127
  std::uint64_t outside = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const auto bits = std::bit_cast<std::uint64_t>(values[i]);
    const std::uint64_t magnitude = bits & ~kSignBit;
    // All ones for values of the float range, zero for the rest.
    const std::uint64_t normal = std::uint64_t{0} - (magnitude - kLowest < kBeyond - kLowest);
    outside |= ~normal & magnitude;  // zero is no exception
    // Values outside the range become +0 here: converting them would be
    // undefined, and the exact rule below redoes the block anyway.
    const double kept = std::bit_cast<double>(bits & kKeptBits & normal);
    store_le32(out + 4 * i, std::bit_cast<std::uint32_t>(static_cast<float>(kept)));
  }
  if (outside != 0) [[unlikely]] {
    for (std::size_t i = 0; i < count; ++i) store_le32(out + 4 * i, bin2ieee_bits(values[i]));
  }
#endif
}

// bin2ieee of the twelve numbers of four 3-vectors (a binary STL record's
// normal and vertices), each three doubles wherever it lives, into
// out[0..48). The numbers are read straight from the vectors: gathering them
// into one array first would stall every paired load on the scattered stores.
inline void convert_ieee_vectors(const double* a, const double* b, const double* c, const double* d,
                                 unsigned char* out) {
#if defined(__SSE2__)
  using numstor_detail::truncate_pair;
  numstor_detail::BlockRange range;
  const __m128 f0 = truncate_pair(_mm_loadu_pd(a), range);
  const __m128 f1 = truncate_pair(_mm_loadh_pd(_mm_load_sd(a + 2), b), range);
  const __m128 f2 = truncate_pair(_mm_loadu_pd(b + 1), range);
  const __m128 f3 = truncate_pair(_mm_loadu_pd(c), range);
  const __m128 f4 = truncate_pair(_mm_loadh_pd(_mm_load_sd(c + 2), d), range);
  const __m128 f5 = truncate_pair(_mm_loadu_pd(d + 1), range);
  _mm_storeu_ps(reinterpret_cast<float*>(out), _mm_movelh_ps(f0, f1));
  _mm_storeu_ps(reinterpret_cast<float*>(out + 16), _mm_movelh_ps(f2, f3));
  _mm_storeu_ps(reinterpret_cast<float*>(out + 32), _mm_movelh_ps(f4, f5));
  if (!numstor_detail::block_in_range(range)) [[unlikely]] {
    const double* const vectors[4] = {a, b, c, d};
    for (int v = 0; v < 4; ++v) {
      for (int k = 0; k < 3; ++k) store_le32(out + 12 * v + 4 * k, bin2ieee_bits(vectors[v][k]));
    }
  }
#else
  convert_ieee_floats(a, 3, out);
  convert_ieee_floats(b, 3, out + 12);
  convert_ieee_floats(c, 3, out + 24);
  convert_ieee_floats(d, 3, out + 36);
#endif
}

// One double as a little-endian 32-bit float in out[0..3].
void bin2ieee(double value, unsigned char out[4]);
// The defining bit-by-bit assembly (frexp, then one fraction bit per
// doubling), kept as the reference that bin2ieee must equal.
void bin2ieee_reference(double value, unsigned char out[4]);
// Three doubles as three little-endian floats.
std::array<unsigned char, 12> convert_ieee_vector(double x, double y, double z);
// The 32-bit value's bytes, least significant first, on any machine.
void long_to_msb_highest(std::uint32_t value, unsigned char out[4]);
// 1 when this machine stores integers least significant byte first, else 0.
int msb_is_highest_address();

}  // namespace hlm
