// The output file layer of the tool library, the user file and the model
// files: complete files replace the target, failed ones leave it as it was.
#include "common/atomic_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/output_target.h"
#include "test_util.h"

using namespace hlm;

namespace {

using hlm_test::read_file;
using hlm_test::TempDir;
using hlm_test::write_file;

// Keeps the permission, setuid, setgid and sticky bits (07777) and drops the file type, so the
// result compares directly with 0640. Failure is reported with EXPECT because the function returns
// a value.
mode_t mode_of(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

class AtomicFileTest : public ::testing::Test {
 protected:
  // Lifts the injected disk-full state, so one failing test cannot leave later tests writing to a
  // simulated full disk.
  void TearDown() override { simulate_full_disk_after(std::nullopt); }
  TempDir dir;
};

TEST_F(AtomicFileTest, CommitReplacesTheTargetKeepingItsPermissions) {
  const std::string path = dir / "lib.tls";
  write_file(path, "old text that is longer than the new one\n");
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  {
    // The data goes somewhere other than the target, as the check before commit shows.
    AtomicFile file(path);
    ASSERT_TRUE(file.is_open());
    file.write("new ");
    file.write("text\n");
    // Until the commit the target is the earlier file.
    EXPECT_EQ(read_file(path), "old text that is longer than the new one\n");
    // The old text is longer than the new one, so an in-place overwrite would leave old bytes at
    // the end; the exact comparison below would catch that.
    EXPECT_TRUE(file.commit());
    EXPECT_EQ(file.error(), "");
  }
  EXPECT_EQ(read_file(path), "new text\n");
  // The replaced target keeps its 0640 permissions instead of getting the defaults of a new file.
  EXPECT_EQ(mode_of(path), 0640u);
  // Only the target is left: no temporary stays beside it after the commit.
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"lib.tls"});
}

TEST_F(AtomicFileTest, NewFileGetsTheUsualPermissions) {
  // Fixes the umask so that a new file's expected mode is 0666 & ~022 = 0644. The old mask is
  // restored before the check.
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
  // The link stays a link and its target gets the new text; the link is not replaced by a regular
  // file.
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(read_file(target), "new\n");
}

TEST_F(AtomicFileTest, TargetNamesUpToTheFileSystemLimitCanBeWritten) {
  // The temporary name must not grow with the target's: 255 is the longest
  // name the file system takes.
  const std::string path = dir / (std::string(251, 'n') + ".usr");
  // The name is 251 + 4 = 255 characters, so a temporary name made by adding anything to it would
  // be too long. Open and commit must still succeed.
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
  // In the first case the disk takes 6 of the 9 bytes of "new text\n" and then fails, so the
  // commit fails. In the second case the file is destroyed without a commit.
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
        // The commit reports the injected ENOSPC; in both cases the target must keep "earlier\n".
        EXPECT_FALSE(file.commit());
      }
    }
    EXPECT_EQ(read_file(path), "earlier\n");
    // No temporary is left behind by either kind of failure.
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
  // Three targets that cannot be opened: a missing directory, the directory itself, and an empty
  // path. write() and commit() on such an unopened file only report failure and create nothing.
  for (const std::string& path : {dir / "no/such/dir/lib.tls", dir.path(), std::string()}) {
    AtomicFile file(path);
    EXPECT_FALSE(file.is_open()) << path;
    file.write("ignored\n");
    EXPECT_FALSE(file.commit()) << path;
  }
  EXPECT_TRUE(dir.entries().empty());
  // A device is written in place, never replaced; a full one fails.
  AtomicFile full("/dev/full");
  // /dev/full opens, but every write to it fails with ENOSPC. Because the written text is
  // buffered, the failure shows only at the commit's flush.
  ASSERT_TRUE(full.is_open());
  full.write("text\n");
  EXPECT_FALSE(full.commit());
  struct stat info {};
  ASSERT_EQ(stat("/dev/full", &info), 0);
  // The device is still a character device, so it was written in place and not renamed over.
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
  // Error texts read "cannot <step> <kind> <path>: <strerror>". The step is "create" when the open
  // fails and "write" when the data fails. An empty path has its own text.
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
    // A limit of 100 is above the 5 bytes of "text\n", so only the 3-byte case fails through the
    // injection.
    simulate_full_disk_after(c.fail_after, ENOSPC);
    AtomicFile file(c.path, c.kind);
    file.write("text\n");
    EXPECT_FALSE(file.commit());
    EXPECT_EQ(file.error(), c.error);
    // path() returns the path exactly as given, empty included.
    EXPECT_EQ(file.path(), c.path);
  }
  EXPECT_TRUE(dir.entries().empty());
}

