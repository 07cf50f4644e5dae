// What the export check reports: findings placed at a file and line, each an
// error or a warning in one of the check's groups, and the exit status the
// command gives for them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hlm::check {

enum class Severity { kError, kWarning };

// The groups of the report, in the order it lists them.
enum class Group {
  kFiles,
  kUnits,
  kTools,
  kToolShapes,
  kModels,
  kCoordinateSystems,
  kToolpaths,
};

inline constexpr Group kAllGroups[] = {Group::kFiles,    Group::kUnits,
                                       Group::kTools,    Group::kToolShapes,
                                       Group::kModels,   Group::kCoordinateSystems,
                                       Group::kToolpaths};

// "files", "units", "tools", "tool shapes", "models", "coordinate systems",
// "toolpaths".
std::string_view group_name(Group group);
// "error" or "warning".
std::string_view severity_name(Severity severity);

struct Finding {
  Severity severity = Severity::kError;
  Group group = Group::kFiles;
  std::string file;        // as the user file names it (the user file itself by its path)
  std::uint64_t line = 0;  // 1-based; 0 when the finding has no line
  std::optional<std::uint64_t> byte;  // offset in a binary file
  std::string text;

  // "file:line: text", "file: byte N: text" or "file: text".
  std::string location() const;
};

// How a file the user file names was found.
enum class Resolution {
  kAbsolute,     // the name is an absolute path
  kCurrentDir,   // relative to the current directory
  kUserFileDir,  // relative to the user file's folder
  kNotFound,     // neither
};

// "absolute", "current directory", "user file's folder", "not found".
std::string_view resolution_name(Resolution resolution);

// One file the check read (or tried to): its name as written, the path it
// was read from and what it holds.
struct CheckedFile {
  std::string role;  // "user file", "tool library", "toolpath", "stock model", ...
  std::string name;  // as written in the user file
  std::string path;  // the path read ("" when not found)
  Resolution resolution = Resolution::kNotFound;
  std::optional<std::uint64_t> triangles;  // model files: the triangles read
};

struct CheckReport {
  std::string user_file;
  std::vector<CheckedFile> files;
  std::vector<Finding> findings;

  std::size_t count(Severity severity) const;
};

// Exit statuses of `hlmhost check` (documented in docs/check.md).
inline constexpr int kCheckClean = 0;
inline constexpr int kCheckWarnings = 3;  // warnings, no errors
inline constexpr int kCheckErrors = 4;    // one error or more

// The exit status the report calls for.
int check_exit_status(const CheckReport& report);

// Collects findings of one group.
class FindingSink {
 public:
  FindingSink(std::vector<Finding>& to, Group group) : to_(to), group_(group) {}

  void error(const std::string& file, std::uint64_t line, std::string text) {
    add(Severity::kError, file, line, std::move(text));
  }
  void warning(const std::string& file, std::uint64_t line, std::string text) {
    add(Severity::kWarning, file, line, std::move(text));
  }
  void add(Severity severity, const std::string& file, std::uint64_t line, std::string text);
  // A finding at a byte offset of a binary file.
  void add_at_byte(Severity severity, const std::string& file, std::uint64_t byte,
                   std::string text);

 private:
  std::vector<Finding>& to_;
  Group group_;
};

// A number as a finding shows it: up to six decimals, trailing zeros dropped.
std::string number_text(double value);

}  // namespace hlm::check
