/*
 * Checks the number-to-text functions of common/number_text.h against snprintf. fixed gives
 * printf's %.*f text, and dfmt gives the same text with trailing zero decimals and a bare point
 * removed. appendf fills %s, %d and %f holes, and int_text prints integers. Tables pin the edge
 * cases and a seeded random loop covers the rest.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "common/number_text.h"

using namespace hlm;

namespace {

std::string printf_fixed(double value, int precision) {
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, "%.*f", precision, value);
  return buffer;
}

TEST(Dfmt, NumberTexts) {
  struct row {
    double value;
    int precision;
    std::string expected;
  };
  // dfmt prints -0 for a negative value that rounds to zero, but 0 for -0.0 itself. At 1e31 it
  // still gives exact digits, while 1.5e31 and infinity give the error text.
  const row rows[] = {
      {12.5, 6, "12.5"},
      {100.0, 6, "100"},
      {0.0000004, 6, "0"},
      {-0.0000004, 6, "-0"},
      {1.23456789, 6, "1.234568"},
      {-12.34, 6, "-12.34"},
      {0.0, 0, "0"},
      {0.0, 1, "0"},
      {0.0, 6, "0"},
      {-0.0, 6, "0"},
      {0.5, 0, "0"},  // printf rounds an exact tie to even
      {1.5, 0, "2"},
      {2.5, 0, "2"},
      {0.5, 1, "0.5"},
      {0.25, 1, "0.2"},
      {0.125, 2, "0.12"},
      {0.375, 2, "0.38"},
      {100.0, 0, "100"},  // no point: the zeros are digits, not decimals
      {120.0, 1, "120"},
      {7.0, 1, "7"},
      {1e31, 6, "9999999999999999635896294965248"},
      {-1e31, 6, "-9999999999999999635896294965248"},
      {1.5e31, 6, "dfmt(): Internal Error"},
      {-1.5e31, 6, "dfmt(): Internal Error"},
      {std::numeric_limits<double>::infinity(), 6, "dfmt(): Internal Error"},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(dfmt(r.value, r.precision), r.expected) << r.value << " at " << r.precision;
  }
}

TEST(Dfmt, PlainFixedDecimals) {
  struct row {
    double value;
    int precision;
    std::string expected;
  };
  // fixed keeps the sign of -0.0, pads with zeros and prints 1.5e31 whole, unlike dfmt.
  const row rows[] = {
      {0.0, 3, "0.000"},
      {-0.0, 2, "-0.00"},
      {100.0, 2, "100.00"},
      {2.5, 0, "2"},
      {0.125, 2, "0.12"},
      {-0.0000004, 6, "-0.000000"},
      {1.5e31, 0, "14999999999999999453844442447872"},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(fixed(r.value, r.precision), r.expected) << r.value << " at " << r.precision;
  }
}

TEST(Dfmt, DigitsMatchPrintf) {
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
  std::uniform_int_distribution<int> exponent(-12, 30);
  for (int i = 0; i < 2000; ++i) {
    const double value = mantissa(random) * std::pow(10.0, exponent(random));
    // Precisions run from -1 to 11. printf treats a negative precision as if none were given, so
    // -1 means six decimals.
    const int precision = i % 13 - 1;  // -1: printf's default precision
    ASSERT_EQ(fixed(value, precision), printf_fixed(value, precision)) << value;
    // dfmt is printf's text with the decimals trimmed.
    std::string expected = printf_fixed(value, precision);
    // Only text with a point has trailing zeros trimmed, so 100 at precision 0 keeps its zeros.
    if (expected.find('.') != std::string::npos) {
      expected.erase(expected.find_last_not_of('0') + 1);
      if (expected.back() == '.') expected.pop_back();
    }
    ASSERT_EQ(dfmt(value, precision), expected) << value;
  }
}

TEST(Patterns, HolesTakeTheirValuesAsPrintfWould) {
  std::string out = "> ";
  appendf(out, "%s %d %f|%f\n", std::string("T1 \"x\""), 42, 2.5, -0.0000004);
  EXPECT_EQ(out, "> T1 \"x\" 42 2.500000|-0.000000\n");

  // A value is never read as a pattern; a hole without a value stays empty;
  // other percent signs are text.
  out.clear();
  appendf(out, "%s|%s|100%|%x", "%d%f");
  EXPECT_EQ(out, "%d%f||100%|%x");

  // Numbers print whole however large: nothing is cut.
  out.clear();
  appendf(out, "%f", 1e300);
  EXPECT_EQ(out, printf_fixed(1e300, 6));
  // The lowest 32-bit int, whose magnitude has no positive 32-bit counterpart.
  EXPECT_EQ(int_text(-2147483648LL), "-2147483648");
}

}  // namespace