TEST_F(AtomicFileTest, WritersWithTheirOwnBufferUseTheStream) {
  const std::string path = dir / "HLMStock.stk";
  write_file(path, "earlier\n");
  {  // a failure the writer saw on the stream keeps the earlier file
    AtomicFile file(path, "model file");
    // stream() exposes a stdio FILE* for writers that format their own output.
    ASSERT_NE(file.stream(), nullptr);
    ASSERT_GE(std::fputs("partial", file.stream()), 0);
    // Records an error that the writer saw, so the commit fails with that errno's text even though
    // fputs succeeded.
    file.fail_write(ENOSPC);
    EXPECT_FALSE(file.commit());
    EXPECT_EQ(file.error(), "cannot write model file " + path + ": No space left on device");
  }
  EXPECT_EQ(read_file(path), "earlier\n");
  {  // discarded on purpose
    AtomicFile file(path, "model file");
    std::fputs("partial", file.stream());
    // Discarding closes the file: stream() becomes null, is_open() false, and a later commit()
    // fails.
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
    // Text written through the stream comes before the later write(), so both go out in call
    // order.
    EXPECT_TRUE(file.commit()) << file.error();
  }
  EXPECT_EQ(read_file(path), "solid part\n");
}

}  // namespace

// --- names that are no regular file, links of other users, killed runs ------

namespace hlm_output_test {

using hlm_test::read_file;
using hlm_test::TempDir;
using hlm_test::write_file;

class OutputTargetTest : public ::testing::Test {
 protected:
  // Turns unnamed temporaries back on after tests that switch them off.
  void TearDown() override { use_unnamed_temporaries(true); }
  TempDir dir;
};

// A unix socket bound at `path`, closed again (the name stays).
void make_socket(const std::string& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // sun_path must hold the path plus its terminating NUL.
  ASSERT_LT(path.size(), sizeof address.sun_path);
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  // After close the socket node keeps its name, so the path names a socket that AtomicFile must
  // refuse.
  close(fd);
}

TEST_F(OutputTargetTest, NamesThatAreNoRegularFileAreRefusedWithoutWaiting) {
  // A FIFO without a reader would hold an open for writing for ever.
  ASSERT_EQ(mkfifo((dir / "p.usr").c_str(), 0644), 0);
  make_socket(dir / "p.tls");
  std::filesystem::create_directory(dir / "p.dsn");
  struct Case {
    std::string path;
    std::string cause;
  };
  const Case cases[] = {
      {dir / "p.usr", "it is a FIFO, not a regular file"},
      {dir / "p.tls", "it is a socket, not a regular file"},
      {dir / "p.dsn", "it is a directory, not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    AtomicFile file(c.path, "user file");
    EXPECT_FALSE(file.is_open());
    // cause() is the bare reason; error() puts "cannot write <kind> <path>: " in front of it.
    EXPECT_EQ(file.cause(), c.cause);
    EXPECT_EQ(file.error(), "cannot write user file " + c.path + ": " + c.cause);
    // HostWrittenFile applies the same check when it is constructed.
    HostWrittenFile host(c.path, "toolpath file");
    EXPECT_FALSE(host.is_open());
    EXPECT_EQ(host.error(), "cannot write toolpath file " + c.path + ": " + c.cause);
  }
  // The refused nodes are left untouched, and no temporary appears beside them.
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"p.dsn", "p.tls", "p.usr"}));
  // A character device is still written where it is.
  AtomicFile null("/dev/null");
  ASSERT_TRUE(null.is_open()) << null.error();
  // A device is written where it is, and its commit does not sync.
  EXPECT_FALSE(null.synced_on_commit());
  null.write("discarded\n");
  EXPECT_TRUE(null.commit());
  HostWrittenFile host_null("/dev/null");
  ASSERT_TRUE(host_null.is_open());
  // For a device, the host writes the device itself rather than a temporary beside it.
  EXPECT_EQ(host_null.write_name(), "/dev/null");
  EXPECT_TRUE(host_null.commit());
  struct stat info {};
  ASSERT_EQ(stat("/dev/null", &info), 0);
  EXPECT_TRUE(S_ISCHR(info.st_mode));
}

