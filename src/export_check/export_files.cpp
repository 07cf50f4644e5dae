/*
 * Reads an export back: first the user file, then the tool library, toolpath files and model files
 * it names, each located by resolve_named_file. named_file_bytes is the shared path for every
 * named file. It resolves the name, records a CheckedFile in report.files, and turns a missing,
 * unreadable or empty file into a "files" finding. add_problems turns reader problems into
 * findings: model-file problems go to the "models" group, all others to "files". ToolpathRead and
 * ModelRead hold pointers to entries of read.user, so they are built only after the parsed user
 * file is stored there.
 */
#include "export_check/export_files.h"

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "common/output_target.h"
#include "common/paths_and_files.h"

namespace hlm::check {

namespace {

bool is_regular_file(const std::string& path) {
  struct stat info {};
  // A folder, FIFO or device fails this test, so resolution treats it as not found, and
  // what_is_there explains it afterwards.
  return halmor_stat(path, &info) == 0 && S_ISREG(info.st_mode);
}

// The file's bytes; nullopt when it cannot be opened.
std::optional<std::string> file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes(std::istreambuf_iterator<char>(in), {});
  // bad() reports an I/O error during the read. Reaching the end of the file does not set it, so a
  // complete read is returned.
  if (in.bad()) return std::nullopt;
  return bytes;
}

template <class T>
void add_problems(FindingSink& sink, const readers::ReadResult<T>& result) {
  for (const readers::Problem& p : result.problems) {
    // Problems in binary files carry a byte offset instead of a line.
    if (p.byte)
      sink.add_at_byte(Severity::kError, p.file, *p.byte, p.text);
    else
      sink.error(p.file, p.line, p.text);
  }
}

std::string model_role(readers::ModelRole role) {
  return std::string(readers::model_role_name(role)) + " model";
}

// What stands at the places a named file is looked for when it is no
// regular file (a FIFO, a folder, a device): "it is a FIFO, not a regular
// file"; nullopt when nothing is there.
std::optional<std::string> what_is_there(const std::string& name, const std::string& user_file) {
  std::vector<std::string> places{name};
  // These are the same places resolve_named_file tries: the name as given, then, for a relative
  // name, beside the user file. When the user file path has no folder part, only the first place
  // is tried.
  if (!name.empty() && name.front() != '/' && !getdir(user_file, SEPARATOR).empty())
    places.push_back(makepath(getdir(user_file, SEPARATOR), name, SEPARATOR));
  for (const std::string& place : places) {
    struct stat info {};
    if (!name.empty() && halmor_stat(place, &info) == 0 && !S_ISREG(info.st_mode))
      return readers::quoted(place) + ": " + not_regular_file_text(info.st_mode);
  }
  return std::nullopt;
}

// Finds, lists and reads one named file: its bytes when it was found and is
// not empty, else nullopt with the finding made (at the user file's line
// `line` that names it).
std::optional<std::string> named_file_bytes(const std::string& role, const std::string& name,
                                            std::uint64_t line, CheckReport& report,
                                            FindingSink& sink) {
  const ResolvedPath resolved = resolve_named_file(name, report.user_file);
  // The file is listed before any test, so report.files names it even when it is not found.
  // read_model relies on this being the last entry when it sets the triangle count.
  report.files.push_back({role, name, resolved.path, resolved.resolution, std::nullopt});
  if (resolved.resolution == Resolution::kNotFound) {
    if (const std::optional<std::string> there = what_is_there(name, report.user_file)) {
      sink.error(report.user_file, line,
                 "the " + role + " " + readers::quoted(name) + " is no file to read: " + *there);
    } else {
      sink.error(report.user_file, line,
                 "the " + role + " " + readers::quoted(name) +
                     " is not found (looked in the current directory and in the user file's "
                     "folder)");
    }
    return std::nullopt;
  }
  std::optional<std::string> bytes = file_bytes(resolved.path);
  // An unreadable file gets its finding here and falls through, returning the nullopt it holds.
  if (!bytes) {
    sink.error(report.user_file, line,
               "the " + role + " " + readers::quoted(resolved.path) + " cannot be read");
  } else if (bytes->empty()) {
    sink.error(report.user_file, line,
               "the " + role + " " + readers::quoted(resolved.path) + " is empty");
    return std::nullopt;
  }
  return bytes;
}

void read_toolpath(ExportRead& read, const readers::ToolpathFileEntry& entry, CheckReport& report,
                   FindingSink& files) {
  // A ToolpathRead is pushed even when the file could not be read, leaving content as monostate.
  // read.toolpaths therefore holds one element per toolpath entry, in the user file's order.
  ToolpathRead toolpath{&entry, {}};
  const auto bytes = named_file_bytes("toolpath file", entry.file, entry.file_line, report, files);
  if (bytes) {
    // The bytes tell the kind: the G-code program starts with "%".
    if (bytes->front() == '%') {
      auto result = readers::read_nc_program(*bytes, entry.file);
      add_problems(files, result);
      toolpath.content = std::move(result.value);
    } else {
      auto result = readers::read_cls_file(*bytes, entry.file);
      add_problems(files, result);
      toolpath.content = std::move(result.value);
    }
  }
  read.toolpaths.push_back(std::move(toolpath));
}

void read_model(ExportRead& read, const readers::ModelEntry& entry, CheckReport& report,
                FindingSink& files, FindingSink& models) {
  ModelRead model{&entry, std::nullopt};
  const std::string role = model_role(entry.role);
  // entry.file is present, because read_export calls read_model only for entries that have one.
  const auto bytes = named_file_bytes(role, entry.file->path, entry.file->line, report, files);
  if (bytes) {
    auto result = readers::read_model_file(*bytes, entry.file->path);
    add_problems(models, result);
    // The triangle count is recorded even when the model reported problems; only its content
    // depends on ok().
    report.files.back().triangles = result.value.triangles.size();
    // A model that does not parse is not judged further: its problems say why.
    if (result.ok()) model.content = std::move(result.value);
  }
  read.models.push_back(std::move(model));
}

}  // namespace

