// Starting the verifier. The launcher program gets its words as an argument
// vector, without a shell in between, so that no file name the user typed can
// change what runs; it starts in the background and is never waited for.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace hlm {

// Starts argv[0] with the whole vector as its arguments; 0 when it started,
// else an errno value.
using spawn_function = std::function<int(const std::vector<std::string>& argv)>;

// Starts the launcher through the current spawn function and writes the
// equivalent shell command line to the host's session log, after
// "TORVANE started: " or "TORVANE not started: ". A launcher that cannot be
// started gives an error window as well. 0 when it started.
int halmor_run_background(const std::vector<std::string>& argv);

// The real spawn: posix_spawn without a shell, no descriptor above 2
// inherited, default signal handling, and a detached reaper so that the child
// never lingers as a zombie. `pid` receives the child's id when non-null.
int spawn_detached(const std::vector<std::string>& argv, pid_t* pid = nullptr);

// A word as a POSIX shell reads it back unchanged: as it is when it holds only
// plainly safe characters, else in single quotes with ' written as '\''.
std::string shell_quote(std::string_view word);
// The words quoted and joined by single blanks.
std::string shell_command_line(const std::vector<std::string>& argv);

// Test seam: replaces how the launcher is started (an empty function restores
// spawn_detached).
void set_spawn_function(spawn_function spawn);
void reset_launcher();

}  // namespace hlm
