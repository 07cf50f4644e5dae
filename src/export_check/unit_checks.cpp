// Units: the user file's system units are the reference; every other unit
// the export writes must be the same.
#include <string>

#include "export_check/check_steps.h"
#include "readers/length_units.h"

namespace hlm::check {

namespace {

using readers::LengthUnits;
using readers::units_name;

// Holds the system units and where they were written, as file:line, which is quoted in every
// mismatch.
struct Reference {
  LengthUnits units;
  std::string where;  // "bracket.usr:3"
};

void compare(FindingSink& sink, const Reference& ref, LengthUnits units, const std::string& file,
             std::uint64_t line, const std::string& what) {
  // Equal units pass silently, and each mismatch gives one error at the line that wrote the other
  // units.
  if (units == ref.units) return;
  sink.error(file, line,
             what + " " + std::string(units_name(units)) + " differ from the system units " +
                 std::string(units_name(ref.units)) + " (" + ref.where + ")");
}

}  // namespace

void check_units(const ExportRead& read, CheckReport& report) {
  // Without a user file there is no reference, so nothing is checked.
  if (!read.user) return;
  const readers::UserFile& u = *read.user;
  FindingSink sink(report.findings, Group::kUnits);
  const std::string& usr = read.user_file_path;
  // Missing system units give a single error and stop the check, since nothing else can be
  // compared.
  if (!u.system_units) {
    sink.error(usr, 0, "the user file has no SYSTEM_UNITS");
    return;
  }
  const Reference ref{u.system_units->value, usr + ":" + std::to_string(u.system_units->line)};
  if (u.toolpath_units)
    compare(sink, ref, u.toolpath_units->value, usr, u.toolpath_units->line,
            "the toolpath units (TOOL_PATH_UNITS)");
  if (read.tools) {
    for (const readers::ToolEntry& tool : read.tools->tools)
      compare(sink, ref, tool.units, read.tool_library_name, tool.line,
              "the units of tool " + readers::quoted(tool.name));
  }
  for (const ToolpathRead& toolpath : read.toolpaths) {
    const std::string& file = toolpath.entry->file;
    // Only the content kind that a toolpath holds is compared, and only when that content wrote
    // its units.
    if (const auto* cls = std::get_if<readers::ClsFile>(&toolpath.content); cls && cls->units)
      compare(sink, ref, *cls->units, file, cls->units_line, "the toolpath file's units");
    if (const auto* nc = std::get_if<readers::NcProgram>(&toolpath.content); nc && nc->units)
      compare(sink, ref, *nc->units, file, nc->units_line, "the G-code program's units");
  }
  for (const readers::ModelEntry& model : u.models) {
    // Model entries without a file have no units to compare, and a file's units are reported at
    // the user file's line.
    if (model.file)
      compare(sink, ref, model.file->units, usr, model.file->line,
              "the units of the model file " + readers::quoted(model.file->path));
  }
}

}  // namespace hlm::check
