// The "%lf" formatter against C's printf: every difference is a wrong digit
// in a model file.
#include "common/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace hlm;

namespace {

// The reference text is the C library's own %lf rendering. 400 bytes hold even -DBL_MAX: 309
// integer digits plus sign, point and six decimals make 317 characters.
std::string printf_lf(double value) {
  char text[400];
  std::snprintf(text, sizeof text, "%lf", value);
  return text;
}

// Compares every value and reports the first few that differ.
void expect_same_as_printf(const std::vector<double>& values, const char* what) {
  int mismatches = 0;
  for (double value : values) {
    const std::string expected = printf_lf(value);
    const std::string actual = fixed6(value);
    // The && short-circuit counts only differing values. Every difference is counted, but only the
    // first five get their own message, so one broken rounding rule does not flood the log.
    if (actual != expected && ++mismatches <= 5) {
      ADD_FAILURE() << what << ": " << std::hexfloat << value << " printed " << actual
                    << ", printf gives " << expected;
    }
  }
  EXPECT_EQ(mismatches, 0) << what << " (of " << values.size() << " values)";
}

// Adds x and the adjacent doubles below and above it, which lie on either side of any rounding
// boundary x sits on.
void add_with_neighbours(std::vector<double>& values, double x) {
  values.push_back(x);
  values.push_back(std::nextafter(x, -INFINITY));
  values.push_back(std::nextafter(x, INFINITY));
}

TEST(fixed6, exact_ties_round_half_to_even_like_printf) {
  // x * 1e6 is exactly n + 0.5 only for odd multiples of 1/128 (the seventh
  // decimal is a 5 and nothing follows): the true ties of "%lf". Their
  // neighbouring doubles must round away from the tie.
  std::vector<double> values;
  // Takes odd k from -127999 to 127999: 128000 values within ±1000, each with two neighbours. For
  // k = 1, 1/128 = 0.0078125 is 7812.5 millionths, which printf rounds to even, giving 0.007812.
  for (int k = -128000 + 1; k < 128000; k += 2) add_with_neighbours(values, k / 128.0);
  ASSERT_EQ(values.size(), 3u * 128000u);
  expect_same_as_printf(values, "ties");
}

TEST(fixed6, near_ties_carries_signs_and_large_values) {
  // Covers signed zeros, values that round to zero or carry into the integer part (0.9999995),
  // integers around 2^32, and 9007199254740993.0, which is not a double and becomes a neighbour.
  // Also covers the extremes, infinities and NaNs.
  std::vector<double> values = {0.0,
                                -0.0,
                                -1e-9,
                                -4.99e-7,
                                -5e-7,
                                -5.0000001e-7,
                                1e-300,
                                -1e-300,
                                std::numeric_limits<double>::denorm_min(),
                                -std::numeric_limits<double>::denorm_min(),
                                0.9999995,
                                0.99999949999,
                                9.9999995,
                                99999.9999995,
                                999999.9999995,
                                1.0000005,
                                0.0000005,
                                0.0000015,
                                0.0000025,
                                0.1,
                                0.2,
                                0.3,
                                1.5,
                                2.5,
                                -2.5,
                                123456.7890125,
                                4294967295.0,
                                4294967295.9999995,
                                4294967295.999999,
                                4294967296.0,
                                4294967296.5,
                                1e15,
                                1e16,
                                9007199254740993.0,
                                1e22,
                                1e300,
                                DBL_MAX,
                                -DBL_MAX,
                                DBL_MIN,
                                -DBL_MIN,
                                INFINITY,
                                -INFINITY,
                                std::nan(""),
                                -std::nan("")};
  // Near-ties: n + 0.5 millionths as the nearest double, with its neighbours.
  for (double n : {0.0, 1.0, 2.0, 1234567.0, 999999999.0, 4294967295999999.0}) {
    add_with_neighbours(values, (n + 0.5) / 1e6);
    add_with_neighbours(values, -(n + 0.5) / 1e6);
  }
  // Adds an integer part of n % 1000 to each near-tie, so the same fraction is tried where fewer
  // bits are left for it; n = 3 gives 3.0000035.
  for (int n = 0; n < 100000; ++n) add_with_neighbours(values, (n + 0.5) / 1e6 + n % 1000);
  add_with_neighbours(values, 4294967296.0);
  expect_same_as_printf(values, "near-ties and edges");
}

TEST(fixed6, longest_text_fits_the_documented_room) {
  EXPECT_EQ(fixed6(-DBL_MAX), printf_lf(-DBL_MAX));
  // kFixed6MaxChars must hold the longest possible text, which -DBL_MAX produces.
  EXPECT_LE(fixed6(-DBL_MAX).size(), kFixed6MaxChars);
  char text[kFixed6MaxChars + 1];
  // A sentinel one past the room: format_fixed6 would overwrite it by writing more than
  // kFixed6MaxChars bytes.
  text[kFixed6MaxChars] = '#';
  char* end = format_fixed6(text, -DBL_MAX);
  EXPECT_EQ(text[kFixed6MaxChars], '#');
  // format_fixed6 returns the end of what it wrote. The unary + turns the array into a pointer, so
  // the iterator-pair constructor is chosen.
  EXPECT_EQ(std::string(+text, end), printf_lf(-DBL_MAX));
}

TEST(fixed6, random_values_of_mixed_magnitudes_match_printf) {
  // A fixed seed makes any failing value reproducible.
  std::mt19937_64 random(20240611);
  std::uniform_real_distribution<double> model_range(-1000.0, 1000.0);
  std::uniform_int_distribution<int> exponent(-40, 60);
  std::uniform_real_distribution<double> mantissa(1.0, 2.0);
  // Whole units of 1e-7 up to ±5e12, which the division below turns into values up to ±500000 with
  // seven decimals.
  std::uniform_int_distribution<std::int64_t> micros(-5000000000000, 5000000000000);
  std::uniform_int_distribution<int> ulps(-3, 3);
  std::vector<double> values;
  values.reserve(2000000);
  for (int i = 0; i < 500000; ++i) {
    values.push_back(model_range(random));
    const double sign = i % 2 ? -1.0 : 1.0;
    values.push_back(sign * std::ldexp(mantissa(random), exponent(random)));
    // Decimal values with up to 7 decimals, nudged by a few ulps.
    double decimal = static_cast<double>(micros(random)) / 1e7;
    // Moves decimal by |step| ulps in step's direction, counting step down to zero; a step of 0
    // leaves it unchanged.
    for (int step = ulps(random); step != 0; step += step > 0 ? -1 : 1) {
      decimal = std::nextafter(decimal, step > 0 ? INFINITY : -INFINITY);
    }
    values.push_back(decimal);
    // Any bit pattern at all, every 25th time (printf is slow on 1e300).
    values.push_back(i % 25 == 0 ? std::bit_cast<double>(random()) : model_range(random) / 7);
  }
  expect_same_as_printf(values, "random");
}

}  // namespace
