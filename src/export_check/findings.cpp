/*
 * Provides the display names for groups, severities and resolutions, formats finding locations and
 * numbers, and turns a report's counts into the command's exit status. FindingSink appends to the
 * report's shared findings vector, stamping every finding with the group it was made for. This
 * lets each check step write only its own group.
 */
#include "export_check/findings.h"

#include <algorithm>
#include <cmath>

#include "common/number_text.h"

namespace hlm::check {

std::string_view group_name(Group group) {
  switch (group) {
    case Group::kFiles:
      return "files";
    case Group::kUnits:
      return "units";
    case Group::kTools:
      return "tools";
    case Group::kToolShapes:
      return "tool shapes";
    case Group::kModels:
      return "models";
    case Group::kCoordinateSystems:
      return "coordinate systems";
    case Group::kToolpaths:
      return "toolpaths";
  }
  // This is reached only by a value outside the enum's enumerators, which is shown as "files".
  return "files";
}

std::string_view severity_name(Severity severity) {
  return severity == Severity::kError ? "error" : "warning";
}

std::string_view resolution_name(Resolution resolution) {
  switch (resolution) {
    case Resolution::kAbsolute:
      return "absolute";
    case Resolution::kCurrentDir:
      return "current directory";
    case Resolution::kUserFileDir:
      return "user file's folder";
    case Resolution::kNotFound:
      return "not found";
  }
  return "not found";
}

std::string Finding::location() const {
  if (byte) return file + ": byte " + std::to_string(*byte);
  if (line > 0) return file + ":" + std::to_string(line);
  return file;
}

std::size_t CheckReport::count(Severity severity) const {
  return static_cast<std::size_t>(std::count_if(
      findings.begin(), findings.end(), [&](const Finding& f) { return f.severity == severity; }));
}

int check_exit_status(const CheckReport& report) {
  // Errors outrank warnings, so a report with both gives kCheckErrors.
  if (report.count(Severity::kError) > 0) return kCheckErrors;
  if (report.count(Severity::kWarning) > 0) return kCheckWarnings;
  return kCheckClean;
}

void FindingSink::add(Severity severity, const std::string& file, std::uint64_t line,
                      std::string text) {
  to_.push_back({severity, group_, file, line, std::nullopt, std::move(text)});
}

void FindingSink::add_at_byte(Severity severity, const std::string& file, std::uint64_t byte,
                              std::string text) {
  to_.push_back({severity, group_, file, 0, byte, std::move(text)});
}

std::string number_text(double value) {
  // Infinities and NaN are named, not formatted with six decimals.
  if (!std::isfinite(value)) return std::isnan(value) ? "nan" : (value > 0 ? "inf" : "-inf");
  std::string out = fixed6(value);
  while (out.back() == '0') out.pop_back();
  if (out.back() == '.') out.pop_back();
  // A small negative value such as -0.0000001 formats as -0.000000, which is trimmed to "-0" and
  // shown as "0".
  return out == "-0" ? "0" : out;
}

}  // namespace hlm::check
