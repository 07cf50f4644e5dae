// The toolpath file list: every file of the main dialog's list with the
// coordinate system its toolpath is given in.
#include <string>
#include <utility>
#include <vector>

#include "common/paths_and_files.h"
#include "model/model_file_options.h"
#include "session/attribute_titles.h"
#include "session/coordinate_systems.h"
#include "session/part_attributes.h"
#include "toolpath/process_options.h"
#include "user_file/user_file_run.h"
#include "user_file/user_file_sections.h"

namespace hlm {

namespace {

constexpr const char* kCurrent = "Current";
constexpr const char* kSource = "makeusrfile";

// The part attribute named after the toolpath file: the MCS name recorded
// when the file was generated; "" when there is none. The read is judged by
// its result alone, without a warning.
std::string recorded_orientation(tag_t part, const std::string& toolpath) {
  const PartRef unreported{part, kSource, false};
  return read_string_attribute(unreported, titles::toolpath_orientation(toolpath)).value_or("");
}

}  // namespace

// Only G-code in absolute coordinates is tied to a named MCS; everything
// else is placed where the toolpath says.
std::vector<ToolpathEntry> gather_toolpaths(const UsrRun& run, tag_t part,
                                            const std::vector<std::string>& files) {
  const bool named = run.gcode() && run.output_coordinate == kAbsoluteCoordinates;
  std::vector<ToolpathEntry> entries;
  entries.reserve(files.size());
  for (const std::string& file : files) {
    std::string orientation = kCurrent;
    if (named) {
      if (std::string recorded = recorded_orientation(part, file); !recorded.empty()) {
        orientation = std::move(recorded);
      } else if (auto name = get_mcs_name(run.mcs); name && !name->empty()) {
        orientation = *name;
      }
    }
    entries.push_back({file, std::move(orientation)});
  }
  return entries;
}

// Writes the list frame and one block per toolpath file.
void write_toolpath_section(UsrText& out, const UsrRun& run) {
  out.put("TOOL_PATH_FILE_LIST\t\tTPFLLST\t\tBEGIN_TOOL_PATH_FILE_LIST \n");
  for (const ToolpathEntry& toolpath : run.toolpaths) {
    out.put("\t\t\t\t\t\t  BEGIN_TOOL_PATH_FILE\n");
    out.put("\t\t\t\t\t\t    FILE\t\t= %s\n", {toolpath.file});
    out.put("\t\t\t\t\t\t    ORIENT\t\t= %s\n", {toolpath.orientation});
    out.put("\t\t\t\t\t\t    TOOLID\t\t= none\n");
    out.put("\t\t\t\t\t\t    TOOLFILTERFLAG\t= 0\n");
    out.put("\t\t\t\t\t\t    TOOLPATHUSEFLAG\t= 1\n");
    out.put("\t\t\t\t\t\t  END_TOOL_PATH_FILE\n");
  }
  out.put("\t\t\t\t\t\tEND_TOOL_PATH_FILE_LIST\n");
}

}  // namespace hlm
