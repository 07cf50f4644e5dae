// The tools of the CAM setup: their names collected from the operations, then
// described by the tool-describing GRIP program.
#include <algorithm>
#include <cstring>
#include <memory>

#include "common/number_text.h"
#include "common/string_utils.h"
#include "session/messages.h"
#include "session/text_catalogue.h"
#include "tool_records/tool_kinds.h"
#include "tools/tool_library.h"
#include "uf.h"
#include "uf_cam.h"
#include "uf_part.h"
#include "uf_ui.h"

namespace hlm {
namespace {

std::optional<std::string> translated(const char* variable) {
  char* value = nullptr;
  if (UF_translate_variable(variable, &value) != 0 || value == nullptr) return std::nullopt;
  return std::string(value);
}

// Copies a collected name into its GRIP text, cut to the text's length.
void set_grip_name(GripName& text, const std::string& name) {
  text.fill('\0');
  const std::size_t length = std::min(name.size(), text.size() - 1);
  std::memcpy(text.data(), name.data(), length);
}

// The collected names, at most kMaxTools of them; more are announced and
// left out, since the tool table and the GRIP arrays hold no more.
int fill_grip_names(const std::vector<std::string>& collected, GripNames& names) {
  int n = static_cast<int>(std::min<std::size_t>(collected.size(), kMaxTools + 1));
  if (n > kMaxTools) {
    show_error("MaxToolError:You have more than the maximum number of tools", UF_UI_MSG_POS_TOP);
    n = kMaxTools;
  }
  for (int i = 0; i < n; ++i) set_grip_name(names[i], collected[i]);
  return n;
}

bool number_taken(const std::vector<ToolRecord>& tools, double number) {
  return std::any_of(tools.begin(), tools.end(),
                     [number](const ToolRecord& tool) { return tool.tool_number == number; });
}

// Tools without a number take the lowest free numbers from 1 upward.
void number_tools(std::vector<ToolRecord>& tools) {
  double counter = 1.0;
  for (ToolRecord& tool : tools) {
    if (tool.tool_number != 0.0 && tool.tool_number != kParamNotSet) continue;
    while (number_taken(tools, counter)) counter += 1.0;
    tool.tool_number = counter;
    counter += 1.0;
  }
}

ToolRecord tool_from_row(const GripName& name, const GripRow& row) {
  ToolParams p{};
  std::copy(row.begin(), row.end(), p.begin());
  ToolRecord tool =
      make_tool_record(std::string(name.data(), strnlen(name.data(), name.size() - 1)), p);
  if (!find_tool_kind(kind_code(tool.p[0])) && tool.p[0] > 0.0) {
    std::string text;
    appendf(text, "%s = %f",
            getNativeText("ErrorTool:Sorry makeTlsFile currently cannot work with a tool type"),
            tool.p[0]);
    show_error_text(text, UF_UI_MSG_POS_CURSOR);
  }
  return tool;
}

}  // namespace

std::optional<std::string> grip_program_path() {
  if (auto vendor = translated("UGII_VENDOR_DIR")) {
    return *vendor + "/application/hlmgettoollist.grx";
  }
  if (auto alliance = translated("UGALLIANCE_DIR")) {
    return *alliance + "/vendor/application/hlmgettoollist.grx";
  }
  return std::nullopt;
}

logical lookupToolNames(tag_t member, void* names) {
  logical is_group = FALSE;
  UF_NCGROUP_is_group(member, &is_group);
  if (is_group) return TRUE;
  char name[UF_MAX_NAME_BUFSIZE] = {};
  if (UF_OPER_ask_name_from_tag(member, name) != 0) return TRUE;
  tag_t tool = NULL_TAG;
  UF_OPER_ask_cutter_group(member, &tool);
  // The buffer still holds the operation's name; cleared, a tool name that
  // cannot be had reads empty instead of passing the operation off as a tool.
  std::memset(name, 0, sizeof name);
  UF_OBJ_ask_name(tool, name);
  name[UF_MAX_NAME_BUFSIZE - 1] = '\0';
  if (name[0] == '\0' || std::strcmp(name, "NONE") == 0) return TRUE;
  static_cast<UniqueNames*>(names)->add(name);
  return TRUE;
}

std::vector<ToolRecord> fillTools(const GripNames& names, const GripRows& rows, int n) {
  n = std::clamp(n, 0, kMaxTools);
  std::vector<ToolRecord> tools;
  tools.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) tools.push_back(tool_from_row(names[i], rows[i]));
  number_tools(tools);
  return tools;
}

ToolData getToolData() {
  const std::optional<std::string> program = grip_program_path();
  if (!program) {
    show_error("EnvError:Could not environment variable: UGALLAINCE_DIR or UGII_VENDOR_DIR",
               UF_UI_MSG_POS_TOP);
    return {1, {}};
  }
  tag_t setup = NULL_TAG;
  // Failures here end the step silently, with a status for the caller.
  if (UF_SETUP_ask_setup(&setup) != 0) return {1, {}};
  tag_t root = NULL_TAG;
  if (UF_SETUP_ask_program_root(setup, &root) != 0) return {2, {}};

  auto names = std::make_unique<GripNames>();
  auto rows = std::make_unique<GripRows>();
  int n = 0;
  {
    UniqueNames collected;
    const int status = UF_NCGROUP_cycle_members(root, lookupToolNames, &collected);
    if (status != 0) return {status, {}};
    n = fill_grip_names(collected.names(), *names);
  }
  // Operations without tools (or no operations at all) leave nothing to
  // describe: a models-only export is no failure of the program.
  if (n == 0) return {0, {}};

  double described = n;
  UF_args_t args[3] = {
      {UF_GRIP_NUMBER, 0, &described},
      {UF_GRIP_STRING_ARRAY, kMaxTools, names->data()},
      {UF_GRIP_NUMBER_ARRAY, kMaxTools * kToolParams, rows->data()},
  };
  const int status = UF_call_grip(program->c_str(), 3, args);
  // A count that is no positive number is a failed description as much as
  // 0.0 is; one above the names passed would name rows never filled.
  if (status != 0 || !(described > 0.0)) {
    show_error("grxError:Error in hlmgettoollist.grx", UF_UI_MSG_POS_TOP);
    return {1, {}};
  }
  std::vector<ToolRecord> tools = fillTools(*names, *rows, n);
  tools.resize(static_cast<std::size_t>(std::min(described, static_cast<double>(n))));
  return {0, std::move(tools)};
}

}  // namespace hlm
