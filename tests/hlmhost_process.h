// Running hlmhost (or another program) as a user runs it: a separate process
// with its own environment and working folder, standard input from
// /dev/null, standard output and standard error captured in files (or
// standard error on a pseudo-terminal, or into a file the test names), and
// its exit status.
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
#include <utility>
#include <vector>

#include "test_util.h"

extern char** environ;

namespace hlm_test {

struct Outcome {
  int status = -1;  // the exit status; -1 when the program did not start or did not exit
  std::string out;
  std::string err;
};

// The environment changes of a run: a value, or nullopt to unset.
using EnvironmentChanges = std::map<std::string, std::optional<std::string>>;

class Process {
 public:
#ifdef HLM_HLMHOST
  // The hlmhost of this build.
  Process() : Process(HLM_HLMHOST) {}
#endif
  // `program` is a path, or a name looked up in PATH.
  explicit Process(std::string program) : program_(std::move(program)) {}

  void set(const std::string& name, std::optional<std::string> value) { changes_[name] = value; }
  // The folder the program runs in ("": this process's).
  void run_in(const std::string& folder) { folder_ = folder; }
  // Standard error goes to `path` (as `2>path` would send it), which stays
  // after the run; "" captures it in a file of the helper's own.
  void err_to(const std::string& path) { err_path_ = path; }

  // Runs the program with `args`; `out` and `err` are what it wrote.
  Outcome run(std::vector<std::string> args) const {
    TempDir io;
    const std::string err = err_path_.empty() ? io / "err" : err_path_;
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, (io / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    Outcome outcome;
    outcome.status = spawn_and_wait(std::move(args), files, -1);
    posix_spawn_file_actions_destroy(&files);
    outcome.out = read_file(io / "out");
    outcome.err = read_file(err);
    return outcome;
  }

  // Runs the program with its standard error on a pseudo-terminal
  // (standard output into a file); `err` is everything the terminal
  // received.
  Outcome run_on_terminal(std::vector<std::string> args) const {
    int master = -1;
    int slave = -1;
    Outcome outcome;
    if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
      ADD_FAILURE() << "openpty: " << std::strerror(errno);
      return outcome;
    }
    TempDir io;
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, (io / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_adddup2(&files, slave, 2);
    posix_spawn_file_actions_addclose(&files, master);
    outcome.status = spawn_and_wait(std::move(args), files, slave, master, &outcome.err);
    posix_spawn_file_actions_destroy(&files);
    ::close(master);
    outcome.out = read_file(io / "out");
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
    args.insert(args.begin(), program_);
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::vector<std::string> variables = environment();
    std::vector<char*> envp;
    for (std::string& v : variables) envp.push_back(v.data());
    envp.push_back(nullptr);
    if (!folder_.empty()) posix_spawn_file_actions_addchdir_np(&files, folder_.c_str());
    pid_t pid = 0;
    const int spawned =
        program_.find('/') == std::string::npos
            ? posix_spawnp(&pid, program_.c_str(), &files, nullptr, argv.data(), envp.data())
            : posix_spawn(&pid, program_.c_str(), &files, nullptr, argv.data(), envp.data());
    if (close_after_spawn >= 0) ::close(close_after_spawn);
    if (spawned != 0) {
      ADD_FAILURE() << "cannot start " << program_ << ": " << std::strerror(spawned);
      return -1;
    }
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

  std::string program_;
  EnvironmentChanges changes_;
  std::string folder_;
  std::string err_path_;
};

#ifdef HLM_SOURCE_ROOT
// A run against the source tree's stand-in verifier, its default templates and
// the host's vendor folder, as the examples run; no other host folder; the
// stand-in verifier records its arguments in `log`.
inline void use_source_kit(Process& process, const std::string& log) {
  const std::string root = HLM_SOURCE_ROOT;
  process.set("HALMOR_PRODUCTS", root + "/examples/products");
  process.set("HALMOR_LIBRARY", root + "/examples/library");
  process.set("UGII_VENDOR_DIR", root + "/vendor");
  process.set("UGALLIANCE_DIR", std::nullopt);
  process.set("TORVANE_LOG", log);
}
#endif

}  // namespace hlm_test
