// `hlmhost run`: load the part document, start the plug-in, play the user's
// actions and save the part.
#pragma once

#include <optional>
#include <string>

#include "script.h"

namespace hlm::hlmhost {

struct RunOptions {
  std::string document;
  std::optional<std::string> script;
  std::string plugin;
  bool common_run = false;  // any of the plain flags was given
  sim::CommonRun flags;
};

// Exit codes of a run.
inline constexpr int kRunSucceeded = 0;
inline constexpr int kRunFailed = 1;  // the plug-in or the user's actions failed
inline constexpr int kBadInput = 2;   // the document, script or flags are unusable

// Runs and returns the exit code; problems go to stderr, one line each.
int run(const RunOptions& options);

}  // namespace hlm::hlmhost
