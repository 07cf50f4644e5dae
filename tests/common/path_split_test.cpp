/*
 * Checks getdir and getfile, which split a path after its last separator, and makepath, which
 * joins a directory and a file name with one separator. The separator is an argument; the tables
 * show which other characters also count and when slashes are rewritten.
 */
#include "common/paths_and_files.h"

#include <gtest/gtest.h>

#include <string>

#include "test_util.h"

using namespace hlm;

namespace {

TEST(Split, DirectoryAndFile) {
  struct row {
    std::string path;
    char sep;
    std::string dir, file;
  };
  // getdir keeps the separator at its end, so getdir plus getfile gives back the path; a path with
  // no separator is all file name. With '}' the split falls after the last brace, even when a
  // slash comes earlier.
  const row rows[] = {
      {"/a/b/c.tls", '/', "/a/b/", "c.tls"},
      {"c.tls", '/', "", "c.tls"},
      {"/a/b/", '/', "/a/b/", ""},
      {"/f", '/', "/", "f"},
      {"", '/', "", ""},
      {"C:\\dir\\f.usr", '/', "C:\\dir\\", "f.usr"},  // a backslash always separates
      {"a\\b/c", '/', "a\\b/", "c"},
      {"a/b\\c", '/', "a/b\\", "c"},
      {"${LIB}MILL.MCH", '}', "${LIB}", "MILL.MCH"},
      {"/x/${LIB}MILL.MCH", '}', "/x/${LIB}", "MILL.MCH"},
      {"${LIB}/a}b", '}', "${LIB}/a}", "b"},
      {"disk:[dir]f.txt", ']', "disk:[dir]", "f.txt"},
      {"my file.stl", '/', "", "my file.stl"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.path);
    EXPECT_EQ(getdir(r.path, r.sep), r.dir);
    EXPECT_EQ(getfile(r.path, r.sep), r.file);
  }
}

TEST(Split, LongPathsStayWhole) {
  std::string dir;
  for (int i = 0; i < 60; ++i) dir += "/directory" + std::to_string(i);
  dir += "/";
  const std::string file(300, 'f');
  // A 711-character directory and a 300-character name split without being cut.
  EXPECT_EQ(getdir(dir + file, '/'), dir);
  EXPECT_EQ(getfile(dir + file, '/'), file);
}

TEST(Split, OnTheExpandedPath) {
  hlm_test::ScopedEnv proj("HLMT_PROJ", "/work/proj");
  EXPECT_EQ(getdir(expanded_path("$HLMT_PROJ/t.usr"), '/'), "/work/proj/");
  EXPECT_EQ(getfile(expanded_path("${HLMT_PROJ}"), '/'), "proj");
  // getdir does not expand references itself, so expansion must come first.
  EXPECT_EQ(getdir("$HLMT_PROJ/t.usr", '/'), "$HLMT_PROJ/");
}

TEST(Join, SeparatorsAndBlanks) {
  struct row {
    std::string dir, file;
    char sep;
    std::string expected;
  };
  // Only spaces around dir and file are dropped. A separator is added after a non-empty dir unless
  // it already ends with one, and an empty dir gives the file name alone.
  const row rows[] = {
      {"  /tmp  ", "x.stl", '/', "/tmp/x.stl"},
      {"/tmp/", "x.stl", '/', "/tmp/x.stl"},
      {"", "x.stl", '/', "x.stl"},
      {"   ", " x.stl ", '/', "x.stl"},
      {"/tmp", "", '/', "/tmp/"},
      {"C:\\proj", "sub\\x.stl", '/', "C:/proj/sub/x.stl"},
      {"C:\\proj\\", "x.stl", '/', "C:/proj/x.stl"},
      {"/a/b", "c/d", '\\', "\\a\\b\\c\\d"},
      {"\t/tmp", "x", '/', "\t/tmp/x"},  // only blanks are dropped
      {"disk:[dir]", "f.txt", ']', "disk:[dir]f.txt"},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(makepath(r.dir, r.file, r.sep), r.expected) << "[" << r.dir << "] [" << r.file << "]";
  }
  const std::string long_dir = "/" + std::string(400, 'd');
  const std::string long_file = std::string(300, 'f') + ".stl";
  // A 401-character directory and a 304-character name join whole.
  EXPECT_EQ(makepath(long_dir, long_file, '/'), long_dir + "/" + long_file);
}

TEST(Join, SeparatorsAreMadeOneKind) {
  // A separator of '/' or '\\' rewrites every slash and backslash to itself; ']' rewrites neither.
  EXPECT_EQ(makepath("a/b\\c", "d", '/'), "a/b/c/d");
  EXPECT_EQ(makepath("a/b\\c", "d", '\\'), "a\\b\\c\\d");
  EXPECT_EQ(makepath("a/b\\c", "d", ']'), "a/b\\c]d");
}

}  // namespace
