// A vector line of the text model files ("%lf %lf %lf") against C's printf,
// through the formatter the writers use and through the AVX-512 formatter
// directly: its fast path must give printf's bytes, and leave to the
// general formatter exactly the numbers it cannot settle; the copy it keeps
// for the writers' cache of vector texts must be the same text.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "model_formats/model_formats.h"
#include "model_formats/vector_text_avx512.h"

using namespace hlm;

namespace {

std::string printf_vector(const Vec3& v) {
  char text[1000];
  std::snprintf(text, sizeof text, "%lf %lf %lf", v[0], v[1], v[2]);
  return text;
}

// Whether a number is left to the general formatter: inf or NaN, a
// magnitude whose rounded millionths reach 10^10 (10^4 or more), or a
// product by 10^6 that is a half, where the exact product decides.
bool needs_general_formatter(double x) {
  if (!std::isfinite(x)) return true;
  const double product = std::fabs(x) * 1e6;
  if (product >= 1e11) return true;
  const double whole = std::trunc(product);
  const double fraction = product - whole;
  return fraction == 0.5 || whole + (fraction > 0.5 ? 1.0 : 0.0) >= 1e10;
}

std::vector<Vec3> edge_vectors() {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  return {
      {0.0, -0.0, 1e-9},                   // zeros and a vanishing number
      {-1e-9, -4e-7, -5e-7},               // "-0.000000", below and at a half
      {1.0, 10.0, 100.0},                  // leading zeros of each length
      {1000.0, 1234.5, 9999.999999},       // four integer digits
      {9999.9999994, -9999.9999996, 0.5},  // just below 10^4, and rounding up to it
      {0.0000015, 2.5e-6, 1.0000005},      // products that are halves
      {0.1, 0.7, 1000.00002},              // decimals with no exact double
      {12345.678, 1e300, -4294967296.0},   // large
      {nan, 1.0, 2.0},
      {1.0, -inf, 2.0},
      {1.0, 2.0, inf},
      {-0.5, 0.25, -0.125},
      {99.9999995, 999.99999949, 9.9999995},
  };
}

constexpr int kRandomRounds = 150000;

std::vector<Vec3> random_vectors() {
  std::mt19937_64 random(20261213);
  std::uniform_real_distribution<double> model(-1000.0, 1000.0);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  std::uniform_int_distribution<std::int64_t> micros(-12000000000, 12000000000);
  std::vector<Vec3> vectors;
  for (int i = 0; i < kRandomRounds; ++i) {
    vectors.push_back({model(random), model(random), model(random)});
    vectors.push_back({unit(random), unit(random), unit(random)});
    // Decimals of up to seven places, some of them halves of a millionth.
    vectors.push_back({static_cast<double>(micros(random)) / 1e7,
                       static_cast<double>(micros(random)) / 2e6,
                       static_cast<double>(micros(random) / 1000)});
    if (i % 16 == 0) {
      vectors.push_back({std::bit_cast<double>(random()), model(random) * 10.0, unit(random)});
    }
  }
  return vectors;
}

TEST(VectorText, WritersFormatVectorsAsPrintfDoes) {
  for (const auto& vectors : {edge_vectors(), random_vectors()}) {
    int mismatches = 0;
    for (const Vec3& v : vectors) {
      char text[3 * 320 + 2];
      const std::string actual(text, format_vector(text, v));
      const std::string expected = printf_vector(v);
      if (actual != expected && ++mismatches <= 5) {
        ADD_FAILURE() << "wrote \"" << actual << "\", printf gives \"" << expected << "\"";
      }
    }
    EXPECT_EQ(mismatches, 0) << "of " << vectors.size();
  }
}

TEST(VectorText, Avx512FormatsWhatItCanAsPrintfAndLeavesTheRest) {
  if (!vector_text_avx512_supported()) {
    GTEST_SKIP() << "this processor has no AVX-512 VBMI2; the writers use the general formatter";
  }
  int mismatches = 0;
  int wrong_path = 0;
  int fast = 0;
  std::vector<Vec3> vectors = edge_vectors();
  const std::vector<Vec3> more = random_vectors();
  vectors.insert(vectors.end(), more.begin(), more.end());
  for (const Vec3& v : vectors) {
    // Exactly the documented room, on the heap, so that the address
    // sanitizer sees any byte written past it.
    std::vector<char> room(64);
    const char* const end = format_vector_avx512(room.data(), v);
    // The overload that keeps a copy (the vector-text cache's entry): the
    // same text, the same path, the copy whole and nothing written past it.
    std::vector<char> room_too(64);
    std::vector<char> keep(kAvx512VectorMaxChars + 16, '#');
    const char* const end_too = format_vector_avx512(room_too.data(), keep.data(), v);
    const std::size_t length = end ? static_cast<std::size_t>(end - room.data()) : 0;
    const std::string kept(keep.data(), keep.size());
    const std::string expected_keep =
        std::string(room.data(), length) + std::string(keep.size() - length, '#');
    if ((end_too == nullptr) != (end == nullptr) ||
        (end && (end_too - room_too.data() != end - room.data() ||
                 std::string(room_too.data(), length) != std::string(room.data(), length))) ||
        kept != expected_keep) {
      if (++mismatches <= 5) {
        ADD_FAILURE() << printf_vector(v) << ": kept \"" << kept << "\", expected \""
                      << expected_keep << "\"";
      }
    }
    const bool general = needs_general_formatter(v[0]) || needs_general_formatter(v[1]) ||
                         needs_general_formatter(v[2]);
    if ((end == nullptr) != general) {
      if (++wrong_path <= 5) {
        ADD_FAILURE() << printf_vector(v) << (general ? " was not" : " was")
                      << " left to the general formatter";
      }
      continue;
    }
    if (!end) continue;
    ++fast;
    const std::string actual(static_cast<const char*>(room.data()), end);
    const std::string expected = printf_vector(v);
    if (actual != expected && ++mismatches <= 5) {
      ADD_FAILURE() << "wrote \"" << actual << "\", printf gives \"" << expected << "\"";
    }
  }
  EXPECT_EQ(mismatches, 0);
  EXPECT_EQ(wrong_path, 0);
  // Model coordinates and unit normals all take the fast path.
  EXPECT_GT(fast, 2 * kRandomRounds);
}

}  // namespace
