// The float and byte-order conversions of the binary model files.
#include "model_formats/binary_numbers.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

#include "model_formats/model_formats_test_util.h"

using namespace hlm;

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

// Values at and around the limits of the hardware conversion's range, and
// those it must never see: each one, anywhere in a block, sends the block (or
// leaves it) on the exact rule.
std::vector<double> edge_values() {
  const auto from_bits = [](std::uint64_t bits) { return std::bit_cast<double>(bits); };
  return {
      0.0,
      -0.0,
      0x1p-126,  // lowest value converted by the hardware
      -0x1p-126,
      from_bits(0x380fffffffffffff),  // just below it: clamped exponent
      from_bits(0x380fffff00000000),  // upper 32 bits just below, lower half zero
      from_bits(0x47dfffffffffffff),  // highest value converted by the hardware
      -0x1p127,                       // just above it: clamped exponent
      from_bits(0x47e0000000000001),
      5e-324,  // subnormal doubles
      -from_bits(0x000fffffffffffff),
      from_bits(0x00000000ffffffff),  // subnormal with a zero upper half
      DBL_MAX,
      INFINITY,
      -INFINITY,
      std::numeric_limits<double>::quiet_NaN(),
      -std::numeric_limits<double>::quiet_NaN(),
      std::numeric_limits<double>::signaling_NaN(),
      from_bits(0x7ff0000000000001),  // nan whose payload lies in the cleared bits
  };
}

