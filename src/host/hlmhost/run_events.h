// What the plug-in showed and logged during a run, read for the exit status
// and the summary: which message windows were errors, and the verifier's
// launch as the plug-in logged it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim.h"

namespace hlm::hlmhost {

// Whether the record is a message window the plug-in said is an error
// (uf_shown.h: by its own rule, whatever its catalogue made the title), or
// the host's own error of a solid meshed in part only.
bool is_error(const sim::UiRecord& record);

struct Launch {
  std::vector<std::string> arguments;  // launcher first
  bool started = false;
};

// The last launch the plug-in logged ("TORVANE started: COMMAND" or
// "TORVANE not started: COMMAND", the command as shell words); nullopt when
// it logged none.
std::optional<Launch> launch_of(const std::vector<sim::UiRecord>& records);

// The words of a command line as a POSIX shell splits them (blanks, single
// and double quotes, backslashes); no expansion.
std::vector<std::string> shell_words(std::string_view line);

}  // namespace hlm::hlmhost
