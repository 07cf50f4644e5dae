/*
 * Checks the environment and file helpers of fio.h. These are halmor_getenv lookups,
 * expanded_path's substitution of $NAME and ${NAME} with its 64-step limit, strcmp_expanded,
 * fio_open and fio_reopen on expanded paths, the is_dir_writable probe and the fio_strncpy bounded
 * copy. Each test sets its variables through ScopedEnv and its files in a TempDir, so the
 * environment and file system are restored afterwards. Tables of input and expected output drive
 * most cases, and the input is streamed on failure.
 */
#include "fio.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "test_util.h"

namespace {

using hlm_test::ScopedEnv;
using hlm_test::TempDir;
using hlm_test::write_file;

// Concatenates n copies of text to build the expected results of the bounded expansions.
std::string repeat(const std::string& text, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += text;
  return out;
}

TEST(Environment, Lookup) {
  ScopedEnv set("HLMT_SET", "value");
  ScopedEnv empty("HLMT_EMPTY", "");
  ScopedEnv unset("HLMT_UNSET", std::nullopt);
  // A set but empty variable gives an empty string, which is distinct from the nullopt of an unset
  // one.
  EXPECT_EQ(halmor_getenv("HLMT_SET"), "value");
  EXPECT_EQ(halmor_getenv("HLMT_EMPTY"), "");
  EXPECT_EQ(halmor_getenv("HLMT_UNSET"), std::nullopt);
  // An empty name is treated as unset.
  EXPECT_EQ(halmor_getenv(""), std::nullopt);
}

TEST(Environment, Expansion) {
  ScopedEnv home("HOME", "/h");
  ScopedEnv nope("NOPE", std::nullopt);
  ScopedEnv nested("HLMT_NESTED", "$HOME/x");
  ScopedEnv dangling("HLMT_DANGLING", "$NOPE/y");
  ScopedEnv dollar("HLMT_DOLLAR", "$");
  ScopedEnv price("HLMT_PRICE", "a$b");
  ScopedEnv empty("HLMT_EMPTY", "");
  struct row {
    std::string path, expected;
  };
  // A reference to an unset variable stays as written, and scanning goes on after it, so in
  // $NOPE/$HOME the later reference still expands.
  const row rows[] = {
      {"$HOME/f", "/h/f"},
      {"${HOME}/f", "/h/f"},
      {"${HOME}f", "/hf"},
      {"${HOME", "/h"},  // an unclosed brace ends the name at the end
      {"$HOME.txt", "/h.txt"},
      {"$HOMEf", "$HOMEf"},  // the name is the longest run of name characters
      {"$NOPE/f", "$NOPE/f"},
      {"${NOPE}/f", "${NOPE}/f"},
      {"$NOPE/$HOME", "$NOPE//h"},
      {"$HOME$HOME", "/h/h"},
      {"$HLMT_NESTED/y", "/h/x/y"},  // a value with a reference is expanded in turn
      {"$HLMT_DANGLING", "$NOPE/y"},
      {"${HLMT_DOLLAR}HOME", "/h"},  // the value joins the rest into a reference
      {"$HLMT_PRICE/f", "a$b/f"},
      {"x$HLMT_EMPTY/f", "x/f"},
      {"$/f", "$/f"},
      {"${}/f", "${}/f"},
      {"$", "$"},
      {"a$", "a$"},
      {"no references", "no references"},
      {"", ""},
  };
  // The path is streamed on failure to tell the rows apart.
  for (const auto& r : rows) {
    EXPECT_EQ(expanded_path(r.path), r.expected) << r.path;
  }
}

TEST(Environment, ExpansionIsBounded) {
  // Each substitution of HLMT_SELF leaves the reference at the front and adds one /x, so 64 steps
  // leave 64 copies behind it.
  ScopedEnv self("HLMT_SELF", "$HLMT_SELF/x");
  ScopedEnv twice("HLMT_TWICE", "$HLMT_TWICE$HLMT_TWICE");
  ScopedEnv ping("HLMT_PING", "$HLMT_PONG");
  ScopedEnv pong("HLMT_PONG", "$HLMT_PING");
  // After 64 substitutions the references left stay as written.
  EXPECT_EQ(expanded_path("$HLMT_SELF"), "$HLMT_SELF" + repeat("/x", 64));
  // Each substitution replaces one reference with two, a net gain of one, so after 64 steps 1 + 64
  // = 65 references remain.
  EXPECT_EQ(expanded_path("$HLMT_TWICE"), repeat("$HLMT_TWICE", 65));
  // PING and PONG swap on each step; 64 is even, so the text ends where it began.
  EXPECT_EQ(expanded_path("a/$HLMT_PING/b"), "a/$HLMT_PING/b");
}

TEST(Environment, LongValuesStayWhole) {
  const std::string value = "/" + std::string(3000, 'v');
  ScopedEnv big("HLMT_BIG", value);
  // A 3001-character value used twice comes back intact.
  EXPECT_EQ(expanded_path("$HLMT_BIG/$HLMT_BIG/f"), value + "/" + value + "/f");
}

TEST(Environment, CompareExpandedPaths) {
  ScopedEnv dir("HLMT_DIR", "/p");
  EXPECT_EQ(strcmp_expanded("$HLMT_DIR/a", "/p/a"), 0);
  EXPECT_LT(strcmp_expanded("$HLMT_DIR/a", "/p/b"), 0);
  EXPECT_GT(strcmp_expanded("/p/b", "${HLMT_DIR}/a"), 0);
  // An empty operand on either side compares equal to a non-empty path.
  EXPECT_EQ(strcmp_expanded("", "/p/b"), 0);
  EXPECT_EQ(strcmp_expanded("/p/b", ""), 0);
}

TEST(Open, ExpandedPathsAndRefusals) {
  TempDir tmp;
  write_file(tmp / "t.usr", "TOOL_FILE\n");
  ScopedEnv dir("HLMT_DIR", tmp.path());
  {
    // $HLMT_DIR is expanded to the TempDir before the file is opened.
    FilePtr f = fio_open("$HLMT_DIR/t.usr", "r");
    ASSERT_TRUE(f);
    char line[32] = {};
    ASSERT_NE(std::fgets(line, sizeof line, f.get()), nullptr);
    EXPECT_STREQ(line, "TOOL_FILE\n");
  }
  // An empty path, a missing file and a null mode each give an empty FilePtr.
  EXPECT_FALSE(fio_open("", "r"));
  EXPECT_FALSE(fio_open(tmp / "missing", "r"));
  EXPECT_FALSE(fio_open(tmp / "t.usr", nullptr));
  {
    // The braces end f's scope before the written file is read back below.
    FilePtr f = fio_open("${HLMT_DIR}/new.cls", "w");
    ASSERT_TRUE(f);
    std::fputs("GOTO/1,2,3\n", f.get());
  }
  EXPECT_EQ(hlm_test::read_file(tmp / "new.cls"), "GOTO/1,2,3\n");
}

TEST(Open, ReopenOntoTheExpandedPath) {
  TempDir tmp;
  write_file(tmp / "in.txt", "reopened");
  ScopedEnv dir("HLMT_DIR", tmp.path());
  std::FILE* stream = std::fopen((tmp / "other").c_str(), "w");
  ASSERT_NE(stream, nullptr);
  // As with freopen, the stream itself is reused: the same pointer comes back, now reading the
  // expanded path.
  std::FILE* again = fio_reopen("$HLMT_DIR/in.txt", "r", stream);
  ASSERT_EQ(again, stream);
  char text[16] = {};
  ASSERT_NE(std::fgets(text, sizeof text, again), nullptr);
  EXPECT_STREQ(text, "reopened");
  std::fclose(again);
  // A null stream gives null.
  EXPECT_EQ(fio_reopen("x", "r", nullptr), nullptr);
}

TEST(Open, DirectoryWritableProbe) {
  TempDir tmp;
  write_file(tmp / "plain");
  // An existing file of the probe's own name is left alone.
  write_file(tmp / ".halmor_temp_file", "keep me");
  ScopedEnv dir("HLMT_DIR", tmp.path());
  // Returns 1 for a writable directory, whether written plainly or as a reference with a trailing
  // slash. Returns 0 for a missing path, a regular file or an empty path.
  EXPECT_EQ(is_dir_writable(tmp.path()), 1);
  EXPECT_EQ(is_dir_writable("$HLMT_DIR/"), 1);
  EXPECT_EQ(is_dir_writable(tmp / "missing"), 0);
  EXPECT_EQ(is_dir_writable(tmp / "plain"), 0);
  EXPECT_EQ(is_dir_writable(""), 0);
  EXPECT_EQ(hlm_test::read_file(tmp / ".halmor_temp_file"), "keep me");
  // Only plain and the pre-existing probe-named file may remain, so a probe file left behind
  // raises the count above 2.
  int entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(tmp.path())) ++entries;
  EXPECT_EQ(entries, 2) << "a probe file was left behind";
}

