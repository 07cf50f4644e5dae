// Fast "%lf" texts: the numbers of the text model files, millions per file.
#include "common/number_text.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace hlm {
namespace {

// Magnitudes below this take the integer path: |x| * 1e6 then stays below
// 2^52, where every double is a multiple of its ulp <= 0.5 and the rounding
// decision below is exact.
constexpr double kIntegerPathLimit = 4294967296.0;  // 2^32
constexpr double kScale = 1e6;
constexpr std::uint64_t kScaleInt = 1000000;
// Micros below this (magnitudes below 10^4) take the all-digits-at-once path.
constexpr std::uint64_t kSmallMicrosLimit = 10000000000;
// Integer parts below this are written by the branch-free eight-digit path.
constexpr std::uint64_t kShortIntegerLimit = 100000000;

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

constexpr auto kPowersOf10 = [] {
  std::array<std::uint64_t, 20> powers{};
  std::uint64_t power = 1;
  for (auto& entry : powers) {
    entry = power;
    power *= 10;  // wraps after the last entry, which is never read
  }
  return powers;
}();

// round-half-even(x * 1e6) of the exact product, for 0 <= x < 2^32.
// Model coordinates make the rounding direction random, so the common case
// is decided without a branch.
std::uint64_t scaled_micros(double x) {
  const double p = x * kScale;  // rounded product
  // p < 2^53: the signed conversion is one instruction and exact.
  const auto n = static_cast<std::uint64_t>(static_cast<std::int64_t>(p));
  const double d = p - static_cast<double>(n);  // exact: p and n share an ulp grid
  // d and 0.5 are both multiples of ulp(p), and the product's rounding error
  // is at most ulp(p) / 2, so only d == 0.5 leaves the answer open.
  if (d == 0.5) [[unlikely]] {
    const double error = std::fma(x, kScale, -p);  // exact: x * 1e6 - p
    if (error > 0) return n + 1;
    if (error < 0) return n;
    return n + (n & 1);  // a true tie rounds to even, as printf does
  }
  return n + (d > 0.5 ? 1 : 0);
}

// The number of decimal digits of value (1 for 0), without branches.
int decimal_digits(std::uint64_t value) {
  value |= 1;  // the same count, and 0 counts as one digit
  const int bits = 64 - std::countl_zero(value);
  const int guess = (bits * 1233) >> 12;  // 1233 / 4096 ~ log10(2)
  return guess + (value >= kPowersOf10[guess] ? 1 : 0);
}

void copy_pair(char* out, std::uint64_t two_digits) {
  std::memcpy(out, kDigitPairs + 2 * two_digits, 2);
}

// Integer parts below 10^8: eight zero-padded digits, of which the
// significant ones are copied by one fixed-size copy (the bytes it carries
// past them are overwritten by the decimals that follow).
char* write_short_unsigned(char* out, std::uint64_t value) {
  char padded[16] = {};
  copy_pair(padded, value / 1000000);
  copy_pair(padded + 2, value / 10000 % 100);
  copy_pair(padded + 4, value / 100 % 100);
  copy_pair(padded + 6, value % 100);
  const int digits = decimal_digits(value);
  std::memcpy(out, padded + 8 - digits, 8);  // the room allows the full copy
  return out + digits;
}

char* write_unsigned(char* out, std::uint64_t value) {
  if (value < kShortIntegerLimit) return write_short_unsigned(out, value);
  char* const end = out + decimal_digits(value);
  char* cursor = end;
  while (value >= 100) {
    cursor -= 2;
    copy_pair(cursor, value % 100);
    value /= 100;
  }
  if (value >= 10) {
    copy_pair(cursor - 2, value);
  } else {
    cursor[-1] = static_cast<char>('0' + value);
  }
  return end;
}

// The eight decimal digits of value (< 10^8) as ASCII, most significant
// first in memory on a little-endian machine: all digits at once in one
// 64-bit register (radix 10^4, then 100, then 10, each split in parallel).
std::uint64_t eight_digits(std::uint32_t value) {
  const std::uint64_t merged = value / 10000 | std::uint64_t{value % 10000} << 32;
  const std::uint64_t hundreds_high = ((merged * 10486) >> 20) & (0x7Full << 32 | 0x7F);
  const std::uint64_t hundreds_low = merged - 100 * hundreds_high;
  const std::uint64_t hundreds = (hundreds_low << 16) + hundreds_high;
  std::uint64_t tens = (hundreds * 103) >> 10;
  tens &= 0xFull << 48 | 0xFull << 32 | 0xFull << 16 | 0xF;
  tens += (hundreds - 10 * tens) << 8;
  return tens + 0x3030303030303030;
}

// Magnitudes below 10^4 (micros < 10^10), the bulk of model coordinates:
// "IIII.DDDDDD" is assembled in a small buffer and its significant part
// copied with one fixed-size copy.
char* write_small_micros(char* out, std::uint64_t micros) {
  const auto high = static_cast<unsigned>(micros / 100000000);      // integer digits 4 and 3
  const auto low = static_cast<std::uint32_t>(micros % 100000000);  // digits 2, 1, decimals
  const std::uint64_t digits = eight_digits(low);
  const std::uint64_t decimals = digits >> 16;
  char text[24];
  copy_pair(text, high);
  std::memcpy(text + 2, &digits, 2);
  text[4] = '.';
  std::memcpy(text + 5, &decimals, 8);
  const int integer_digits = 1 + (micros >= 10000000 ? 1 : 0) + (micros >= 100000000 ? 1 : 0) +
                             (micros >= 1000000000 ? 1 : 0);
  std::memcpy(out, text + 4 - integer_digits, 16);  // the room allows the full copy
  return out + integer_digits + 7;
}

char* write_six_decimals(char* out, std::uint64_t micros) {
  copy_pair(out, micros / 10000);
  copy_pair(out + 2, micros / 100 % 100);
  copy_pair(out + 4, micros % 100);
  return out + 6;
}

}  // namespace

char* format_fixed6(char* out, double value) {
  const double magnitude = std::fabs(value);
  if (!(magnitude < kIntegerPathLimit)) [[unlikely]] {  // also inf and nan
    return std::to_chars(out, out + kFixed6MaxChars, value, std::chars_format::fixed, 6).ptr;
  }
  // "-0.000000" for -0.0 and tiny negatives, as printf writes them.
  *out = '-';
  out += std::signbit(value) ? 1 : 0;
  const std::uint64_t micros = scaled_micros(magnitude);
  if constexpr (std::endian::native == std::endian::little) {
    if (micros < kSmallMicrosLimit) [[likely]]
      return write_small_micros(out, micros);
  }
  out = write_unsigned(out, micros / kScaleInt);
  *out++ = '.';
  return write_six_decimals(out, micros % kScaleInt);
}

std::string fixed6(double value) {
  char text[kFixed6MaxChars];
  return std::string(text, format_fixed6(text, value));
}

}  // namespace hlm
