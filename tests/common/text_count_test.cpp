// Counting a text in a large file: occurrences that straddle the pieces the
// file is read in, or the middle where the two readers meet, are counted
// once; lines are counted with or without a final newline.
#include "common/text_count.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "test_util.h"

using namespace hlm;

namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;

std::uint64_t count_in(const std::string& text, std::string_view needle) {
  std::uint64_t n = 0;
  for (std::size_t at = 0; (at = text.find(needle, at)) != std::string::npos; at += needle.size())
    ++n;
  return n;
}

// A text of `size` bytes without the needle, then the needle put at every
// offset in `at`.
std::string text_with(std::size_t size, std::string_view needle,
                      const std::vector<std::size_t>& at) {
  std::string text(size, '.');
  for (std::size_t i = 0; i < size; i += 61) text[i] = '\n';
  for (std::size_t offset : at) text.replace(offset, needle.size(), needle);
  return text;
}

TEST(TextCount, OccurrencesAcrossPiecesAndTheMiddleAreCountedOnce) {
  const std::string needle = "facet normal ";
  const std::size_t big = 9 * kMiB + 6;  // read by two threads, meeting at big / 2
  const std::size_t half = big / 2;
  struct Case {
    std::string what;
    std::size_t size;
    std::vector<std::size_t> at;
  };
  std::vector<Case> cases = {
      {"a small file, across the first piece's end",
       3 * kMiB,
       {0, kMiB - 1, 2 * kMiB - 12, 3 * kMiB - needle.size()}},
      {"a large file, across the pieces of both halves",
       big,
       {kMiB - 5, half + kMiB - 7, big - needle.size()}},
      {"a large file without it", big, {}},
  };
  // One file for each place around the middle: they would overlap.
  for (std::size_t back = 0; back <= needle.size(); ++back)
    cases.push_back(
        {"a large file, " + std::to_string(back) + " before the middle", big, {half - back}});
  Case spread{"a large file, spread all over", big, {}};
  for (std::size_t offset = 0; offset + needle.size() <= big; offset += 97 * 1031)
    spread.at.push_back(offset);
  cases.push_back(spread);

  hlm_test::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string text = text_with(c.size, needle, c.at);
    hlm_test::write_file(dir / "model", text);
    ASSERT_EQ(count_in(text, needle), c.at.size());
    EXPECT_EQ(count_in_file(dir / "model", needle), c.at.size());
    EXPECT_EQ(count_in_file(dir / "model", "\n"), count_in(text, "\n"));
  }
}

TEST(TextCount, LinesWithAndWithoutAFinalNewline) {
  struct Case {
    std::string text;
    std::uint64_t lines;
  };
  const std::string many = text_with(9 * kMiB, "x", {}) + "\n";
  const std::vector<Case> cases = {
      {"", 0},
      {"\n", 1},
      {"one", 1},
      {"one\n", 1},
      {"one\ntwo", 2},
      {"one\n\n\n", 3},
      // Nothing but newlines: more than 255 at every place of a 16-byte block.
      {std::string(5000, '\n'), 5000},
      {many, count_in(many, "\n")},
      {many + "tail", count_in(many, "\n") + 1},
  };
  hlm_test::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 20));
    hlm_test::write_file(dir / "text", c.text);
    EXPECT_EQ(lines_in_file(dir / "text"), c.lines);
  }
}

TEST(TextCount, EveryNeedleIsCountedAsFindCountsIt) {
  // Texts drawn from the needle's own bytes and a few others, so that its
  // first and last bytes meet often with something else between them (near
  // misses placed on purpose too), and occurrences crowd each other (a
  // needle that overlaps itself is counted as find() finds it, each skipped
  // whole); bytes above 127 included.
  struct Case {
    std::string needle;
    std::string others;
    // Only in a file read in one piece: pieces and halves are counted apart,
    // which only a needle that overlaps itself can tell.
    bool overlaps_itself = false;
  };
  const std::vector<Case> cases = {
      {"\n", "ab"},
      {"\xff", "\x7f\x80"},
      {"ab", "a"},
      {"aa", "b", true},
      {"facet normal ", "f \n"},
      {"f\x80\x90"
       "f",
       "\x90"},
      {"sixteen bytes!!!", "s! "},
      {"seventeen bytes!!", "s! "},
      {"a needle longer than one block of sixteen", "a "},
  };
  std::mt19937 random(13);
  hlm_test::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.needle);
    const std::string alphabet = c.needle + c.others;
    // Small (one thread, one piece) and large (two threads, many pieces).
    for (const std::size_t size : {std::size_t{1000}, 9 * kMiB + 7}) {
      if (c.overlaps_itself && size > kMiB) continue;
      std::string text(size, ' ');
      for (char& byte : text) byte = alphabet[random() % alphabet.size()];
      // Whole needles too, at places of every remainder by sixteen, and
      // between them near misses: the needle with one byte changed.
      std::size_t placed = 0;
      for (std::size_t at = 0; at + c.needle.size() <= size; at += 97 + at % 16, ++placed) {
        std::string piece = c.needle;
        if (placed % 2 == 1) piece[placed / 2 % piece.size()] ^= 1;
        text.replace(at, piece.size(), piece);
      }
      hlm_test::write_file(dir / "text", text);
      EXPECT_EQ(count_in_file(dir / "text", c.needle), count_in(text, c.needle)) << size;
    }
  }
}

TEST(TextCount, AFileThatCannotBeReadCountsNothing) {
  hlm_test::TempDir dir;
  EXPECT_EQ(count_in_file(dir / "missing", "x"), 0u);
  EXPECT_EQ(lines_in_file(dir / "missing"), 0u);
  EXPECT_EQ(count_in_file(dir.path(), "x"), 0u);  // a directory
  hlm_test::write_file(dir / "text", "xxx");
  EXPECT_EQ(count_in_file(dir / "text", ""), 0u);
}

}  // namespace
