// Byte-order and number-storage conversions of the binary model files:
// doubles to little-endian 32-bit floats by the bit-assembling rule of the
// STL writer, and 32-bit counts least significant byte first.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

// Little-endian and big-endian stores used by the binary writers.
inline void store_le32(unsigned char* out, std::uint32_t value) {
  out[0] = static_cast<unsigned char>(value);
  out[1] = static_cast<unsigned char>(value >> 8);
  out[2] = static_cast<unsigned char>(value >> 16);
  out[3] = static_cast<unsigned char>(value >> 24);
}
inline void store_be64(unsigned char* out, std::uint64_t value) {
  for (int i = 7; i >= 0; --i) {
    out[i] = static_cast<unsigned char>(value);
    value >>= 8;
  }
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
// bin2ieee of `count` doubles into out[0 .. 4 * count). Values in the float
// range have their low 29 fraction bits cleared, after which the hardware
// conversion is exact and equals the truncating rule; a block holding any
// other value (subnormal, huge, inf, nan) takes the exact rule value by value.
inline void convert_ieee_floats(const double* values, std::size_t count, unsigned char* out) {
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
