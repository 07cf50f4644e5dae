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

// The title of the plug-in's error windows: the text catalogue's text for the
// tag "error" (ugRes.local in the vendor directory of UGII_VENDOR_DIR or
// UGALLIANCE_DIR), else the built-in "Error!!!".
std::string error_title();

// Whether the record is a message window of the plug-in's error kind.
bool is_error(const sim::UiRecord& record, const std::string& error_title);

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
