// The check's report for a person: what was read from where, the findings
// by group in the order the check makes them, and the count.
#include <ostream>

#include "common/text_encoding.h"
#include "export_check/export_check.h"

namespace hlm::check {

namespace {

std::string plural(std::size_t n, const std::string& word) {
  return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

}  // namespace

// Every name and text comes from the files checked: each is shown with its
// control characters escaped (terminal_text), so that an ESC, a carriage
// return or a line break in a file cannot rewrite or forge what the user
// reads.
void write_text_report(const CheckReport& report, std::ostream& out) {
  out << "Checked " << terminal_text(report.user_file) << "\n";
  for (const CheckedFile& file : report.files) {
    out << "  " << terminal_text(file.role) << ": " << terminal_text(file.name);
    if (file.resolution == Resolution::kNotFound)
      out << " (not found)";
    else if (file.path != file.name || file.resolution == Resolution::kUserFileDir)
      out << " (read as " << terminal_text(file.path) << ", relative to the "
          << resolution_name(file.resolution) << ")";
    if (file.triangles) out << ", " << plural(*file.triangles, "triangle");
    out << "\n";
  }
  for (Group group : kAllGroups) {
    bool header = false;
    for (const Finding& f : report.findings) {
      if (f.group != group) continue;
      if (!header) out << group_name(group) << ":\n";
      header = true;
      out << "  " << terminal_text(f.location()) << ": " << severity_name(f.severity) << ": "
          << terminal_text(f.text) << "\n";
    }
  }
  const std::size_t errors = report.count(Severity::kError);
  const std::size_t warnings = report.count(Severity::kWarning);
  if (errors == 0 && warnings == 0)
    out << "Clean: no errors, no warnings\n";
  else
    out << plural(errors, "error") << ", " << plural(warnings, "warning") << "\n";
}

}  // namespace hlm::check