// fio_strncpy copies at most size - 2 characters and then a terminator. With size 10, abcdefgh (8
// characters) fits whole and abcdefghi is cut to 8. With size 3 only a is kept.
TEST(BoundedCopy, FioStrncpyKeepsTwoBytesBack) {
  struct row {
    const char* src;
    std::size_t size;
    std::string expected;
  };
  const row rows[] = {
      {"abc", 10, "abc"},
      {"abcdefg", 10, "abcdefg"},
      {"abcdefgh", 10, "abcdefgh"},
      {"abcdefghi", 10, "abcdefgh"},
      {"abcdefghijkl", 10, "abcdefgh"},
      {"abc", 3, "a"},
      {"abc", 2, ""},
      {"abc", 1, ""},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(r.src) + " " + std::to_string(r.size));
    std::array<char, 16> buffer;
    buffer.fill('#');
    fio_strncpy(buffer.data(), r.src, r.size);
    EXPECT_EQ(std::string(buffer.data()), r.expected);
    // The '#' fill shows that nothing was written at or beyond index size.
    for (std::size_t i = r.size; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], '#');
  }
  std::array<char, 4> untouched = {'#', '#', '#', '#'};
  // A zero size, a null source or a null destination writes nothing.
  fio_strncpy(untouched.data(), "abc", 0);
  fio_strncpy(untouched.data(), nullptr, 4);
  fio_strncpy(nullptr, "abc", 4);
  EXPECT_EQ(untouched, (std::array<char, 4>{'#', '#', '#', '#'}));
}

}  // namespace
