/*
 * Checks the number formatters from str.h against printf's %.*f conversion. dfmt_0 must give
 * exactly printf's fixed text, and dfmt must give that text with its trailing decimal zeros and a
 * bare point removed. Values beyond what the formatter handles, such as 1.5e31 and infinity, give
 * "dfmt(): Internal Error" from both. The dstr forms use a shared default precision, which
 * set_dfmt_precision changes and str_reset restores, so any test relying on it resets it first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "str.h"

namespace {

// Builds the reference text with the same %.*f conversion that the formatters are compared
// against.
std::string printf_fixed(double value, int precision) {
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, "%.*f", precision, value);
  return buffer;
}

// The rows show the trimming. 1.23456789 at precision 6 is printf's "1.234568", with no zeros to
// drop. 100.0 keeps its zeros because it has no point. A tiny negative such as -0.0000004 keeps
// its sign as "-0", while -0.0 itself gives "0".
TEST(Dfmt, NumberTexts) {
  struct row {
    double value;
    int precision;
    std::string expected;
  };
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
  const row rows[] = {
      {0.0, 3, "0.000"},
      {-0.0, 2, "-0.00"},
      {100.0, 2, "100.00"},
      {2.5, 0, "2"},
      {0.125, 2, "0.12"},
      {-0.0000004, 6, "-0.000000"},
      {1.5e31, 6, "dfmt(): Internal Error"},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(dfmt_0(r.value, r.precision), r.expected) << r.value << " at " << r.precision;
  }
}

// Mantissas in (-10, 10) are scaled by powers of ten from 10^-12 to 10^30, and the fixed seed
// makes any failing value repeat.
TEST(Dfmt, DigitsMatchPrintf) {
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
  std::uniform_int_distribution<int> exponent(-12, 30);
  for (int i = 0; i < 2000; ++i) {
    const double value = mantissa(random) * std::pow(10.0, exponent(random));
    // i % 13 - 1 cycles the precision through -1 to 11.
    const int precision = i % 13 - 1;  // -1: printf's default precision
    ASSERT_EQ(dfmt_0(value, precision), printf_fixed(value, precision)) << value;
    // dfmt is printf's text with the decimals trimmed.
    std::string expected = printf_fixed(value, precision);
    if (expected.find('.') != std::string::npos) {
      expected.erase(expected.find_last_not_of('0') + 1);
      if (expected.back() == '.') expected.pop_back();
    }
    ASSERT_EQ(dfmt(value, precision), expected) << value;
  }
}

// str_reset runs first so that an earlier change to the default cannot leak in. The default gives
// four decimals, and dstr drops the zeros that dstr_0 keeps.
TEST(Dfmt, DefaultPrecision) {
  str_reset();
  EXPECT_EQ(dstr(3.14159265), "3.1416");
  EXPECT_EQ(dstr_0(2.0), "2.0000");
  set_dfmt_precision(1);
  EXPECT_EQ(dstr(3.14159265), "3.1");
  EXPECT_EQ(dstr_0(2.0), "2.0");
  str_reset();
  EXPECT_EQ(dstr(3.14159265), "3.1416");
}

}  // namespace
