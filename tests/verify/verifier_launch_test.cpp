// The verifier's launch: the shell quoting of the printed command line, the
// seam that stands in for the spawn, and real spawns of a recording launcher.
#include "verify/verifier_launch.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "plugin_test_util.h"
#include "session/text_catalogue.h"
#include "sim.h"
#include "verify/verify_test_util.h"

using namespace hlm;

namespace {

using hlm_verify_test::eventually;
using hlm_verify_test::LaunchRecorder;
using hlm_verify_test::Message;
using hlm_verify_test::messages;
using hlm_verify_test::read_file;
using hlm_verify_test::recorded_words;
using hlm_verify_test::TempDir;
using hlm_verify_test::write_file;
using hlm_verify_test::write_recording_launcher;

// Words that a shell would split, expand or run unless they are quoted.
const std::vector<std::string> kHostileWords = {
    "ip=/jobs/my part.ip",
    "usr=/jobs/it's.usr",
    "addusr=/out/$HOME/x.usr",
    "addusr=/out/a;b.usr",
    "x`id`y",
    "\"double\"",
    "tab\there",
    "new\nline",
    "*",
    "",
    "-",
    "a'b'c",
};

// Tests the quoting of the command line that is logged, and the launch that goes with it. Words of
// plain characters stay bare. Any other word is wrapped in single quotes, and each quote inside it
// becomes '\''. A real shell then reads the printed line back to prove it gives the same words.
// The launch tests check four things: that halmor_run_background logs the quoted line and passes
// the unquoted vector to the spawn, which LaunchRecorder replaces; how start failures are
// reported; that hostile words run nothing; and that a real spawned child is reaped and gets no
// stray descriptors.
TEST(ShellQuote, QuotesOnlyWhatTheShellWouldChange) {
  struct Case {
    std::string word, quoted;
  };
  const std::vector<Case> cases = {
      {"fitall", "fitall"},
      {"addusr=/out/part.usr", "addusr=/out/part.usr"},
      {"CUTMETHD=fastmill", "CUTMETHD=fastmill"},
      {"", "''"},
      {"my part", "'my part'"},
      {"it's", "'it'\\''s'"},
      {"$HOME", "'$HOME'"},
      {"a;b", "'a;b'"},
      {"`id`", "'`id`'"},
      {"\"q\"", "'\"q\"'"},
      {"'", "''\\'''"},
  };
  for (const Case& c : cases) EXPECT_EQ(shell_quote(c.word), c.quoted) << c.word;
  // shell_command_line joins the quoted words with single spaces, so only the word that holds a
  // blank is quoted.
  EXPECT_EQ(shell_command_line({"/p/commands/torvane", "usr=/a b.usr", "fitall"}),
            "/p/commands/torvane 'usr=/a b.usr' fitall");
}

// The printed line is only worth having if a shell reads it back as exactly
// the words that were launched.
TEST(ShellQuote, TheShellReadsThePrintedLineBackAsTheSameWords) {
  // printf repeats its %s\0 format for each remaining argument, ending each word with a NUL byte,
  // so splitting on NUL recovers the words exactly.
  std::vector<std::string> words = {"printf", "%s\\0"};
  words.insert(words.end(), kHostileWords.begin(), kHostileWords.end());
  // popen hands the line to /bin/sh, so it is the real shell that parses the quoting.
  FILE* shell = ::popen(shell_command_line(words).c_str(), "r");
  ASSERT_NE(shell, nullptr);
  std::string output;
  char buffer[256];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, shell)) > 0;)
    output.append(buffer, n);
  // A zero status means the shell parsed the line and printf exited without error.
  ASSERT_EQ(::pclose(shell), 0);
  std::vector<std::string> read_back;
  std::size_t start = 0;
  // Two NULs in a row give an empty entry, so the empty word in kHostileWords is checked too.
  for (std::size_t end; (end = output.find('\0', start)) != std::string::npos; start = end + 1) {
    read_back.push_back(output.substr(start, end - start));
  }
  EXPECT_EQ(read_back, kHostileWords);
}

class LaunchTest : public hlm_test::FreshPluginTest {};

// The lines the plug-in wrote to the host's session log.
std::vector<std::string> log_lines() {
  std::vector<std::string> lines;
  for (const auto& record : hlm::sim::session().ui) {
    if (record.kind == "log") lines.push_back(record.text);
  }
  return lines;
}

TEST_F(LaunchTest, LogsTheQuotedLineAsStartedAndHandsTheVectorToTheSpawn) {
  LaunchRecorder recorder;
  const std::vector<std::string> argv = {"/opt/h/commands/torvane", "usr=/t/my t.usr", "fitall",
                                         "addusr=/o/b.usr"};
  // The started line must go only to the session log and not to stdout; stderr is captured and
  // thrown away.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  EXPECT_EQ(halmor_run_background(argv), 0);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(log_lines(), std::vector<std::string>{"TORVANE started: /opt/h/commands/torvane "
                                                  "'usr=/t/my t.usr' fitall addusr=/o/b.usr"});
  // Quoting applies only to the logged line: the spawn gets the very same vector.
  ASSERT_EQ(recorder.launches().size(), 1u);
  EXPECT_EQ(recorder.launches()[0], argv);
  EXPECT_TRUE(messages().empty());
}

