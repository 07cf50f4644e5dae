// Running hlmhost as a user runs it: a separate process with its own
// environment and working folder, its output in files (or its standard error
// on a pseudo-terminal), its exit status.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "test_util.h"

extern char** environ;

namespace hlm_host_test {

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// The environment changes of a run: a value, or nullopt to unset.
using EnvironmentChanges = std::map<std::string, std::optional<std::string>>;

class HlmhostProcess {
 public:
  explicit HlmhostProcess(EnvironmentChanges changes = {}) : changes_(std::move(changes)) {}

  void set(const std::string& name, std::optional<std::string> value) { changes_[name] = value; }
  // The folder hlmhost runs in ("": this process's).
  void run_in(const std::string& folder) { folder_ = folder; }

  // Runs hlmhost with `args`, standard input from /dev/null, standard output
  // and standard error into files.
  Outcome run(std::vector<std::string> args) const {
    hlm_test::TempDir io;
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, (io / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&files, 2, (io / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    Outcome outcome;
    outcome.status = spawn_and_wait(args, files, -1);
    posix_spawn_file_actions_destroy(&files);
    outcome.out = hlm_test::read_file(io / "out");
    outcome.err = hlm_test::read_file(io / "err");
    return outcome;
  }

  // Runs hlmhost with its standard error on a pseudo-terminal (standard
  // output into a file); `err` is everything the terminal received.
  Outcome run_on_terminal(std::vector<std::string> args) const {
    int master = -1;
    int slave = -1;
    Outcome outcome;
    if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
      ADD_FAILURE() << "openpty: " << std::strerror(errno);
      return outcome;
    }
    hlm_test::TempDir io;
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, (io / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_adddup2(&files, slave, 2);
    posix_spawn_file_actions_addclose(&files, master);
    outcome.status = spawn_and_wait(args, files, slave, master, &outcome.err);
    posix_spawn_file_actions_destroy(&files);
    ::close(master);
    outcome.out = hlm_test::read_file(io / "out");
    return outcome;
  }

 private:
  std::vector<std::string> environment() const {
    std::vector<std::string> variables;
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string variable = *e;
      if (!changes_.contains(variable.substr(0, variable.find('=')))) variables.push_back(variable);
    }
    for (const auto& [name, value] : changes_) {
      if (value) variables.push_back(name + "=" + *value);
    }
    return variables;
  }

  // Spawns, closes `close_after_spawn` in this process, reads `terminal`
  // (when >= 0) into `received` until the child's side is gone, and waits.
  int spawn_and_wait(std::vector<std::string> args, posix_spawn_file_actions_t& files,
                     int close_after_spawn, int terminal = -1,
                     std::string* received = nullptr) const {
    args.insert(args.begin(), HLM_HLMHOST);
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::vector<std::string> variables = environment();
    std::vector<char*> envp;
    for (std::string& v : variables) envp.push_back(v.data());
    envp.push_back(nullptr);
    if (!folder_.empty()) posix_spawn_file_actions_addchdir_np(&files, folder_.c_str());
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, HLM_HLMHOST, &files, nullptr, argv.data(), envp.data());
    if (close_after_spawn >= 0) ::close(close_after_spawn);
    EXPECT_EQ(spawned, 0) << HLM_HLMHOST;
    if (spawned != 0) return -1;
    if (terminal >= 0) {
      char buffer[4096];
      ssize_t n = 0;
      // EIO once the child and everything it started have closed the terminal.
      while ((n = ::read(terminal, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR)) {
        if (n > 0) received->append(buffer, static_cast<std::size_t>(n));
      }
    }
    int wait_status = 0;
    if (::waitpid(pid, &wait_status, 0) != pid || !WIFEXITED(wait_status)) return -1;
    return WEXITSTATUS(wait_status);
  }

  EnvironmentChanges changes_;
  std::string folder_;
};

}  // namespace hlm_host_test
