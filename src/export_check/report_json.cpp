// The check's report for programs: one JSON object whose "format" and
// "version" name its layout (docs/check.md).
#include <ostream>
#include <string_view>

#include "common/text_encoding.h"
#include "export_check/export_check.h"

namespace hlm::check {

namespace {

// Written as the report's "version"; together with "format" it names the layout a reader must
// expect.
constexpr int kSchemaVersion = 1;

// A JSON string: quotes, backslashes and control characters escaped, bytes
// that are no UTF-8 replaced by U+FFFD (docs/hlmhost-json.md).
std::string json_string(std::string_view raw) {
  static constexpr char kHex[] = "0123456789abcdef";
  const std::string text = valid_utf8(raw);
  std::string out = "\"";
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (u < 0x20) {
      out += "\\u00";
      out += kHex[u >> 4];
      out += kHex[u & 15];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// Maps the value from check_exit_status back to a word; any status that is neither kCheckErrors
// nor kCheckWarnings reads as clean.
std::string_view status_name(int exit_status) {
  if (exit_status == kCheckErrors) return "errors";
  if (exit_status == kCheckWarnings) return "warnings";
  return "clean";
}

}  // namespace

void write_json_report(const CheckReport& report, std::ostream& out) {
  const int exit_status = check_exit_status(report);
  out << "{\n  \"format\": \"hlmhost check\",\n  \"version\": " << kSchemaVersion << ",\n";
  out << "  \"user_file\": " << json_string(report.user_file) << ",\n";
  out << "  \"status\": " << json_string(status_name(exit_status)) << ",\n";
  out << "  \"exit_status\": " << exit_status << ",\n";
  out << "  \"counts\": {\"errors\": " << report.count(Severity::kError)
      << ", \"warnings\": " << report.count(Severity::kWarning) << "},\n";
  out << "  \"files\": [";
  // Items after the first are preceded by a comma, so the array needs no trailing separator; an
  // empty list closes as [] on the same line.
  for (std::size_t i = 0; i < report.files.size(); ++i) {
    const CheckedFile& f = report.files[i];
    out << (i == 0 ? "\n" : ",\n") << "    {\"role\": " << json_string(f.role)
        << ", \"name\": " << json_string(f.name) << ", \"path\": " << json_string(f.path)
        << ", \"found_in\": " << json_string(resolution_name(f.resolution));
    // The triangles key appears only when a count is known, so readers must treat it as optional.
    if (f.triangles) out << ", \"triangles\": " << *f.triangles;
    out << "}";
  }
  out << (report.files.empty() ? "],\n" : "\n  ],\n");
  out << "  \"findings\": [";
  for (std::size_t i = 0; i < report.findings.size(); ++i) {
    const Finding& f = report.findings[i];
    out << (i == 0 ? "\n" : ",\n") << "    {\"group\": " << json_string(group_name(f.group))
        << ", \"severity\": " << json_string(severity_name(f.severity))
        << ", \"file\": " << json_string(f.file) << ", \"line\": ";
    // A finding whose line is not above 0 gets null here instead of a number.
    if (f.line > 0)
      out << f.line;
    else
      out << "null";
    // Like triangles above, byte is left out entirely when unset.
    if (f.byte) out << ", \"byte\": " << *f.byte;
    out << ", \"message\": " << json_string(f.text) << "}";
  }
  out << (report.findings.empty() ? "]\n" : "\n  ]\n") << "}\n";
}

}  // namespace hlm::check
