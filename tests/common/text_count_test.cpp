// Counting a text in a large file: occurrences that straddle the pieces the
// file is read in, or the middle where the two readers meet, are counted
// once; lines are counted with or without a final newline.
#include "common/text_count.h"

#include <gtest/gtest.h>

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

TEST(TextCount, AFileThatCannotBeReadCountsNothing) {
  hlm_test::TempDir dir;
  EXPECT_EQ(count_in_file(dir / "missing", "x"), 0u);
  EXPECT_EQ(lines_in_file(dir / "missing"), 0u);
  EXPECT_EQ(count_in_file(dir.path(), "x"), 0u);  // a directory
  hlm_test::write_file(dir / "text", "xxx");
  EXPECT_EQ(count_in_file(dir / "text", ""), 0u);
}

}  // namespace
