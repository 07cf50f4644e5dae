/*
 * Turns doubles into the little-endian 32-bit float bytes of the binary model files, and answers
 * the byte-order query. bin2ieee and convert_ieee_vector go through the inline
 * convert_ieee_floats, whose exact rule, bin2ieee_bits, passes subnormals, inf and nan here.
 * bin2ieee_reference rebuilds the same bytes bit by bit from frexp, as the rule the fast paths
 * must equal.
 */
#include "model_formats/binary_numbers.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace hlm {

namespace {

// With bias 126, the clamped exponent gives biased values 0..253, so a result never takes the
// all-ones exponent of inf or nan.
constexpr int kMinExponent = -126;  // frexp exponents are clamped to this range
constexpr int kMaxExponent = 127;
constexpr int kExponentBias = 126;  // frexp's fraction is in [0.5, 1), not [1, 2)
constexpr int kFractionBits = 23;
constexpr int kDoubleFractionBits = 52;
constexpr std::uint64_t kDoubleFractionMask = (std::uint64_t{1} << kDoubleFractionBits) - 1;

std::uint32_t assemble(bool negative, int exponent, std::uint32_t fraction) {
  exponent = exponent < kMinExponent ? kMinExponent : exponent;
  exponent = exponent > kMaxExponent ? kMaxExponent : exponent;
  const auto biased = static_cast<std::uint32_t>(exponent + kExponentBias);
  return (negative ? 0x80000000u : 0u) | biased << kFractionBits | fraction;
}

}  // namespace

std::uint32_t bin2ieee_unusual_bits(std::uint64_t bits) {
  const int stored_exponent = static_cast<int>(bits >> kDoubleFractionBits & 0x7ff);
  if (stored_exponent == 0x7ff) return 0;  // frexp gives no fraction in [0.5, 1)
  // A subnormal double: frexp normalises it, so shift the leading one out.
  std::uint64_t fraction = bits & kDoubleFractionMask;
  // The shift moves the top set bit to bit 52. A top bit at position p means a frexp exponent of p
  // - 1073, which is -1021 - shift; fraction 1 gives shift 52 and exponent -1073, clamped to -126.
  const int shift = std::countl_zero(fraction) - (63 - kDoubleFractionBits);
  fraction = fraction << shift & kDoubleFractionMask;
  const auto truncated =
      static_cast<std::uint32_t>(fraction >> (kDoubleFractionBits - kFractionBits));
  return assemble(bits >> 63 != 0, -1021 - shift, truncated);
}

void bin2ieee(double value, unsigned char out[4]) { convert_ieee_floats(&value, 1, out); }

void bin2ieee_reference(double value, unsigned char out[4]) {
  std::memset(out, 0, 4);
  int exponent = 0;
  double fraction = std::fabs(std::frexp(value, &exponent));
  if (!(fraction >= 0.5 && fraction < 1.0)) return;  // zero, inf, nan
  const int sign = value < 0 ? 1 : 0;
  fraction = 2 * fraction - 1;  // without the leading one
  if (exponent < -126) exponent = -126;
  if (exponent > 127) exponent = 127;
  const int biased = exponent + 126;
  // Each doubling peels off the next fraction bit, truncating the rest; bit 22 lands in out[2] and
  // bit 0 in out[0], least significant byte first.
  for (int bit = 22; bit >= 0; --bit) {
    fraction = 2 * fraction;
    if (fraction >= 1.0) {
      out[bit / 8] |= static_cast<unsigned char>(1 << (bit % 8));
      fraction -= 1.0;
    }
  }
  // For 1.0, frexp gives 0.5 and exponent 1, so biased is 127: out[3] = 0x3f and out[2] |= 0x80,
  // the bytes of 0x3f800000.
  out[3] |= static_cast<unsigned char>(biased >> 1);
  if (biased & 1) out[2] |= 0x80;
  if (sign) out[3] |= 0x80;
}

std::array<unsigned char, 12> convert_ieee_vector(double x, double y, double z) {
  const double values[3] = {x, y, z};
  std::array<unsigned char, 12> bytes{};
  convert_ieee_floats(values, 3, bytes.data());
  return bytes;
}

int msb_is_highest_address() {
  // Runs once, on the first call: it stores 1 and checks whether its low byte comes first in
  // memory.
  static const int little_endian = [] {
    const std::uint32_t probe = 1;
    unsigned char first = 0;
    std::memcpy(&first, &probe, 1);
    return first == 1 ? 1 : 0;
  }();
  return little_endian;
}

void long_to_msb_highest(std::uint32_t value, unsigned char out[4]) { store_le32(out, value); }

}  // namespace hlm
