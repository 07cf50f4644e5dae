// The output file layer of the tool library, the user file and the model
// files: complete files replace the target, failed ones leave it as it was.
#include "common/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "test_util.h"

using namespace hlm;

namespace {

using hlm_test::read_file;
using hlm_test::TempDir;
using hlm_test::write_file;

mode_t mode_of(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

class AtomicFileTest : public ::testing::Test {
 protected:
  void TearDown() override { simulate_full_disk_after(std::nullopt); }
  TempDir dir;
};

TEST_F(AtomicFileTest, CommitReplacesTheTargetKeepingItsPermissions) {
  const std::string path = dir / "lib.tls";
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
    EXPECT_EQ(file.error(), "");
  }
  EXPECT_EQ(read_file(path), "new text\n");
  EXPECT_EQ(mode_of(path), 0640u);
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"lib.tls"});
}

TEST_F(AtomicFileTest, NewFileGetsTheUsualPermissions) {
  const mode_t mask = umask(022);
  const std::string path = dir / "new.tls";
  {
    AtomicFile file(path);
    file.write("x\n");
    EXPECT_TRUE(file.commit());
  }
  umask(mask);
  EXPECT_EQ(mode_of(path), 0644u);
}

TEST_F(AtomicFileTest, WritingThroughALinkKeepsTheLink) {
  const std::string target = dir / "real.tls";
  const std::string link = dir / "link.tls";
  write_file(target, "old\n");
  std::filesystem::create_symlink(target, link);
  AtomicFile file(link);
  file.write("new\n");
  ASSERT_TRUE(file.commit());
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(read_file(target), "new\n");
}

TEST_F(AtomicFileTest, TargetNamesUpToTheFileSystemLimitCanBeWritten) {
  // The temporary name must not grow with the target's: 255 is the longest
  // name the file system takes.
  const std::string path = dir / (std::string(251, 'n') + ".usr");
  AtomicFile file(path);
  ASSERT_TRUE(file.is_open()) << file.error();
  file.write("long\n");
  ASSERT_TRUE(file.commit()) << file.error();
  EXPECT_EQ(read_file(path), "long\n");
  EXPECT_EQ(dir.entries(), std::vector<std::string>{std::string(251, 'n') + ".usr"});
}

TEST_F(AtomicFileTest, FailuresLeaveTheTargetAsItWas) {
  const std::string path = dir / "lib.tls";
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
    if (c.inject) simulate_full_disk_after(6, ENOSPC);
    {
      AtomicFile file(path);
      ASSERT_TRUE(file.is_open());
      file.write("new text\n");
      if (c.commit) {
        EXPECT_FALSE(file.commit());
      }
    }
    EXPECT_EQ(read_file(path), "earlier\n");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"lib.tls"});
  }
  // With room on the disk again the next file is written whole.
  simulate_full_disk_after(std::nullopt);
  AtomicFile next(path);
  next.write("complete\n");
  EXPECT_TRUE(next.commit());
  EXPECT_EQ(read_file(path), "complete\n");
}

TEST_F(AtomicFileTest, TargetsThatCannotBeWritten) {
  for (const std::string& path : {dir / "no/such/dir/lib.tls", dir.path(), std::string()}) {
    AtomicFile file(path);
    EXPECT_FALSE(file.is_open()) << path;
    file.write("ignored\n");
    EXPECT_FALSE(file.commit()) << path;
  }
  EXPECT_TRUE(dir.entries().empty());
  // A device is written in place, never replaced; a full one fails.
  AtomicFile full("/dev/full");
  ASSERT_TRUE(full.is_open());
  full.write("text\n");
  EXPECT_FALSE(full.commit());
  struct stat info {};
  ASSERT_EQ(stat("/dev/full", &info), 0);
  EXPECT_TRUE(S_ISCHR(info.st_mode));
}

TEST_F(AtomicFileTest, ErrorTextsNameTheStepTheKindAndThePath) {
  const std::string missing = dir / "no/such/dir/HLMPart.dsn";
  const std::string target = dir / "lib.tls";
  struct Case {
    const char* what;
    std::string path;
    const char* kind;
    std::size_t fail_after;  // bytes the disk takes; none fails for larger
    std::string error;
  };
  const Case cases[] = {
      {"missing directory", missing, "model file", 100,
       "cannot create model file " + missing + ": No such file or directory"},
      {"disk full while writing", target, "file", 3,
       "cannot write file " + target + ": No space left on device"},
      {"device full at the flush", "/dev/full", "file", 100,
       "cannot write file /dev/full: No space left on device"},
      {"empty path", "", "file", 100, "empty path"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    simulate_full_disk_after(c.fail_after, ENOSPC);
    AtomicFile file(c.path, c.kind);
    file.write("text\n");
    EXPECT_FALSE(file.commit());
    EXPECT_EQ(file.error(), c.error);
    EXPECT_EQ(file.path(), c.path);
  }
  EXPECT_TRUE(dir.entries().empty());
}

TEST_F(AtomicFileTest, WritersWithTheirOwnBufferUseTheStream) {
  const std::string path = dir / "HLMStock.stk";
  write_file(path, "earlier\n");
  {  // a failure the writer saw on the stream keeps the earlier file
    AtomicFile file(path, "model file");
    ASSERT_NE(file.stream(), nullptr);
    ASSERT_GE(std::fputs("partial", file.stream()), 0);
    file.fail_write(ENOSPC);
    EXPECT_FALSE(file.commit());
    EXPECT_EQ(file.error(), "cannot write model file " + path + ": No space left on device");
  }
  EXPECT_EQ(read_file(path), "earlier\n");
  {  // discarded on purpose
    AtomicFile file(path, "model file");
    std::fputs("partial", file.stream());
    file.discard();
    EXPECT_FALSE(file.is_open());
    EXPECT_EQ(file.stream(), nullptr);
    EXPECT_FALSE(file.commit());
  }
  EXPECT_EQ(read_file(path), "earlier\n");
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"HLMStock.stk"});
  {  // stream and write() together, in order
    AtomicFile file(path, "model file");
    std::fputs("solid ", file.stream());
    file.write("part\n");
    EXPECT_TRUE(file.commit()) << file.error();
  }
  EXPECT_EQ(read_file(path), "solid part\n");
}

}  // namespace
