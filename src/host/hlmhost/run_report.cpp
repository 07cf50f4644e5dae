/*
 * Turns a RunReport into its two forms. summary_text joins one line per section for people, and
 * report_json builds an ordered JSON object whose members keep the order they are set in. outcome
 * gives both forms the same word for an exit status. setting_changes computes the settings part of
 * the report from the part's attribute maps before and after the run.
 */
#include "run_report.h"

#include <nlohmann/json.hpp>

#include <cstdlib>

#include "exit_status.h"
#include "printable.h"

namespace hlm::hlmhost {
namespace {

using Json = nlohmann::ordered_json;
using sim::printable;

const char* outcome(int exit_status) {
  switch (exit_status) {
    case kRunSucceeded:
      return "succeeded";
    case kRunFailed:
      return "failed";
    case kBadInput:
      return "bad input";
    // Every status other than the three named ones, such as kPluginShowedError, is reported as
    // "plug-in error".
    default:
      return "plug-in error";
  }
}

std::string file_line(const WrittenFile& file) {
  // For example "  wrote out/a.cls (toolpath, APT, 1200 bytes, 40 records)"; the format and the
  // count appear only when the file has them.
  std::string line = "  wrote " + printable(file.path) + " (" + file.kind;
  if (!file.format.empty()) line += ", " + file.format;
  line += ", " + std::to_string(file.bytes) + " bytes";
  if (file.count_name) line += ", " + std::to_string(file.count) + " " + *file.count_name;
  line += ")";
  if (file.changed_after_write) line += "; CHANGED by another process after this run wrote it";
  return line + "\n";
}

std::string settings_line(const std::vector<SettingChange>& settings, bool saved) {
  // Whether the part was saved picks the label. An empty list still prints the label, followed by
  // "none changed".
  const std::string label = saved ? "  settings saved:" : "  settings changed (not saved):";
  if (settings.empty()) return label + " none changed\n";
  std::string line = label;
  for (const SettingChange& change : settings) {
    // A removed setting has no after value, so it shows as "title (removed)" instead of
    // "title=value".
    line += " " + printable(change.title) +
            (change.after ? "=" + printable(*change.after) : std::string(" (removed)"));
  }
  return line + "\n";
}

std::string launch_line(const std::optional<Launch>& launch) {
  // No launch line was logged, which is not the same as a launch that failed (NOT started).
  if (!launch) return "  verifier: not launched\n";
  std::string line = launch->started ? "  verifier: started:" : "  verifier: NOT started:";
  for (const std::string& word : launch->arguments) line += " " + printable(word);
  line += "\n";
  // The plug-in keeps the launch as designed (its template is then named
  // from the root folder); the summary says why that name looks as it does.
  const char* library = std::getenv("HALMOR_LIBRARY");
  if (library == nullptr || *library == '\0') {
    line +=
        "  note: HALMOR_LIBRARY is not set, so the verifier's library files are looked for in /\n";
  }
  return line;
}

// Without a value, JSON null.
Json optional_text(const std::optional<std::string>& text) { return text ? Json(*text) : Json(); }

// Texts that are not UTF-8 (a path in another encoding) are kept readable
// rather than refused: each such byte becomes U+FFFD.
std::string dump(const Json& json) {
  // Indent of two; ensure_ascii is off, so UTF-8 text is written as it is, and invalid bytes are
  // replaced instead of making dump throw.
  return json.dump(2, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

// Two passes over the maps. Both maps are std::map, so each pass runs in title order, and removals
// are listed after all additions and changes. Example: before {a=1, b=2}, after {a=3, c=4} gives a
// 1→3, c new, b removed.
std::vector<SettingChange> setting_changes(const std::map<std::string, std::string>& before,
                                           const std::map<std::string, std::string>& after) {
  std::vector<SettingChange> changes;
  for (const auto& [title, value] : after) {
    auto it = before.find(title);
    if (it == before.end()) {
      changes.push_back({title, std::nullopt, value});
    } else if (it->second != value) {
      changes.push_back({title, it->second, value});
    }
  }
  for (const auto& [title, value] : before) {
    if (!after.contains(title)) changes.push_back({title, value, std::nullopt});
  }
  return changes;
}

std::string summary_text(const RunReport& report) {
  std::size_t errors = 0;
  // This counts every message marked as an error, including the partial-meshing ones that the run
  // reports separately.
  for (const ShownMessage& message : report.messages) errors += message.error ? 1 : 0;
  std::string text = "hlmhost: run of " + printable(report.document) + ": " +
                     outcome(report.exit_status) + " (exit status " +
                     std::to_string(report.exit_status) + ")\n";
  for (const WrittenFile& file : report.files) text += file_line(file);
  // A run that wrote nothing still gets a line, so every summary has the same sections.
  if (report.files.empty()) text += "  wrote no files\n";
  text += settings_line(report.settings, report.saved_to.has_value());
  text += "  messages shown: " + std::to_string(report.messages.size()) +
          ", of them errors: " + std::to_string(errors) + "\n";
  text += launch_line(report.launch);
  text += report.saved_to ? "  part saved: " + printable(*report.saved_to) + "\n"
                          : std::string("  part not saved\n");
  return text;
}

std::string report_json(const RunReport& report) {
  // The ordered_json alias keeps members in the order they are assigned, so "format" and "version"
  // always come first.
  Json json = Json::object();
  json["format"] = "hlmhost run";
  json["version"] = kReportVersion;
  json["document"] = report.document;
  json["exit_status"] = report.exit_status;
  json["outcome"] = outcome(report.exit_status);
  json["problem"] = optional_text(report.problem);
  json["saved_to"] = optional_text(report.saved_to);
  Json files = Json::array();
  for (const WrittenFile& file : report.files) {
    Json entry = {{"path", file.path}, {"kind", file.kind}};
    // An empty format becomes null while the key stays. The count key is named by count_name and
    // appears only when it is set, and changed_after_write appears only when it is true.
    entry["format"] = file.format.empty() ? Json() : Json(file.format);
    entry["bytes"] = file.bytes;
    if (file.count_name) entry[*file.count_name] = file.count;
    if (file.changed_after_write) entry["changed_after_write"] = true;
    files.push_back(std::move(entry));
  }
  json["files"] = std::move(files);
  Json settings = Json::array();
  for (const SettingChange& change : report.settings) {
    settings.push_back({{"title", change.title},
                        {"before", optional_text(change.before)},
                        {"after", optional_text(change.after)}});
  }
  json["settings"] = std::move(settings);
  Json messages = Json::array();
  for (const ShownMessage& message : report.messages) {
    messages.push_back({{"kind", message.record.kind},
                        {"title", message.record.title},
                        {"text", message.record.text},
                        {"error", message.error}});
  }
  json["messages"] = std::move(messages);
  json["action_failures"] = report.action_failures;
  if (report.launch) {
    json["verifier"] = {{"started", report.launch->started},
                        {"arguments", report.launch->arguments}};
  } else {
    // Null here, unlike the summary's "not launched" line, keeps the verifier member present in
    // every object.
    json["verifier"] = nullptr;
  }
  // The trailing line feed ends the object's output, whether it goes to a file or to standard
  // output.
  return dump(json) + "\n";
}

}  // namespace hlm::hlmhost
