#include <algorithm>
#include <cstring>
#include <memory>

#include "dllist.h"
#include "language.h"
#include "maketlsfile.h"
#include "record_text.h"
#include "str.h"
#include "tool_kinds.h"
#include "tool_messages.h"
#include "uf.h"
#include "uf_cam.h"
#include "uf_part.h"
#include "uf_ui.h"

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
int fill_grip_names(const dl_head* list, GripNames& names) {
  int n = element_count(list);
  if (n > kMaxTools) {
    show_tool_error(getNativeText("MaxToolError:You have more than the maximum number of tools"),
                    UF_UI_MSG_POS_TOP);
    n = kMaxTools;
  }
  const dl_element* element = first_element(list);
  for (int i = 0; i < n; ++i, element = next_element(element)) {
    set_grip_name(names[i], static_cast<const text_element*>(element)->text);
  }
  return n;
}

bool number_taken(const ToolTable& tools, int n, double number) {
  return std::any_of(tools.begin(), tools.begin() + n,
                     [number](const ToolRecord& tool) { return tool.tool_number == number; });
}

// Tools without a number take the lowest free numbers from 1 upward.
void number_tools(ToolTable& tools, int n) {
  double counter = 1.0;
  for (int i = 0; i < n; ++i) {
    ToolRecord& tool = tools[i];
    if (tool.tool_number != 0.0 && tool.tool_number != kParamNotSet) continue;
    while (number_taken(tools, n, counter)) counter += 1.0;
    tool.tool_number = counter;
    counter += 1.0;
  }
}

ToolRecord tool_from_row(const GripName& name, const GripRow& row) {
  ToolRecord tool;
  tool.name.assign(name.data(), strnlen(name.data(), name.size() - 1));
  std::copy(row.begin(), row.end(), tool.p.begin());
  const ToolKind* kind = find_tool_kind(kind_code(tool.p[0]));
  if (kind) {
    tool.tool_number = tool.p[kind->number_param];
    tool.holder = kind->holder ? 1 : 0;
  } else if (tool.p[0] > 0.0) {
    std::string text;
    appendf(
        text, "%s = %f",
        getNativeText("ErrorTool:Sorry makeTlsFile currently cannot work with a tool type").c_str(),
        tool.p[0]);
    show_tool_error(text, UF_UI_MSG_POS_CURSOR);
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

logical lookupToolNames(tag_t member, void* list) {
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
  add_text_element(static_cast<dl_head*>(list), name, 1);
  return TRUE;
}

void fillTools(const GripNames& names, const GripRows& rows, int n, ToolTable& tools) {
  n = std::clamp(n, 0, kMaxTools);
  for (int i = 0; i < n; ++i) tools[i] = tool_from_row(names[i], rows[i]);
  number_tools(tools, n);
}

int getToolData(ToolTable& tools, double* count) {
  const std::optional<std::string> program = grip_program_path();
  if (!program) {
    show_tool_error(getNativeText("EnvError:Could not environment variable: UGALLAINCE_DIR or "
                                  "UGII_VENDOR_DIR"),
                    UF_UI_MSG_POS_TOP);
    return 1;
  }
  tag_t setup = NULL_TAG;
  // Failures here end the step silently, with a status for the caller.
  if (UF_SETUP_ask_setup(&setup) != 0) return 1;
  tag_t root = NULL_TAG;
  if (UF_SETUP_ask_program_root(setup, &root) != 0) return 2;

  auto names = std::make_unique<GripNames>();
  auto rows = std::make_unique<GripRows>();
  int n = 0;
  {
    TextList list;
    const int status = UF_NCGROUP_cycle_members(root, lookupToolNames, list.head());
    if (status != 0) return status;
    n = fill_grip_names(list.head(), *names);
  }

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
    show_tool_error(getNativeText("grxError:Error in hlmgettoollist.grx"), UF_UI_MSG_POS_TOP);
    return 1;
  }
  fillTools(*names, *rows, n, tools);
  if (count) *count = std::min(described, static_cast<double>(n));
  return 0;
}