TEST_F(LaunchTest, ALauncherThatCannotStartShowsAMessageAndIsLoggedAsNotStarted) {
  TempDir dir;
  write_file(dir / "not_executable", "#!/bin/sh\n");
  struct Case {
    std::string launcher;
    int error;
  };
  // A missing path fails with ENOENT, and a script without execute permission fails with EACCES.
  const std::vector<Case> cases = {{dir / "missing", ENOENT}, {dir / "not_executable", EACCES}};
  for (const Case& c : cases) {
    // Clears the host's UI records so that each case's log and messages are checked on their own.
    hlm::sim::session().ui.clear();
    // The direct spawn returns the errno, and halmor_run_background must pass that same value
    // back.
    EXPECT_EQ(spawn_detached({c.launcher, "fitall"}), c.error) << c.launcher;
    testing::internal::CaptureStderr();
    EXPECT_EQ(halmor_run_background({c.launcher, "fitall"}), c.error);
    testing::internal::GetCapturedStderr();
    // Logged as not started, never as a launch that happened.
    EXPECT_EQ(log_lines(),
              std::vector<std::string>{"TORVANE not started: " + c.launcher + " fitall"});
    std::vector<Message> shown = messages();
    ASSERT_EQ(shown.size(), 1u) << c.launcher;
    EXPECT_EQ(shown[0].title, "Error!!!");
    EXPECT_EQ(shown[0].text,
              "Could not start TORVANE: " + c.launcher + " (" + std::strerror(c.error) + ")");
  }
}

TEST_F(LaunchTest, HostileAndLongWordsArriveAsSingleArgumentsAndRunNothing) {
  TempDir dir;
  std::string launcher = dir / "torvane";
  std::string record = dir / "args";
  write_recording_launcher(launcher, record);
  const std::string planted = dir / "planted";
  std::vector<std::string> argv = {launcher};
  argv.insert(argv.end(), kHostileWords.begin(), kHostileWords.end());
  // Each of these words would create a planted file if any shell ran it; the loop below checks
  // that none exists.
  for (const std::string& command : {"$(touch " + planted + "1)", "`touch " + planted + "2`",
                                     "x; touch " + planted + "3", "x && touch " + planted + "4"}) {
    argv.push_back("usr=" + command);
  }
  argv.push_back("addusr=" + std::string(5000, 'd') + "/b.usr");  // far beyond any old limit

  testing::internal::CaptureStdout();
  ASSERT_EQ(halmor_run_background(argv), 0);
  testing::internal::GetCapturedStdout();
  // The launcher runs in the background, and its script renames the record into place only as its
  // last step, so a record that exists is complete.
  ASSERT_TRUE(eventually([&] { return hlm_verify_test::fs::exists(record); }));
  // The recording holds only the arguments after argv[0], which is the launcher itself.
  EXPECT_EQ(recorded_words(record), std::vector<std::string>(argv.begin() + 1, argv.end()));
  for (int i = 1; i <= 4; ++i) {
    EXPECT_FALSE(hlm_verify_test::fs::exists(planted + std::to_string(i))) << i;
  }
}

TEST_F(LaunchTest, TheChildIsReapedAndInheritsNoDescriptorAboveTwo) {
  TempDir dir;
  std::string launcher = dir / "torvane";
  std::string record = dir / "args";
  write_recording_launcher(launcher, record);
  // A descriptor the host holds open without close-on-exec.
  constexpr int kHostDescriptor = 57;
  int opened = ::open((dir / "host_file").c_str(), O_CREAT | O_WRONLY, 0600);
  ASSERT_GE(opened, 0);
  // dup2 clears close-on-exec on the new descriptor, so descriptor 57 stays open across exec
  // unless the spawn closes it.
  ASSERT_EQ(::dup2(opened, kHostDescriptor), kHostDescriptor);
  ::close(opened);

  pid_t child = 0;
  int status = spawn_detached({launcher, "fitall"}, &child);
  ::close(kHostDescriptor);
  ASSERT_EQ(status, 0);
  ASSERT_GT(child, 0);
  ASSERT_TRUE(eventually([&] { return hlm_verify_test::fs::exists(record); }));
  EXPECT_EQ(recorded_words(record), std::vector<std::string>{"fitall"});
  std::string fds = read_file(record + ".fds");
  // The .fds file lists the entries of /proc/<pid>/fd, one per line; stdin must still be there,
  // and 57 must not.
  EXPECT_NE(fds.find("0\n"), std::string::npos) << fds;
  EXPECT_EQ(fds.find(std::to_string(kHostDescriptor) + "\n"), std::string::npos) << fds;
  // A zombie still answers kill(pid, 0); a reaped child does not exist.
  EXPECT_TRUE(eventually([&] { return ::kill(child, 0) == -1 && errno == ESRCH; }))
      << "child " << child << " was never reaped";
}

}  // namespace