// Checks may_follow_link on made-up stat data, so no root is needed. In these cases a link is
// refused only in a sticky, world-writable folder (01777), when it belongs to neither the writing
// user nor the folder's owner.
TEST(ProtectedSymlinks, TheKernelsRuleByCase) {
  const uid_t user = 1000;
  const uid_t other = 2000;
  struct Case {
    const char* what;
    mode_t folder_mode;
    uid_t folder_owner;
    uid_t link_owner;
    bool followed;
  };
  const Case cases[] = {
      {"private folder, another's link", S_IFDIR | 0755, other, other, true},
      {"world-writable, not sticky", S_IFDIR | 0777, 0, other, true},
      {"sticky, not world-writable", S_IFDIR | 01775, 0, other, true},
      {"shared folder, another's link", S_IFDIR | 01777, 0, other, false},
      {"shared folder, own link", S_IFDIR | 01777, 0, user, true},
      {"shared folder, link of the folder's owner", S_IFDIR | 01777, other, other, true},
  };
  for (const Case& c : cases) {
    struct stat folder {};
    folder.st_mode = c.folder_mode;
    folder.st_uid = c.folder_owner;
    // The third argument is the uid of the user doing the write.
    EXPECT_EQ(may_follow_link(c.link_owner, folder, user), c.followed) << c.what;
  }
}

TEST_F(OutputTargetTest, LinksPlantedByAnotherUserInASharedFolderAreNotFollowed) {
  // Giving a link another owner with lchown needs root, so without root the test is skipped.
  if (geteuid() != 0)
    GTEST_SKIP() << "planting another user's link needs root; the rule is "
                    "tested by case above";
  const uid_t other = 4242;
  const std::string shared = dir / "torvane";
  std::filesystem::create_directory(shared);
  // A sticky, world-writable folder: the shared case that may_follow_link singles out.
  ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
  const std::string victim = dir / "victim.txt";
  write_file(victim, "someone's file\n");
  struct Case {
    const char* what;
    uid_t link_owner;
    uid_t folder_owner;
    mode_t folder_mode;
    bool followed;
  };
  const Case cases[] = {
      {"another's link in a shared folder", other, 0, 01777, false},
      {"own link in a shared folder", 0, 0, 01777, true},
      {"link of the shared folder's owner", other, other, 01777, true},
      {"another's link in a folder that is not sticky", other, 0, 0777, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The target is rewritten for each case, so the check below sees only this case's write.
    write_file(victim, "someone's file\n");
    const std::string link = shared + "/p.usr";
    std::filesystem::remove(link);
    std::filesystem::create_symlink(victim, link);
    // lchown changes the owner of the link itself, not of the file it points to.
    ASSERT_EQ(lchown(link.c_str(), c.link_owner, c.link_owner), 0);
    ASSERT_EQ(chown(shared.c_str(), c.folder_owner, c.folder_owner), 0);
    ASSERT_EQ(chmod(shared.c_str(), c.folder_mode), 0);
    AtomicFile file(link, "user file");
    file.write("user file text\n");
    // The commit succeeds exactly when the link is followed; a refusal leaves the linked file
    // unchanged.
    EXPECT_EQ(file.commit(), c.followed) << file.error();
    EXPECT_EQ(read_file(victim), c.followed ? "user file text\n" : "someone's file\n");
    // Whatever the outcome, the link is never replaced by a regular file.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    if (!c.followed) {
      EXPECT_EQ(file.error(), "cannot write user file " + link + ": the symbolic link " + link +
                                  " belongs to another user in a shared folder and is not "
                                  "followed");
      HostWrittenFile host(link, "toolpath file");
      EXPECT_FALSE(host.is_open());
    }
    // No temporary is left in the shared folder.
    EXPECT_EQ(hlm_test::directory_entries(shared), std::vector<std::string>{"p.usr"});
  }
}

