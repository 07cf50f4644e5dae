// `hlmhost run`: load the part document, start the plug-in, play the user's
// actions, save the part, and say what the run did.
#pragma once

#include <optional>
#include <string>

#include "exit_status.h"
#include "flag_script.h"

namespace hlm::hlmhost {

struct RunOptions {
  std::string document;
  std::optional<std::string> script;
  std::string plugin;
  bool common_run = false;  // any of the plain flags was given
  CommonRun flags;
  bool create_output_dir = false;      // --create-output-dir
  bool save = true;                    // --no-save clears it
  std::optional<std::string> save_as;  // --save-as
  std::optional<std::string> json;     // --json FILE, "-" for standard output
  bool quiet = false;                  // --quiet
  bool progress = false;               // --progress: even when stderr is no terminal
};

// Runs and returns the exit status; problems go to stderr, one line each,
// starting with "hlmhost: ".
int run(const RunOptions& options);

// A run refused before it started (a command line it cannot use): says
// `problem`, writes the --json summary (outcome "bad input") and returns
// the exit status for bad input.
int refuse_run(const RunOptions& options, const std::string& problem);

// Prints "hlmhost: TEXT" (control characters escaped) to stderr.
void complain(const std::string& text);

}  // namespace hlm::hlmhost
