// The toolpath source type, how the verifier recognises tool changes, and
// the list of tools it matches G-code tool numbers against.
#include "common/string_utils.h"
#include "user_file/user_file_run.h"
#include "user_file/user_file_sections.h"

namespace hlm {

namespace {

constexpr int kToolNumberDecimals = 1;

void write_source_type(UsrText& out, const UsrRun& run) {
  if (!run.gcode()) {
    out.put("TOOLPATH_SOURCE_TYPE\t\tTPSRCT\t\tUNIGRAPHICS_APT\n");
    out.put("TOOL_CHANGE_BY\t\t\tTOOLCHB\t\ttool_name\n");
    out.put("TOOLCHANGE_LIST_TYPE\t\tTCLISTT\t\tcutter_desc\n");
    return;
  }
  out.put("TOOLPATH_SOURCE_TYPE\t\tTPSRCT\t\tGCODE_DATA\n");
  if (run.toggle_tls == 0) {
    out.put("TOOL_CHANGE_BY\t\t\tTOOLCHB\tlist\n");
    out.put("TOOLCHANGE_LIST_TYPE\t\tTCLISTT\ttool_num\n");
  } else {
    out.put("TOOL_CHANGE_BY\t\t\tTOOLCHB\t\ttool_num\n");
    out.put("TOOLCHANGE_LIST_TYPE\t\tTCLISTT\t\ttool_num\n");
  }
}

void write_tool_item(UsrText& out, const ToolRecord& tool, int index) {
  const std::string number = int_text(index);
  out.put("BEGIN_TC_ITEM\t\t\tBGNTCITM\t%d\n", {number});
  out.put("TC_CUTTER_DESCRIPTION\t\tTCCTDESC\t%s\n", {dfmt(tool.tool_number, kToolNumberDecimals)});
  out.put("TC_CUTTER_ID\t\t\tTCCUTRID\t%s\n", {tool.name});
  if (tool.holder != 0)
    out.put("TC_HOLDER_ID\t\t\tTCHLDRID\t%s\n", {tool.name});
  else
    out.put("TC_HOLDER_ID\t\t\tTCHLDRID\tnone\n");
  if (tool.teeth > 0)
    out.put("TC_TOOL_DESCRIPTION\t\tTCTLDESC\t%s\n", {tool.name});
  else
    out.put("TC_TOOL_DESCRIPTION\t\tTCTLDESC\tnone\n");
  out.put("TC_TEETH\t\t\tTCTEETH\t\t%d\n", {int_text(tool.teeth)});
  out.put("TC_TOOL_USE\t\t\tTCTUSE\t\t1\n");
  out.put("TC_FILTER_FLAG\t\t\tTCFILTER\t1\n");
  out.put("END_TC_ITEM\t\t\tENDTCITM\t%d\n", {number});
}

// G-code names tools by number only: the list ties each number to a tool.
void write_tool_list(UsrText& out, const UsrRun& run) {
  out.put("BEGIN_TC_LIST\t\t\tBGNTCLST\t%d\n",
          {int_text(static_cast<long long>(run.tools.size()))});
  for (std::size_t i = 0; i < run.tools.size(); ++i) {
    write_tool_item(out, run.tools[i], static_cast<int>(i) + 1);
  }
  out.put("END_TC_LIST\t\t\tENDCTLST\tEND TC LIST\n");
}

}  // namespace

// Writes the source type lines and, for G-code, the tool-change list.
void write_tool_change_section(UsrText& out, const UsrRun& run) {
  write_source_type(out, run);
  if (run.gcode()) write_tool_list(out, run);
}

}  // namespace hlm
