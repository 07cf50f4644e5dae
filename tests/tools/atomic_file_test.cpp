// The file writer of the tool library: complete files replace the target,
// failed ones leave it as it was.
#include "atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "tools_test_util.h"

namespace {

using tools_test::directory_entries;
using tools_test::read_file;
using tools_test::TempDir;
using tools_test::write_file;

// Masking with 07777 keeps the permission bits and drops the file type bits, so results compare
// directly with values like 0640.
mode_t mode_of(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

// TearDown clears any injected write failure so it cannot reach the next test.
class AtomicFileTest : public ::testing::Test {
 protected:
  void TearDown() override { clear_write_failure(); }
  TempDir dir;
};

// The new text is shorter than the old, yet the target becomes exactly the new text with nothing
// left of the old. Its 0640 mode survives, and only lib.tls remains in the folder.
TEST_F(AtomicFileTest, CommitReplacesTheTargetKeepingItsPermissions) {
  const std::string path = dir.file("lib.tls");
  write_file(path, "old text that is longer than the new one\n");
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  {
    AtomicFile file(path);
    ASSERT_TRUE(file.is_open());
    file.write("new ");
    file.write("text\n");
    // Until the commit the target is the earlier file.
    EXPECT_EQ(read_file(path), "old text that is longer than the new one\n");
    EXPECT_TRUE(file.commit());
  }
  EXPECT_EQ(read_file(path), "new text\n");
  EXPECT_EQ(mode_of(path), 0640u);
  EXPECT_EQ(directory_entries(dir.path()), std::vector<std::string>{"lib.tls"});
}

TEST_F(AtomicFileTest, NewFileGetsTheUsualPermissions) {
  // With umask 022 a new file gets 0666 & ~022 = 0644; the old mask is restored before the check.
  const mode_t mask = umask(022);
  const std::string path = dir.file("new.tls");
  {
    AtomicFile file(path);
    file.write("x\n");
    EXPECT_TRUE(file.commit());
  }
  umask(mask);
  EXPECT_EQ(mode_of(path), 0644u);
}

// Committing through a symlink rewrites the file it points to and leaves the link itself a link.
TEST_F(AtomicFileTest, WritingThroughALinkKeepsTheLink) {
  const std::string target = dir.file("real.tls");
  const std::string link = dir.file("link.tls");
  write_file(target, "old\n");
  std::filesystem::create_symlink(target, link);
  AtomicFile file(link);
  file.write("new\n");
  ASSERT_TRUE(file.commit());
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(read_file(target), "new\n");
}

TEST_F(AtomicFileTest, FailuresLeaveTheTargetAsItWas) {
  const std::string path = dir.file("lib.tls");
  struct Case {
    const char* what;
    bool inject;
    bool commit;
  };
  const Case cases[] = {
      {"write fails part-way", true, true},
      {"abandoned without commit", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write_file(path, "earlier\n");
    // The injected failure makes writing fail part-way, so commit must report false.
    if (c.inject) inject_write_failure(6, ENOSPC);
    {
      AtomicFile file(path);
      ASSERT_TRUE(file.is_open());
      file.write("new text\n");
      if (c.commit) {
        EXPECT_FALSE(file.commit());
      }
    }
    // Both a failed commit and a file dropped without a commit leave the earlier text, with no
    // temporary file beside it.
    EXPECT_EQ(read_file(path), "earlier\n");
    EXPECT_EQ(directory_entries(dir.path()), std::vector<std::string>{"lib.tls"});
  }
  // An injected failure is used up by one file.
  AtomicFile next(path);
  next.write("complete\n");
  EXPECT_TRUE(next.commit());
  EXPECT_EQ(read_file(path), "complete\n");
}

// A missing folder, a directory and an empty path cannot be opened. Write and commit may still be
// called on such a file, but commit returns false and nothing is created.
TEST_F(AtomicFileTest, TargetsThatCannotBeWritten) {
  for (const std::string& path :
       {dir.file("no/such/dir/lib.tls"), dir.path().string(), std::string()}) {
    AtomicFile file(path);
    EXPECT_FALSE(file.is_open()) << path;
    file.write("ignored\n");
    EXPECT_FALSE(file.commit()) << path;
  }
  EXPECT_TRUE(directory_entries(dir.path()).empty());
  // A device is written in place, never replaced; a full one fails.
  AtomicFile full("/dev/full");
  ASSERT_TRUE(full.is_open());
  full.write("text\n");
  EXPECT_FALSE(full.commit());
  struct stat info {};
  ASSERT_EQ(stat("/dev/full", &info), 0);
  EXPECT_TRUE(S_ISCHR(info.st_mode));
}

}  // namespace
