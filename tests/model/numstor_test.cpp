// The float and byte-order conversions of the binary model files.
#include "numstor.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "model_test_util.h"

namespace {

using model_test::hex;
using model_test::unhex;

std::string fast_bytes(double value) {
  unsigned char out[4];
  bin2ieee(value, out);
  return std::string(reinterpret_cast<char*>(out), 4);
}

std::string reference_bytes(double value) {
  unsigned char out[4];
  bin2ieee_reference(value, out);
  return std::string(reinterpret_cast<char*>(out), 4);
}

TEST(bin2ieee, truncating_float_bytes_by_the_defining_rule) {
  struct Case {
    double value;
    const char* bytes;
  };
  const Case cases[] = {
      {1.0, "00 00 80 3F"},        {-2.0, "00 00 00 C0"},
      {0.0, "00 00 00 00"},        {-0.0, "00 00 00 00"},  // the rule has no negative zero
      {0.1, "CC CC CC 3D"},  // truncated; rounding would give CD CC CC 3D
      {0.6, "99 99 19 3F"},  // rounding would give 9A 99 19 3F
      {123.456, "78 E9 F6 42"},    {-0.5, "00 00 00 BF"},
      {0x1p-126, "00 00 80 00"},  // smallest normal float
      {0x1p-127, "00 00 00 00"},  // exponent clamped: fraction field only
      {0x1.8p-127, "00 00 40 00"}, {-1e-40, "31 61 0B 80"},  // clamped, not a faithful subnormal
      {5e-324, "00 00 00 00"},                               // subnormal double
      {FLT_MAX, "FF FF FF 7E"},                              // exponent 128 clamped to 127
      {1e39, "3F 14 BC 7E"},                                 // beyond float range, clamped
      {1e308, "9C 67 8E 7E"},      {INFINITY, "00 00 00 00"},
      {-INFINITY, "00 00 00 00"},  {std::nan(""), "00 00 00 00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hexfloat << c.value);
    EXPECT_EQ(hex(reference_bytes(c.value)), hex(unhex(c.bytes)));
    EXPECT_EQ(hex(fast_bytes(c.value)), hex(unhex(c.bytes)));
  }
}

TEST(bin2ieee, fast_path_equals_the_bit_by_bit_reference) {
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> model_range(-10000.0, 10000.0);
  std::uniform_int_distribution<int> exponent(-170, 170);  // around the clamp limits
  std::uniform_real_distribution<double> mantissa(0.5, 1.0);
  int mismatches = 0;
  auto check = [&](double value) {
    if (fast_bytes(value) != reference_bytes(value) && ++mismatches <= 5) {
      ADD_FAILURE() << std::hexfloat << value << ": fast " << hex(fast_bytes(value))
                    << ", reference " << hex(reference_bytes(value));
    }
  };
  for (int i = 0; i < 1000000; ++i) {
    check(std::bit_cast<double>(random()));  // every exponent, subnormals, inf, nan
    check(model_range(random));
    check((i % 2 ? -1 : 1) * std::ldexp(mantissa(random), exponent(random)));
  }
  // Subnormal doubles of every leading-bit position.
  for (int bit = 0; bit < 52; ++bit) {
    check(std::bit_cast<double>(std::uint64_t{1} << bit));
    check(-std::bit_cast<double>((std::uint64_t{1} << bit) | (random() >> (64 - bit - 1))));
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(bin2ieee, blocks_with_unusual_values_equal_the_reference_value_by_value) {
  // The writers convert a record's twelve numbers at once; one value outside
  // the float range must not change how the others come out.
  std::mt19937_64 random(8);
  std::uniform_real_distribution<double> model_range(-1000.0, 1000.0);
  const double unusual[] = {0.0,      -0.0,        0x1p-126,  0x1.fffffffffffffp-127,
                            0x1p127,  -0x1p127,    0x1p-1074, 1e300,
                            INFINITY, std::nan("")};
  int mismatches = 0;
  for (int block = 0; block < 200000; ++block) {
    double values[12];
    for (double& value : values) value = model_range(random);
    if (block % 2) values[random() % 12] = unusual[random() % std::size(unusual)];
    if (block % 7 == 0) values[random() % 12] = std::bit_cast<double>(random());
    unsigned char fast[48];
    convert_ieee_floats(values, 12, fast);
    for (int i = 0; i < 12; ++i) {
      if (std::memcmp(fast + 4 * i, reference_bytes(values[i]).data(), 4) != 0 &&
          ++mismatches <= 5) {
        ADD_FAILURE() << std::hexfloat << values[i] << " in block " << block << ": "
                      << hex(std::string(reinterpret_cast<char*>(fast + 4 * i), 4))
                      << ", reference " << hex(reference_bytes(values[i]));
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(numstor, vectors_and_counts_are_little_endian_on_any_machine) {
  const auto vector = convert_ieee_vector(1.0, -2.0, 0.1);
  EXPECT_EQ(hex(std::string(vector.begin(), vector.end())),
            hex(unhex("00 00 80 3F  00 00 00 C0  CC CC CC 3D")));

  unsigned char count[4];
  long_to_msb_highest(0x01020304u, count);
  EXPECT_EQ(hex(std::string(count, count + 4)), "04 03 02 01");
  long_to_msb_highest(1000000u, count);
  EXPECT_EQ(hex(std::string(count, count + 4)), "40 42 0F 00");

  EXPECT_EQ(msb_is_highest_address(), std::endian::native == std::endian::little ? 1 : 0);
}

}  // namespace
