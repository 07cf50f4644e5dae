// The tool library file: a header, then one block per tool described.
#include <span>
#include <string>

#include "common/atomic_file.h"
#include "session/messages.h"
#include "session/text_catalogue.h"
#include "tools/tool_library.h"
#include "uf_ui.h"

namespace hlm {
namespace {

// The failure with its path and cause (see the user file's).
void show_write_error(const AtomicFile& file, bool opened) {
  const std::string lead =
      opened ? getNativeText("ErrorWrite:Can't write") : getNativeText("ErrorOpen:Can't open");
  show_error_text(lead + " " + file.path() + ": " + file.cause(), UF_UI_MSG_POS_CURSOR);
}

// One tool's block: the cutter text, the holder text, each followed by an
// empty line, and the brace that closes the TOOLID line.
void append_tool_block(const ToolRecord& tool, int units, std::string& text) {
  text += printCutter(tool, units);
  text += "\n";
  text += printHolder(tool);
  text += "\n";
  text += "}\n";
}

}  // namespace

std::string tool_library_text(std::span<const ToolRecord> tools, int units) {
  std::string text = "HALMOR Tool Library File\nVersion-5.2\n\n";
  for (const ToolRecord& tool : tools) append_tool_block(tool, units, text);
  return text;
}

bool writeTlsFile(const std::string& path, int units, std::span<const ToolRecord> tools) {
  AtomicFile file(path, "tool library");
  if (!file.is_open()) {
    show_write_error(file, false);
    return false;
  }
  file.write(tool_library_text(tools, units));
  if (!file.commit()) {
    show_write_error(file, true);
    return false;
  }
  return true;
}

std::vector<ToolRecord> makeTlsFile(const std::string& path, int units) {
  ToolData data = getToolData();
  if (data.status != 0) return {};
  // The tools are handed on even when this file cannot be written, so that
  // the user file still gets them.
  writeTlsFile(path, units, data.tools);
  return std::move(data.tools);
}

}  // namespace hlm