// The same rule applies to links in the folders of the path, each judged in the folder that holds
// it. This holds even when a link is reached through another link or has a relative target.
TEST_F(OutputTargetTest, LinksOnTheFoldersOfThePathAreJudgedWhereTheyAre) {
  if (geteuid() != 0)
    GTEST_SKIP() << "planting another user's link needs root; the rule is "
                    "tested by case above";
  const uid_t other = 4242;
  const std::string shared = dir / "shared";
  const std::string victim = dir / "victim";
  const std::string mine = dir / "mine";
  for (const std::string& folder : {shared, victim, mine})
    std::filesystem::create_directory(folder);
  ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
  // Another user's link to the victim's project in the shared folder, and
  // links of this user's own beside it.
  const auto link = [](const std::string& to, const std::string& at, uid_t owner) {
    std::filesystem::create_symlink(to, at);
    ASSERT_EQ(lchown(at.c_str(), owner, owner), 0);
  };
  // Another user's link in the shared folder, leading to the folder named victim.
  link(victim, shared + "/out", other);
  // This user's own link in the shared folder, which is followed.
  link(mine, shared + "/own", 0);
  // This user's link in a private folder leading to another's shared link.
  link(shared + "/out", mine + "/via", 0);
  // A relative target, resolved from mine, that also arrives at shared/out.
  link("../shared/out", mine + "/via_relative", 0);
  struct Case {
    std::string path;
    std::string refused_link;  // "" when written
  };
  const Case cases[] = {
      {shared + "/out/p.usr", shared + "/out"},
      {shared + "/./out/sub/../p.usr", shared + "/out"},
      {shared + "/own/p.usr", ""},
      {mine + "/via/p.usr", shared + "/out"},
      {mine + "/via_relative/p.usr", shared + "/out"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    if (c.path.find("/sub/") != std::string::npos) {
      // Only victim/sub exists, so the ".." path leads somewhere only through the link. It must
      // then fail because of the link, not because a folder is missing.
      std::filesystem::create_directories(victim + "/sub");
    }
    AtomicFile file(c.path, "user file");
    file.write("user file text\n");
    EXPECT_EQ(file.commit(), c.refused_link.empty()) << file.error();
    if (!c.refused_link.empty()) {
      // The cause names the refused link in the shared folder, even when an own link led there.
      EXPECT_EQ(file.cause(), "the symbolic link " + c.refused_link +
                                  " belongs to another user in a shared folder and is not "
                                  "followed");
      HostWrittenFile host(c.path, "toolpath file");
      EXPECT_FALSE(host.is_open());
    }
  }
  // Nothing was written into victim by any of the paths.
  EXPECT_FALSE(std::filesystem::exists(victim + "/p.usr"));
  // The own link in the shared folder was followed into mine.
  EXPECT_EQ(read_file(mine + "/p.usr"), "user file text\n");
  // A relative path is walked from the current folder the same way.
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  AtomicFile relative("shared/out/p.usr", "user file");
  // The current folder is restored right after construction, since the check and the open happen
  // in the constructor. The cause keeps the path as it was spelled, relative.
  std::filesystem::current_path(before);
  EXPECT_FALSE(relative.is_open());
  EXPECT_EQ(relative.cause(),
            "the symbolic link shared/out belongs to another user in a shared folder and is "
            "not followed");
}

// Runs `write` in a child process, which calls its argument `stop` in the
// middle of writing: the child is then killed with SIGKILL there, as a run
// is that the user ends hard.
template <typename Write>
void kill_while_writing(Write write) {
  int ready[2];
  // The child writes one byte to this pipe when it reaches `stop`, so the kill lands at a known
  // point.
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(ready[0]);
    // Signals the parent, then sleeps for ever, so only SIGKILL ends the child.
    const auto stop = [&] {
      const char byte = 'w';
      (void)!::write(ready[1], &byte, 1);
      for (;;) pause();
    };
    write(stop);
    // _exit leaves without running the test framework's exit handlers inside the child.
    _exit(0);
  }
  close(ready[1]);
  char byte = 0;
  // Blocks until the child is in the middle of writing.
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  close(ready[0]);
  ASSERT_EQ(kill(child, SIGKILL), 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Confirms the child was killed by the signal and did not exit on its own.
  ASSERT_TRUE(WIFSIGNALED(status));
}

TEST_F(OutputTargetTest, ARunKilledWhileWritingLeavesNothingBehind) {
  const std::string path = dir / "part.dsn";
  write_file(path, "earlier model\n");
  // A 4 MiB block (4 << 20), so that a real amount of data has been written when the kill comes.
  const std::string big(4 << 20, 'x');
  kill_while_writing([&](auto stop) {
    AtomicFile file(path, "model file");
    file.write(big);
    // Pushes the buffered bytes out to the temporary before the child stops.
    std::fflush(file.stream());
    stop();
  });
  EXPECT_EQ(read_file(path), "earlier model\n");
  // No temporary is left, only the untouched target.
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"part.dsn"});
}