ResolvedPath resolve_named_file(const std::string& name, const std::string& user_file) {
  if (name.empty()) return {};
  if (name.front() == '/')
    return {name, is_regular_file(name) ? Resolution::kAbsolute : Resolution::kNotFound};
  if (is_regular_file(name)) return {name, Resolution::kCurrentDir};
  const std::string beside = makepath(getdir(user_file, SEPARATOR), name, SEPARATOR);
  // If the user file path has no folder part, there is no second place to look, and the name is
  // not found.
  if (!getdir(user_file, SEPARATOR).empty() && is_regular_file(beside))
    return {beside, Resolution::kUserFileDir};
  return {};
}

ExportRead read_export(const std::string& path, CheckReport& report) {
  ExportRead read;
  read.user_file_path = path;
  report.user_file = path;
  FindingSink files(report.findings, Group::kFiles);
  FindingSink models(report.findings, Group::kModels);

  report.files.push_back({"user file", path, path,
                          is_regular_file(path) ? (path.front() == '/' ? Resolution::kAbsolute
                                                                       : Resolution::kCurrentDir)
                                                : Resolution::kNotFound,
                          std::nullopt});
  const std::optional<std::string> bytes = file_bytes(path);
  // A path that yields bytes but is no regular file is also reported as unreadable.
  if (!bytes || !is_regular_file(path)) {
    files.error(path, 0, "the user file cannot be read");
    return read;
  }
  if (bytes->empty()) {
    files.error(path, 0, "the user file is empty");
    return read;
  }
  // Reading goes on after user-file problems, with whatever value the reader produced.
  auto user = readers::read_user_file(*bytes, path);
  add_problems(files, user);
  read.user = std::move(user.value);
  // Later reads store pointers into u's model and toolpath vectors, so u must not change from here
  // on.
  const readers::UserFile& u = *read.user;

  // A tool library named with an empty value counts as naming none.
  if (u.tool_library && !u.tool_library->value.empty()) {
    read.tool_library_name = u.tool_library->value;
    const auto tls = named_file_bytes("tool library", u.tool_library->value, u.tool_library->line,
                                      report, files);
    if (tls) {
      auto tools = readers::read_tool_library(*tls, u.tool_library->value);
      add_problems(files, tools);
      read.tools = std::move(tools.value);
    }
  } else {
    files.error(path, 0, "the user file names no tool library");
  }
  for (const readers::ToolpathFileEntry& entry : u.toolpaths)
    read_toolpath(read, entry, report, files);
  for (const readers::ModelEntry& entry : u.models) {
    // A model entry without a file gets no ModelRead. model_bounds finds the reads it needs by
    // entry pointer and falls back to the entry's box.
    if (entry.file) read_model(read, entry, report, files, models);
  }
  return read;
}

}  // namespace hlm::check
