/*
 * Tests the status helpers from filexist.h, which cover existence, the directory test, size,
 * deletion, and whether two paths share a device or name the same file. All of them except
 * halmor_stat expand $NAME and ${NAME} first. Unset variables, empty paths and embedded NULs fail,
 * giving 0 from the yes-or-no queries, -1 from file_size and nonzero from hlm_delete_file.
 */
#include "filexist.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "test_util.h"

namespace {

using hlm_test::ScopedEnv;
using hlm_test::TempDir;
using hlm_test::write_file;

TEST(FileStatus, ExistsDirAndSize) {
  TempDir tmp;
  write_file(tmp / "f.tls", "12345");
  write_file(tmp / "empty", "");
  ScopedEnv dir("HLMT_DIR", tmp.path());
  struct row {
    std::string path;
    int exists, dir;
    long long size;
  };
  const row rows[] = {
      {tmp / "f.tls", 1, 0, 5},
      {"$HLMT_DIR/f.tls", 1, 0, 5},
      {"${HLMT_DIR}/empty", 1, 0, 0},
      {tmp.path(), 1, 1, -2},  // -2: a directory has some size of its own
      {"$HLMT_DIR", 1, 1, -2},
      {tmp / "missing", 0, 0, -1},
      {"$HLMT_UNSET_VAR/f.tls", 0, 0, -1},
      {"", 0, 0, -1},
      {std::string("f.tls\0x", 7), 0, 0, -1},  // a NUL inside is refused
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.path);
    EXPECT_EQ(hlm_file_exists(r.path), r.exists);
    EXPECT_EQ(is_dir(r.path), r.dir);
    // -2 marks a directory, whose size only has to be non-negative.
    if (r.size == -2) {
      EXPECT_GE(file_size(r.path), 0);
    } else {
      EXPECT_EQ(file_size(r.path), r.size);
    }
  }
}

TEST(FileStatus, PlainStatDoesNotExpand) {
  TempDir tmp;
  write_file(tmp / "f", "1");
  ScopedEnv dir("HLMT_DIR", tmp.path());
  struct stat info {};
  EXPECT_EQ(halmor_stat(tmp / "f", &info), 0);
  EXPECT_EQ(info.st_size, 1);
  EXPECT_NE(halmor_stat("$HLMT_DIR/f", &info), 0);
  EXPECT_NE(halmor_stat(tmp / "f", nullptr), 0);
}

TEST(FileStatus, DeleteTheExpandedPath) {
  TempDir tmp;
  write_file(tmp / "old.usr");
  ScopedEnv dir("HLMT_DIR", tmp.path());
  EXPECT_EQ(hlm_delete_file("$HLMT_DIR/old.usr"), 0);
  EXPECT_EQ(hlm_file_exists(tmp / "old.usr"), 0);
  EXPECT_NE(hlm_delete_file("$HLMT_DIR/old.usr"), 0);
  EXPECT_NE(hlm_delete_file(""), 0);
}

TEST(FileStatus, SameDeviceAndSameFile) {
  TempDir tmp;
  write_file(tmp / "a", "1");
  write_file(tmp / "b", "1");
  // A hard link to a names the same file, so same_file gives 1 across the two names. A distinct
  // file on the same device gives device 1 and file 0, and a missing path gives 0 for both.
  ASSERT_EQ(::link((tmp / "a").c_str(), (tmp / "a_link").c_str()), 0);
  ScopedEnv dir("HLMT_DIR", tmp.path());
  struct row {
    std::string a, b;
    int device, file;
  };
  const row rows[] = {
      {tmp / "a", tmp / "a", 1, 1},       {tmp / "a", "$HLMT_DIR/a_link", 1, 1},
      {tmp / "a", tmp / "b", 1, 0},       {tmp / "a", tmp.path(), 1, 0},
      {tmp / "a", tmp / "missing", 0, 0}, {tmp / "missing", tmp / "missing", 0, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.a + " | " + r.b);
    EXPECT_EQ(same_device(r.a, r.b), r.device);
    EXPECT_EQ(same_file(r.a, r.b), r.file);
  }
}

}  // namespace