TEST_F(OutputTargetTest, ANamedTemporaryOfAKilledRunGoesWithTheNextWrite) {
  // Where unnamed temporaries cannot be had, the killed run leaves its named
  // temporary; the next file written to the folder removes it, and keeps the
  // temporaries of runs still writing and files of other names.
  use_unnamed_temporaries(false);
  const std::string path = dir / "part.tls";
  write_file(path, "earlier\n");
  kill_while_writing([&](auto stop) {
    AtomicFile file(path);
    file.write("half a library");
    std::fflush(file.stream());
    stop();
  });
  std::vector<std::string> after_kill = dir.entries();
  // The killed run's named temporary stays beside the target, so the folder holds two entries.
  ASSERT_EQ(after_kill.size(), 2u);
  // The names come sorted, and ".hlmtmp." sorts before "part.tls".
  EXPECT_TRUE(after_kill[0].starts_with(".hlmtmp.")) << after_kill[0];
  EXPECT_EQ(read_file(path), "earlier\n");

  // A temporary named with this process's pid belongs to a run that is still alive and must be
  // kept.
  const std::string live = ".hlmtmp." + std::to_string(getpid()) + ".abcdef";
  write_file(dir / live, "this run's own temporary\n");
  // A name without a pid after the prefix is not treated as a temporary and is kept.
  write_file(dir / ".hlmtmp.notapid", "not one of ours\n");
  use_unnamed_temporaries(true);
  // Unnamed temporaries are back on, yet this write still removes the killed run's named
  // temporary.
  AtomicFile next(dir / "part.usr");
  next.write("user file\n");
  ASSERT_TRUE(next.commit()) << next.error();
  EXPECT_EQ(dir.entries(),
            (std::vector<std::string>{live, ".hlmtmp.notapid", "part.tls", "part.usr"}));
}

TEST_F(OutputTargetTest, UnnamedAndNamedTemporariesCommitAlike) {
  for (const bool unnamed : {true, false}) {
    SCOPED_TRACE(unnamed ? "unnamed" : "named");
    use_unnamed_temporaries(unnamed);
    const std::string path = dir / "lib.tls";
    write_file(path, "earlier\n");
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    AtomicFile file(path);
    ASSERT_TRUE(file.is_open()) << file.error();
    file.write("complete\n");
    // Both kinds of temporary are synced at the commit.
    EXPECT_TRUE(file.synced_on_commit());
    // Nothing but the target is in the folder while an unnamed one is written.
    if (unnamed) {
      // While an unnamed temporary is written, nothing but the target shows in the folder.
      EXPECT_EQ(dir.entries(), std::vector<std::string>{"lib.tls"});
    }
    ASSERT_TRUE(file.commit()) << file.error();
    EXPECT_EQ(read_file(path), "complete\n");
    EXPECT_EQ(mode_of(path), 0640u);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"lib.tls"});
  }
}

TEST_F(OutputTargetTest, AHostWrittenFileReplacesTheTargetOnlyWhenCommitted) {
  const std::string path = dir / "part_P1_0.cls";
  write_file(path, "earlier toolpath\n");
  {  // the host failed: discarded, whatever it left
    HostWrittenFile file(path, "toolpath file");
    ASSERT_TRUE(file.is_open()) << file.error();
    // The host writes to a separate name in the target's folder that keeps the ".cls" ending.
    EXPECT_NE(file.write_name(), path);
    EXPECT_EQ(std::filesystem::path(file.write_name()).parent_path(), dir.path());
    EXPECT_TRUE(file.write_name().ends_with(".cls")) << file.write_name();
    write_file(file.write_name(), "half a tool");
    // Discarding removes whatever the host left under the write name.
    file.discard();
  }
  EXPECT_EQ(read_file(path), "earlier toolpath\n");
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"part_P1_0.cls"});
  {  // abandoned: the destructor removes the name
    HostWrittenFile file(path, "toolpath file");
    write_file(file.write_name(), "half a tool");
  }
  // Destroyed without a commit, the file's write name is removed.
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"part_P1_0.cls"});
  {  // the host removed its file: nothing replaces the target
    HostWrittenFile file(path, "toolpath file");
    std::filesystem::remove(file.write_name());
    EXPECT_FALSE(file.commit());
    // The host's file is missing, so the commit fails with ENOENT's text as the cause.
    EXPECT_EQ(file.cause(), "No such file or directory");
  }
  EXPECT_EQ(read_file(path), "earlier toolpath\n");
  {
    HostWrittenFile file(path, "toolpath file");
    write_file(file.write_name(), "new toolpath\n");
    EXPECT_TRUE(file.commit()) << file.error();
  }
  EXPECT_EQ(read_file(path), "new toolpath\n");
  // After a good commit only the target remains, holding the host's text.
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"part_P1_0.cls"});
}

}  // namespace hlm_output_test
