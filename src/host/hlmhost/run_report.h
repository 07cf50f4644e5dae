// What a run did, for people (a short summary on standard error) and for
// batch jobs (one JSON object, docs/hlmhost-json.md).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "run_events.h"
#include "sim.h"
#include "written_files.h"

namespace hlm::hlmhost {

// The version of the JSON summary's layout; raised when a member changes
// its meaning or goes away (new members may appear without it).
inline constexpr int kReportVersion = 1;

struct SettingChange {
  std::string title;
  std::optional<std::string> before;  // nullopt: new
  std::optional<std::string> after;   // nullopt: removed
};

struct ShownMessage {
  sim::UiRecord record;
  bool error = false;
};

struct RunReport {
  std::string document;
  int exit_status = 0;
  std::optional<std::string> problem;   // why the run did not succeed, one line
  std::optional<std::string> saved_to;  // where the part was saved; nullopt: not saved
  std::vector<WrittenFile> files;
  std::vector<SettingChange> settings;
  std::vector<ShownMessage> messages;
  std::vector<std::string> action_failures;
  std::optional<Launch> launch;
};

// The settings whose value the run changed, added or removed, by title.
std::vector<SettingChange> setting_changes(const std::map<std::string, std::string>& before,
                                           const std::map<std::string, std::string>& after);

// The summary: lines starting with "hlmhost: " or two blanks, each ending
// with a line feed; names with control characters are shown escaped.
std::string summary_text(const RunReport& report);

// The JSON object, with a line feed after it.
std::string report_json(const RunReport& report);

}  // namespace hlm::hlmhost
