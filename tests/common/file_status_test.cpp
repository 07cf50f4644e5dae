/*
 * Tests the path helpers in paths_and_files.h. hlm_file_exists and hlm_delete_file expand $NAME
 * and ${NAME} environment variables before using the path, while halmor_stat takes the path as
 * given. An unset variable, an empty path or an embedded NUL counts as not existing, while a
 * directory counts as existing.
 */
#include "common/paths_and_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "test_util.h"

using namespace hlm;

namespace {

using hlm_test::ScopedEnv;
using hlm_test::TempDir;
using hlm_test::write_file;

TEST(FileStatus, ExistsOnTheExpandedPath) {
  TempDir tmp;
  write_file(tmp / "f.tls", "12345");
  write_file(tmp / "empty", "");
  ScopedEnv dir("HLMT_DIR", tmp.path());
  struct row {
    std::string path;
    int exists;
  };
  const row rows[] = {
      {tmp / "f.tls", 1},
      {"$HLMT_DIR/f.tls", 1},
      {"${HLMT_DIR}/empty", 1},
      {tmp.path(), 1},
      {"$HLMT_DIR", 1},
      {tmp / "missing", 0},
      {"$HLMT_UNSET_VAR/f.tls", 0},
      {"", 0},
      {std::string("f.tls\0x", 7), 0},  // a NUL inside is refused
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.path);
    EXPECT_EQ(hlm_file_exists(r.path), r.exists);
  }
}

TEST(FileStatus, PlainStatDoesNotExpand) {
  TempDir tmp;
  write_file(tmp / "f", "1");
  ScopedEnv dir("HLMT_DIR", tmp.path());
  struct stat info {};
  EXPECT_EQ(halmor_stat(tmp / "f", &info), 0);
  EXPECT_EQ(info.st_size, 1);
  // Since the path is not expanded, the literal $HLMT_DIR path is not found, and a null buffer
  // fails as well.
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

}  // namespace
