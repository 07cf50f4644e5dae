// The shared test helpers: a comparison of lines that passes nothing wrong,
// and scopes that leave the environment, the working directory and the
// temporary directory as they found them.
#include "test_util.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using hlm_test::expect_lines;
using hlm_test::ScopedCwd;
using hlm_test::ScopedEnv;
using hlm_test::TempDir;

// The first call matches and must report nothing. Failures are non-fatal; tabs and carriage
// returns show as \t and \r, with '|' marking a line's end. Extra lines on either side are named
// as the first extra line. Empty text is a fatal failure.
TEST(ExpectLines, FailsOnEveryDifferenceAndNamesIt) {
  const std::vector<std::string> expected = {"HEAD\t1", "BODY"};
  expect_lines("HEAD\t1\nBODY\n", expected);
  EXPECT_NONFATAL_FAILURE(expect_lines("HEAD\t2\nBODY\n", expected), "line 1 differs");
  EXPECT_NONFATAL_FAILURE(expect_lines("HEAD\t2\nBODY\n", expected), "HEAD\\t2|");
  EXPECT_NONFATAL_FAILURE(expect_lines("HEAD\t1\nBODY", expected), "no line feed");
  EXPECT_NONFATAL_FAILURE(expect_lines("HEAD\t1\nBODY\r\n", expected), "BODY\\r|");
  EXPECT_NONFATAL_FAILURE(expect_lines("HEAD\t1\nBODY\nTAIL\n", expected),
                          "first extra line: TAIL|");
  EXPECT_NONFATAL_FAILURE(expect_lines("HEAD\t1\n", expected), "first extra line: BODY|");
  EXPECT_FATAL_FAILURE(expect_lines("", {"HEAD\t1", "BODY"}), "text.empty()");
}

// Nested ScopedEnv objects each restore the value they found: the inner one puts "outer" back, and
// the outer one removes the variable again.
TEST(Scopes, RestoreWhatTheyChanged) {
  const std::string name = "HLM_TEST_UTIL_VARIABLE";
  ::unsetenv(name.c_str());
  {
    ScopedEnv set(name, "outer");
    {
      ScopedEnv unset(name, std::nullopt);
      EXPECT_EQ(std::getenv(name.c_str()), nullptr);
    }
    EXPECT_STREQ(std::getenv(name.c_str()), "outer");
  }
  EXPECT_EQ(std::getenv(name.c_str()), nullptr);

  const std::filesystem::path before = std::filesystem::current_path();
  std::string kept;
  {
    // cwd is declared after dir, so it is destroyed first. The working directory is restored
    // before the temporary directory is removed.
    TempDir dir;
    kept = dir.path();
    // write_file creates the missing folder "a", which is why entries() lists only "a".
    hlm_test::write_file(dir / "a/b.txt", "text");
    EXPECT_EQ(hlm_test::read_file(dir / "a/b.txt"), "text");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"a"});
    ScopedCwd cwd(dir / "a");
    EXPECT_EQ(hlm_test::read_file("b.txt"), "text");
  }
  EXPECT_EQ(std::filesystem::current_path(), before);
  EXPECT_FALSE(std::filesystem::exists(kept));
}

}  // namespace
