// The export check: reads a user file and everything it names and reports,
// grouped, what would make the verifier's run go wrong (docs/check.md).
#pragma once

#include <ostream>
#include <string>

#include "export_check/findings.h"

namespace hlm::check {

// Reads the user file at `path` and every file it names, and checks them.
CheckReport check_export(const std::string& path);

// The report as text: the files read, then the findings by group, each
// "  error: file:line: text", and a closing count.
void write_text_report(const CheckReport& report, std::ostream& out);

// The report as one JSON object {"format": "hlmhost check", "version": 1, ...}.
void write_json_report(const CheckReport& report, std::ostream& out);

}  // namespace hlm::check
