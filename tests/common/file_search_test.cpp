/*
 * Tests find_filename, which tries several spellings of a name in the working directory, then
 * beside the referring file, then in the directory named by HALMOR_LIBRARY, and returns the first
 * that exists as a file, or nullopt. The FindFilename fixture builds a temporary tree and unsets
 * HALMOR_LIBRARY for each test. Tests switch into root/cwd with ScopedCwd, so a name found there
 * comes back relative, without any directory.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "common/paths_and_files.h"
#include "test_util.h"

using namespace hlm;

namespace {

using hlm_test::ScopedCwd;
using hlm_test::ScopedEnv;
using hlm_test::TempDir;
using hlm_test::write_file;

// A tree with an empty working directory, a project folder that holds the
// referring file and a library folder:
//   root/cwd/  root/proj/t.usr  root/lib/
class FindFilename : public testing::Test {
 protected:
  void SetUp() override {
    write_file(tmp / "proj/t.usr");
    std::filesystem::create_directories(tmp / "cwd");
    std::filesystem::create_directories(tmp / "lib");
  }
  std::string ref() const { return tmp / "proj/t.usr"; }

  TempDir tmp;
  ScopedEnv no_library{"HALMOR_LIBRARY", std::nullopt};
};

TEST_F(FindFilename, BracedLibraryPrefixFallsBackToTheReferenceDirectory) {
  ScopedCwd cwd(tmp / "cwd");
  write_file(tmp / "proj/MILL.MCH");
  // With the variable unset, the part after the closing brace is what is found beside the
  // reference.
  EXPECT_EQ(find_filename("${HALMOR_LIBRARY}MILL.MCH", ref()), tmp / "proj/MILL.MCH");
  // The same file in the working directory comes first (the name after the brace).
  write_file(tmp / "cwd/MILL.MCH");
  EXPECT_EQ(find_filename("${HALMOR_LIBRARY}MILL.MCH", ref()), "MILL.MCH");
}

TEST_F(FindFilename, LowerCaseFileNameBesideTheReference) {
  ScopedCwd cwd(tmp / "cwd");
  write_file(tmp / "proj/mill.mch");
  // The directory part of the name is dropped, and the lower-cased file name matches in the
  // reference's directory.
  EXPECT_EQ(find_filename("/old/dir/Mill.mch", ref()), tmp / "proj/mill.mch");
}

// Each of the fifteen candidates is found when it and every later one
// exist, so the first existing one in search order always wins.
TEST_F(FindFilename, CandidatesInSearchOrder) {
  ScopedEnv sub("HLMT_SUB", "a");
  const std::string name = "$HLMT_SUB/b}Mm.x";
  // As written (expanded), file part, after the brace, upper, lower case.
  const std::array<std::string, 5> spellings = {"a/b}Mm.x", "b}Mm.x", "Mm.x", "B}MM.X", "b}mm.x"};
  // For candidate k (counted from 0), files are written for k and every later candidate, so k is
  // the first that exists and must be the result. k / 5 picks the place and k % 5 the spelling: k
  // = 7 means proj and "Mm.x".
  for (int k = 0; k < 15; ++k) {
    SCOPED_TRACE("candidate " + std::to_string(k + 1));
    TempDir root;
    const std::array<std::string, 3> places = {root / "cwd", root / "proj", root / "lib"};
    std::filesystem::create_directories(places[0]);
    write_file(root / "proj/t.usr");
    std::filesystem::create_directories(places[2]);
    for (int c = k; c < 15; ++c) {
      write_file(places[static_cast<std::size_t>(c / 5)] + "/" +
                 spellings[static_cast<std::size_t>(c % 5)]);
    }
    // A hit in the working directory comes back as the bare spelling; any other hit has its place
    // prefixed.
    const std::string place = k < 5 ? "" : places[static_cast<std::size_t>(k / 5)] + "/";
    const std::string expected = place + spellings[static_cast<std::size_t>(k % 5)];

    ScopedCwd cwd(places[0]);
    ScopedEnv library("HALMOR_LIBRARY", places[2]);
    EXPECT_EQ(find_filename(name, std::string(root / "proj/t.usr")), expected);
  }
}

// The reference directory is searched only when a reference is given, and the library only when
// HALMOR_LIBRARY is set and not empty. An empty name finds nothing.
TEST_F(FindFilename, PlacesSearchedOnlyWhenGiven) {
  ScopedCwd cwd(tmp / "cwd");
  write_file(tmp / "proj/only_proj.mch");
  write_file(tmp / "lib/only_lib.mch");
  EXPECT_EQ(find_filename("only_proj.mch", std::nullopt), std::nullopt);
  EXPECT_EQ(find_filename("only_lib.mch", ref()), std::nullopt);
  {
    ScopedEnv empty("HALMOR_LIBRARY", "");
    EXPECT_EQ(find_filename("only_lib.mch", ref()), std::nullopt);
  }
  ScopedEnv library("HALMOR_LIBRARY", tmp / "lib");
  EXPECT_EQ(find_filename("only_lib.mch", std::nullopt), tmp / "lib/only_lib.mch");
  EXPECT_EQ(find_filename("nowhere.mch", ref()), std::nullopt);
  EXPECT_EQ(find_filename("", ref()), std::nullopt);
}

TEST_F(FindFilename, ReferenceIsExpandedAndDirectoriesAreNotFiles) {
  ScopedCwd cwd(tmp / "cwd");
  std::filesystem::create_directories(tmp / "cwd/machine");
  write_file(tmp / "proj/machine");
  ScopedEnv proj("HLMT_PROJ", tmp / "proj");
  // The variable in the reference path is expanded before its directory is used, and the directory
  // named machine in cwd is passed over for the file in proj.
  EXPECT_EQ(find_filename("machine", std::string("$HLMT_PROJ/t.usr")), tmp / "proj/machine");
}

// Twelve levels of about 58 characters each make a path over 600 bytes, which must come back
// whole.
TEST_F(FindFilename, LongPathsAreNotCut) {
  std::string deep = tmp / "proj";
  for (int i = 0; i < 12; ++i)
    deep += "/directory_level_" + std::to_string(i) + std::string(40, 'd');
  ASSERT_GT(deep.size(), 600u);
  write_file(deep + "/t.usr");
  write_file(deep + "/MILL.MCH");
  ScopedCwd cwd(tmp / "cwd");
  EXPECT_EQ(find_filename("MILL.MCH", std::string(deep + "/t.usr")), deep + "/MILL.MCH");
}

}  // namespace
