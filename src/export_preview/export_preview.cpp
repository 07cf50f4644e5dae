/*
 * Writes a preview by reading the export once, making the output directory, writing one SVG per
 * tool and one per setup view, and writing an index.html last. The index links only the pictures
 * that were actually written. Each file goes through an atomic write, and a failed file is
 * recorded while the rest go on. A directory that cannot be made ends the run before any file is
 * written. Problems met reading the export stay in the result and are counted on the index page.
 */
#include "export_preview/export_preview.h"

#include <filesystem>
#include <system_error>

#include "common/atomic_file.h"
#include "export_check/export_files.h"
#include "export_preview/preview_index.h"
#include "export_preview/setup_picture.h"
#include "export_preview/setup_views.h"
#include "export_preview/tool_picture.h"

namespace hlm::preview {

namespace {

// True when the file was written; the index links only such pictures.
bool write_file(const std::string& dir, const std::string& name, const std::string& text,
                PreviewResult& result) {
  const std::string path = dir + "/" + name;
  AtomicFile file(path, "preview file");
  file.write(text);
  // Only a committed file counts as written; otherwise the path and the writer's error go to
  // failures.
  if (file.commit()) {
    result.written.push_back(path);
    return true;
  }
  result.failures.push_back(path + ": " + file.error());
  return false;
}

std::string units_of(const check::ExportRead& read) {
  // Without a user file or system units, the captions say mm.
  if (read.user && read.user->system_units)
    return read.user->system_units->value == readers::LengthUnits::kInch ? "inch" : "mm";
  return "mm";
}

}  // namespace

std::string file_name_part(const std::string& name) {
  std::string out;
  // The name is cut to kMaxFileNamePart bytes before mapping, and every byte outside the kept set
  // becomes '_', each byte of a multi-byte character included. For example, "Ball end 6mm" gives
  // "Ball_end_6mm", and an empty name gives "_".
  for (const char c : name.substr(0, kMaxFileNamePart)) {
    const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '-' || c == '_';
    out += keep ? c : '_';
  }
  return out.empty() ? "_" : out;
}

PreviewResult write_preview(const std::string& user_file, const std::string& out_dir) {
  PreviewResult result;
  const check::ExportRead read = check::read_export(user_file, result.read_report);
  std::error_code error;
  std::filesystem::create_directories(out_dir, error);
  if (error) {
    result.failures.push_back(out_dir + ": " + error.message());
    return result;
  }
  IndexContent index;
  index.user_file = user_file;
  if (read.tools) {
    int number = 0;
    for (const readers::ToolEntry& tool : read.tools->tools) {
      // Numbered, so that two names made alike stay two files.
      const std::string name =
          "tool_" + std::to_string(++number) + "_" + file_name_part(tool.name) + ".svg";
      if (write_file(out_dir, name, tool_picture_svg(tool, {}), result)) {
        index.tools.push_back({name, tool.name});
      }
    }
  }
  // Setups count from 1 on their own, apart from the tools.
  int number = 0;
  for (const SetupView& view : setup_views(read)) {
    const std::string name =
        "setup_" + std::to_string(++number) + "_" + file_name_part(view.name) + ".svg";
    if (write_file(out_dir, name, setup_picture_svg(view, units_of(read)), result)) {
      index.setups.push_back({name, view.name});
    }
  }
  index.read_findings = result.read_report.findings.size();
  write_file(out_dir, "index.html", index_html(index), result);
  return result;
}

}  // namespace hlm::preview
