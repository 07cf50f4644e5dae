// Tools: what the toolpath files load is in the tool library. Cutter-location
// files name their tools; G-code programs give numbers only, which the
// verifier matches against the user file's tool-change list.
#include <cmath>
#include <map>
#include <string>

#include "export_check/check_steps.h"

namespace hlm::check {

namespace {

using readers::quoted;

// The tool library's tools by name (the first of a repeated name).
std::map<std::string, const readers::ToolEntry*, std::less<>> tools_by_name(const ExportRead& read,
                                                                            FindingSink& sink) {
  // emplace keeps the first tool of a name, so a repeat is reported with the first one's line, and
  // every later lookup resolves to that first tool.
  std::map<std::string, const readers::ToolEntry*, std::less<>> by_name;
  if (!read.tools) return by_name;
  for (const readers::ToolEntry& tool : read.tools->tools) {
    const auto [it, inserted] = by_name.emplace(tool.name, &tool);
    if (!inserted)
      sink.error(read.tool_library_name, tool.line,
                 "TOOLID " + quoted(tool.name) + " is repeated (first at line " +
                     std::to_string(it->second->line) + ")");
  }
  return by_name;
}

void check_cls_tools(const readers::ClsFile& cls, const std::string& file,
                     const std::map<std::string, const readers::ToolEntry*, std::less<>>& library,
                     const std::string& library_name, FindingSink& sink) {
  for (const readers::ClsOperation& op : cls.operations) {
    // An empty tool or the word NONE means the operation loads no tool, so there is nothing to
    // look up.
    if (op.tool.empty() || op.tool == "NONE") continue;
    if (!library.contains(op.tool))
      sink.error(file, op.line,
                 "operation " + quoted(op.name) + " loads tool " + quoted(op.tool) +
                     ", which the tool library " + quoted(library_name) + " has no record of");
  }
}

void check_nc_tools(const readers::NcProgram& nc, const std::string& file,
                    const readers::UserFile& user,
                    const std::map<std::string, const readers::ToolEntry*, std::less<>>& library,
                    const std::string& usr, FindingSink& sink) {
  for (const readers::NcOperation& op : nc.operations) {
    // Operations without a tool change carry no number to check.
    if (!op.tool_change) continue;
    const int number = *op.tool_change;
    // The first tool-change item with this number is used; items without a number never match.
    const readers::ToolChangeItem* item = nullptr;
    if (user.tool_changes) {
      for (const readers::ToolChangeItem& candidate : user.tool_changes->items) {
        if (candidate.tool_number && *candidate.tool_number == number) {
          item = &candidate;
          break;
        }
      }
    }
    // Without a tool-change list in the user file, every T number lands here.
    if (item == nullptr) {
      sink.error(file, op.tool_change_line,
                 "tool T" + std::to_string(number) + " of operation " + quoted(op.name) +
                     " is not in the user file's tool-change list (" + usr + ")");
    } else if (!library.contains(item->cutter_id)) {
      // The number matched an item, but that item's cutter_id is missing from the library; the
      // message points to the item's line in the user file.
      sink.error(file, op.tool_change_line,
                 "tool T" + std::to_string(number) + " is " + quoted(item->cutter_id) + " (" + usr +
                     ":" + std::to_string(item->line) +
                     "), which the tool library has no record of");
    }
  }
}

}  // namespace

void check_tools(const ExportRead& read, CheckReport& report) {
  // Without a user file no tool findings are made at all, not even repeated TOOLIDs.
  if (!read.user) return;
  FindingSink sink(report.findings, Group::kTools);
  // Called before the library check so repeated TOOLIDs are reported; with no library it returns
  // an empty map and reports nothing.
  const auto library = tools_by_name(read, sink);
  // Without a tool library every load would be reported; the files group
  // already says why it is missing.
  if (!read.tools) return;
  const readers::UserFile& user = *read.user;
  const std::string& usr = read.user_file_path;
  // The user file's own tool-change list is checked first, so its findings come before those of
  // the toolpath files.
  if (user.tool_changes) {
    for (const readers::ToolChangeItem& item : user.tool_changes->items) {
      if (!library.contains(item.cutter_id))
        sink.error(usr, item.line,
                   "the tool-change list names tool " + quoted(item.cutter_id) +
                       ", which the tool library has no record of");
    }
  }
  for (const ToolpathRead& toolpath : read.toolpaths) {
    const std::string& file = toolpath.entry->file;
    // One of these two checks runs for cutter-location and G-code content; content that is neither
    // gets no tool check.
    if (const auto* cls = std::get_if<readers::ClsFile>(&toolpath.content))
      check_cls_tools(*cls, file, library, read.tool_library_name, sink);
    if (const auto* nc = std::get_if<readers::NcProgram>(&toolpath.content))
      check_nc_tools(*nc, file, user, library, usr, sink);
  }
}

}  // namespace hlm::check
