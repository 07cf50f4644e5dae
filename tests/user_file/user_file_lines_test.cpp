// Filling the user file's line patterns and its "%f" numbers.
#include "user_file/user_file_lines.h"
#include "common/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

using namespace hlm;

namespace {

// Each hole of a pattern takes the next value in order. A value is copied as written, so its own
// "%s", "%d" or "%f" stays plain text. A hole left without a value becomes empty, as in "A only B
// ". A lone '%' or an unknown "%x" is kept as it stands.
TEST(UsrText, HolesAreFilledInOrderAndValuesAreNeverPatterns) {
  UsrText out;
  out.put("TORVANE-user\n");
  out.put("BEGIN_TC_ITEM\t\t\tBGNTCITM\t%d\n", {"3"});
  out.put("\t\t\t\t\t\t    POSITION\t= %s %s %s\n", {"1", "-2.5", "0"});
  out.put("BEGIN_BLOCK (%f %f %f)\n", {"1.000000", "2.000000", "3.000000"});
  out.put("NAME = %s\n", {"100%s %d %f"});
  out.put("A %s B %s\n", {"only"});
  out.put("ratio 50%, %x %", {"unused"});
  EXPECT_EQ(out.text(),
            "TORVANE-user\n"
            "BEGIN_TC_ITEM\t\t\tBGNTCITM\t3\n"
            "\t\t\t\t\t\t    POSITION\t= 1 -2.5 0\n"
            "BEGIN_BLOCK (1.000000 2.000000 3.000000)\n"
            "NAME = 100%s %d %f\n"
            "A only B \n"
            "ratio 50%, %x %");

  // put_all writes each line unchanged and fills no "%s".
  UsrText constant;
  const std::vector<std::string_view> lines = {"a %s\n", "\tb\n"};
  constant.put_all(lines);
  EXPECT_EQ(constant.text(), "a %s\n\tb\n");
}

// fixed6 must give exactly what the C library's "%f" gives for tiny, huge, infinite and NaN
// values. It is checked against snprintf, whose 400-byte buffer holds even -1e308.
TEST(UsrNumbers, FixedSixIsPrintfPercentF) {
  EXPECT_EQ(fixed6(0.0), "0.000000");
  EXPECT_EQ(fixed6(-0.0), "-0.000000");
  EXPECT_EQ(fixed6(40.0), "40.000000");
  EXPECT_EQ(fixed6(-90.0), "-90.000000");
  EXPECT_EQ(fixed6(33.25), "33.250000");
  EXPECT_EQ(fixed6(1e20), "100000000000000000000.000000");
  const std::vector<double> values = {
      1e-7,        5e-7,  0.1 + 0.2, -1234.5678915,
      2.5e-6,      1e300, -1e308,    std::numeric_limits<double>::infinity(),
      std::nan("")};
  for (double v : values) {
    char expected[400];
    std::snprintf(expected, sizeof expected, "%f", v);
    EXPECT_EQ(fixed6(v), expected) << v;
  }
  // -1e308 prints 309 integer digits. With the sign (1) and the point plus six decimals (7), that
  // is 309 + 1 + 7 = 317 characters.
  EXPECT_EQ(fixed6(-1e308).size(), 309u + 1 + 7);
  EXPECT_EQ(int_text(-42), "-42");
}

}  // namespace
