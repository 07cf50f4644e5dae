#include "verify/verifier_launch.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <thread>
#include <utility>

#include "session/messages.h"
#include "session/text_catalogue.h"
#include "uf_ui.h"

namespace hlm {

namespace {

// Log lines, not user texts: they read the same whatever the catalogue says,
// so that whoever reads the log can rely on them.
const std::string kStartedLog = "TORVANE started: ";
const std::string kNotStartedLog = "TORVANE not started: ";

spawn_function& current_spawn() {
  static spawn_function spawn;
  return spawn;
}

// Characters that never need quoting for a POSIX shell.
bool is_plain(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return c != '\0' && std::strchr("_-+=./,:@%", c) != nullptr;
}

// Collects the child's exit status so that it never stays behind as a zombie;
// the host may run for days and start the verifier many times.
void reap_in_background(pid_t pid) {
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}

// File actions and attributes of a clean child: only 0, 1 and 2 are
// inherited, the signal mask is empty and every signal has its default action.
struct SpawnSetup {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  int status = 0;

  SpawnSetup() {
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    status = posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    if (status == 0) status = posix_spawnattr_setsigmask(&attributes, &none);
    if (status == 0) status = posix_spawnattr_setsigdefault(&attributes, &all);
    if (status == 0) {
      status =
          posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
  }
  ~SpawnSetup() {
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;
};

void show_launch_failure(const std::string& launcher, int error) {
  std::string text = getNativeText("torvaneLaunchError:Could not start TORVANE:");
  text += " " + launcher + " (" + std::strerror(error) + ")";
  show_error_text(text, UF_UI_MSG_POS_CURSOR);
}

}  // namespace

int spawn_detached(const std::vector<std::string>& argv, pid_t* pid) {
  if (argv.empty() || argv.front().empty()) return ENOENT;
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& word : argv) args.push_back(const_cast<char*>(word.c_str()));
  args.push_back(nullptr);

  SpawnSetup setup;
  if (setup.status != 0) return setup.status;
  pid_t child = 0;
  int status =
      posix_spawn(&child, args[0], &setup.actions, &setup.attributes, args.data(), environ);
  if (status != 0) return status;
  if (pid) *pid = child;
  reap_in_background(child);
  return 0;
}

std::string shell_quote(std::string_view word) {
  bool plain = !word.empty();
  for (char c : word) plain = plain && is_plain(c);
  if (plain) return std::string(word);
  std::string quoted = "'";
  for (char c : word) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  quoted += '\'';
  return quoted;
}

std::string shell_command_line(const std::vector<std::string>& argv) {
  std::string line;
  for (const std::string& word : argv) {
    if (!line.empty()) line += ' ';
    line += shell_quote(word);
  }
  return line;
}

int halmor_run_background(const std::vector<std::string>& argv) {
  const spawn_function& spawn = current_spawn();
  int status = spawn ? spawn(argv) : spawn_detached(argv);
  // The log says what was run and whether it started: a launch that failed
  // never reads as one that did.
  log_line((status == 0 ? kStartedLog : kNotStartedLog) + shell_command_line(argv));
  if (status != 0) show_launch_failure(argv.empty() ? std::string() : argv.front(), status);
  return status;
}

void set_spawn_function(spawn_function spawn) { current_spawn() = std::move(spawn); }

void reset_launcher() { current_spawn() = nullptr; }

}  // namespace hlm
