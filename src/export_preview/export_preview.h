// `hlmhost preview`: SVG pictures of an export and one index.html that
// shows them (docs/preview.md).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "export_check/findings.h"

namespace hlm::preview {

struct PreviewResult {
  std::vector<std::string> written;   // the files written, index.html last
  std::vector<std::string> failures;  // files that could not be written, with the reason
  check::CheckReport read_report;     // what reading the export found ("files" and "models")
};

// Reads the user file and everything it names, and writes one picture per
// tool, one per setup view and index.html into `out_dir` (made when missing).
PreviewResult write_preview(const std::string& user_file, const std::string& out_dir);

// A name made safe for a file name: letters, digits, "-" and "_" kept,
// everything else "_", and at most kMaxFileNamePart characters kept, so that
// a long name still fits a file name (most file systems take 255 bytes; the
// picture's number keeps two names cut alike apart).
inline constexpr std::size_t kMaxFileNamePart = 100;
std::string file_name_part(const std::string& name);

}  // namespace hlm::preview
