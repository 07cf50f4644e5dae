// Which vector formatter the model writers use: HLM_VECTOR_TEXT=general
// chooses the general one on any processor, and the writers really do use
// the one reported. ctest runs these tests twice, as the environment is and
// with HLM_VECTOR_TEXT=general (tests/model_formats/CMakeLists.txt).
#include "model_formats/vector_text_choice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/number_text.h"
#include "model_formats/model_formats.h"
#include "model_formats/vector_text_avx512.h"

using namespace hlm;

namespace {

TEST(VectorTextChoice, GeneralIsChosenOnlyWhenAskedForOrWithoutAvx512) {
  constexpr auto kAvx512 = VectorTextFormatter::kAvx512;
  constexpr auto kGeneral = VectorTextFormatter::kGeneral;
  struct Case {
    const char* setting;
    bool avx512;
    VectorTextFormatter expected;
  };
  const Case cases[] = {
      {nullptr, true, kAvx512},      // unset: the processor decides
      {nullptr, false, kGeneral},    // unset, no AVX-512
      {"general", true, kGeneral},   // asked for
      {"general", false, kGeneral},  // asked for, no AVX-512 anyway
      {"", true, kAvx512},           // empty: as unset
      {"avx512", true, kAvx512},     // another value: as unset
      {"avx512", false, kGeneral},   // never AVX-512 where the processor lacks it
      {"GENERAL", true, kAvx512},    // the value is exact
      {"general ", true, kAvx512},   // ... to the last character
      {"generalx", true, kAvx512},   // ... nor a longer word
  };
  for (const Case& c : cases) {
    EXPECT_EQ(choose_vector_text_formatter(c.setting, c.avx512), c.expected)
        << (c.setting ? '"' + std::string(c.setting) + '"' : std::string("unset"))
        << (c.avx512 ? " with" : " without") << " AVX-512";
  }
}

// What a writer's formatter leaves in a room filled with '#': the AVX-512
// formatter stores a whole 64-byte register (zeros past the text), the
// general one copies at most 16 bytes from the start of each number. So
// bytes written 16 or more past the text's end show that AVX-512 ran,
// whatever the choice reports.
struct Footprint {
  std::string text;
  bool wide_store;
};

template <typename Format>
Footprint footprint(Format format) {
  std::vector<char> room(3 * kFixed6MaxChars + 2, '#');
  const char* const begin = room.data();
  const char* const end = format(room.data());
  return {std::string(begin, end),
          std::any_of(end + 16, begin + 64, [](char c) { return c != '#'; })};
}

TEST(VectorTextChoice, TheWritersUseTheFormatterReported) {
  const VectorTextFormatter in_use = vector_text_formatter();
  // Read by tests/model_formats/general_vector_text_exports.sh from the
  // test's JSON report.
  RecordProperty("vector_text_formatter", std::string(vector_text_formatter_name(in_use)));
  EXPECT_EQ(in_use, choose_vector_text_formatter(std::getenv("HLM_VECTOR_TEXT"),
                                                 vector_text_avx512_supported()));

  // Numbers the AVX-512 formatter settles itself (below 10^4, no ties), in
  // a text short enough to leave room for its wide store's mark.
  const Vec3 v = {1.5, -2.25, 1000.125};
  const std::string expected = "1.500000 -2.250000 1000.125000";
  const bool avx512 = in_use == VectorTextFormatter::kAvx512;
  const Footprint direct = footprint([&](char* out) { return format_vector(out, v); });
  EXPECT_EQ(direct.text, expected);
  EXPECT_EQ(direct.wide_store, avx512) << vector_text_formatter_name(in_use);
  // The cache of vector texts formats a vector it has not seen the same way.
  VectorTexts texts;
  const Footprint cached = footprint([&](char* out) { return texts.write(out, v); });
  EXPECT_EQ(cached.text, expected);
  EXPECT_EQ(cached.wide_store, avx512) << vector_text_formatter_name(in_use);
}

}  // namespace
