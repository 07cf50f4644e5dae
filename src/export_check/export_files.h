// An export read back: the user file and every file it names (tool library,
// toolpath files, model files), each found by the one rule for relative
// names and read with its reader. The check and the preview both start here.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "export_check/findings.h"
#include "readers/model_file.h"
#include "readers/tool_library_reader.h"
#include "readers/toolpath_file.h"
#include "readers/user_file_reader.h"

namespace hlm::check {

// Where a name the user file writes is read from. The export writes names as
// they were typed in its dialog, relative to the folder the host ran in (for
// the examples "output/bracket.tls"), not to the user file's own folder: a
// relative name is looked up in the current directory first, then in the
// user file's folder.
struct ResolvedPath {
  std::string path;  // "" when not found
  Resolution resolution = Resolution::kNotFound;
};
ResolvedPath resolve_named_file(const std::string& name, const std::string& user_file);

struct ToolpathRead {
  const readers::ToolpathFileEntry* entry = nullptr;
  // Read when the file was found and not empty; problems are findings.
  std::variant<std::monostate, readers::ClsFile, readers::NcProgram> content;
};

struct ModelRead {
  const readers::ModelEntry* entry = nullptr;
  std::optional<readers::ModelFile> content;  // read when found and not empty
};

// Holds pointers into its own user file: moved, never copied.
struct ExportRead {
  ExportRead() = default;
  ExportRead(ExportRead&&) = default;
  ExportRead& operator=(ExportRead&&) = default;
  ExportRead(const ExportRead&) = delete;
  ExportRead& operator=(const ExportRead&) = delete;

  std::string user_file_path;
  std::optional<readers::UserFile> user;  // nullopt when the user file cannot be read
  std::optional<readers::ToolLibrary> tools;
  std::string tool_library_name;  // as the user file names it
  std::vector<ToolpathRead> toolpaths;
  std::vector<ModelRead> models;
};

// Reads the user file at `path` and every file it names. Missing and empty
// files and every reader problem become findings of the report ("files", or
// "models" for model files); `report.files` lists what was read and from
// where. `report.user_file` is set to `path`.
ExportRead read_export(const std::string& path, CheckReport& report);

}  // namespace hlm::check