std::string bytes_of(const unsigned char* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

TEST(bin2ieee, runs_of_any_length_convert_like_the_reference) {
  // Runs are converted four, two and one value at a time: every length up to
  // three blocks of four, with an edge value at each position, must equal the
  // reference and leave the bytes after the run alone.
  std::mt19937_64 random(9);
  std::uniform_real_distribution<double> model_range(-1000.0, 1000.0);
  const std::vector<double> edges = edge_values();
  constexpr unsigned char kGuard = 0xA5;
  for (std::size_t count = 0; count <= 13; ++count) {
    for (std::size_t edge_at = 0; edge_at <= count; ++edge_at) {  // count: no edge value
      for (double edge : edges) {
        std::vector<double> values(count);
        for (double& value : values) value = model_range(random);
        if (edge_at < count) values[edge_at] = edge;
        std::vector<unsigned char> out(4 * count + 8, kGuard);
        convert_ieee_floats(values.data(), count, out.data());
        std::string expected;
        for (double value : values) expected += reference_bytes(value);
        expected += std::string(8, static_cast<char>(kGuard));
        ASSERT_EQ(hex(bytes_of(out.data(), out.size())), hex(expected))
            << "count " << count << ", " << std::hexfloat << edge << " at " << edge_at;
      }
    }
  }
}

TEST(bin2ieee, four_scattered_vectors_convert_like_the_reference) {
  // A binary STL record's normal and three vertices are read where they lie;
  // the pairs that straddle two vectors (z of one, x of the next) and an edge
  // value in any of the twelve places must come out as the reference says.
  std::mt19937_64 random(10);
  std::uniform_real_distribution<double> model_range(-1000.0, 1000.0);
  std::vector<std::array<double, 3>> mesh(64);
  const std::vector<double> edges = edge_values();
  int mismatches = 0;
  const auto check = [&](int round) {
    const std::array<double, 3>* v[4];
    for (auto& vector : v) vector = &mesh[random() % mesh.size()];
    unsigned char out[48 + 4];
    std::memset(out, 0xA5, sizeof out);
    convert_ieee_vectors(v[0]->data(), v[1]->data(), v[2]->data(), v[3]->data(), out);
    std::string expected;
    for (const auto* vector : v) {
      for (double value : *vector) expected += reference_bytes(value);
    }
    expected += "\xA5\xA5\xA5\xA5";
    if (bytes_of(out, sizeof out) != expected && ++mismatches <= 5) {
      ADD_FAILURE() << "round " << round << ": " << hex(bytes_of(out, sizeof out)) << ", reference "
                    << hex(expected);
    }
  };
  for (int round = 0; round < 200000; ++round) {
    for (auto& vector : mesh) {
      if (random() % 8 == 0)
        vector = {model_range(random), model_range(random), model_range(random)};
    }
    if (round % 2) mesh[random() % mesh.size()][random() % 3] = edges[random() % edges.size()];
    if (round % 5 == 0)
      mesh[random() % mesh.size()][random() % 3] = std::bit_cast<double>(random());
    check(round);
  }
  // Each edge value in each of the twelve places of one record.
  for (double edge : edges) {
    for (int place = 0; place < 12; ++place) {
      std::array<double, 3> v[4];
      for (auto& vector : v)
        vector = {model_range(random), model_range(random), model_range(random)};
      v[place / 3][place % 3] = edge;
      unsigned char out[48];
      convert_ieee_vectors(v[0].data(), v[1].data(), v[2].data(), v[3].data(), out);
      for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(hex(bytes_of(out + 4 * i, 4)), hex(reference_bytes(v[i / 3][i % 3])))
            << std::hexfloat << edge << " in place " << place << ", value " << i;
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

// A floating-point environment the host might run the plug-in under.
struct FloatEnvironment {
  const char* name;
  int rounding;
  bool flush_subnormals;  // SSE flush-to-zero and denormals-are-zero
};

TEST(bin2ieee, conversions_ignore_and_keep_the_floating_point_environment) {
  // The result may depend neither on the host's rounding mode nor on its
  // subnormal handling, and converting may neither change the mode nor raise
  // a floating-point flag (another part of the process may test the flags,
  // or have made them trap).
  const FloatEnvironment environments[] = {
      {"to nearest", FE_TONEAREST, false},
      {"upward", FE_UPWARD, false},
      {"downward", FE_DOWNWARD, false},
      {"toward zero", FE_TOWARDZERO, false},
      {"to nearest, subnormals flushed", FE_TONEAREST, true},
  };
  std::vector<double> values = edge_values();
  for (double value : {0.1, -0.6, 123.456, 1.0 / 3.0, -1e-30, 3e37}) values.push_back(value);
  std::string expected;
  for (double value : values) expected += reference_bytes(value);

  for (const FloatEnvironment& environment : environments) {
    SCOPED_TRACE(environment.name);
#if defined(__SSE2__)
    const unsigned int saved_csr = _mm_getcsr();
    if (environment.flush_subnormals) _mm_setcsr(saved_csr | 0x8040);  // FTZ | DAZ
#else
    if (environment.flush_subnormals) continue;
#endif
    ASSERT_EQ(std::fesetround(environment.rounding), 0);
    std::vector<unsigned char> one_by_one(4 * values.size());
    std::vector<unsigned char> as_run(4 * values.size());
    std::vector<unsigned char> as_records(4 * values.size());
    std::feclearexcept(FE_ALL_EXCEPT);
#if defined(__SSE2__)
    const unsigned int csr_before = _mm_getcsr();
#endif
    for (std::size_t i = 0; i < values.size(); ++i) bin2ieee(values[i], &one_by_one[4 * i]);
    convert_ieee_floats(values.data(), values.size(), as_run.data());
    for (std::size_t i = 0; i + 12 <= values.size(); i += 12) {
      convert_ieee_vectors(&values[i], &values[i + 3], &values[i + 6], &values[i + 9],
                           &as_records[4 * i]);
    }
    const int raised = std::fetestexcept(FE_ALL_EXCEPT);
    const int rounding = std::fegetround();
#if defined(__SSE2__)
    const unsigned int csr_after = _mm_getcsr();
    _mm_setcsr(saved_csr);
#endif
    std::fesetround(FE_TONEAREST);
    std::feclearexcept(FE_ALL_EXCEPT);

    EXPECT_EQ(raised, 0) << "floating-point flags raised by converting";
    EXPECT_EQ(rounding, environment.rounding);
#if defined(__SSE2__)
    EXPECT_EQ(csr_after, csr_before) << "SSE control and status register changed";
#endif
    EXPECT_EQ(hex(bytes_of(one_by_one.data(), one_by_one.size())), hex(expected));
    EXPECT_EQ(hex(bytes_of(as_run.data(), as_run.size())), hex(expected));
    const std::size_t in_records = values.size() / 12 * 48;
    EXPECT_EQ(hex(bytes_of(as_records.data(), in_records)), hex(expected.substr(0, in_records)));
  }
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
