// The tool library file: a header, then one block per tool described.
#include <string>

#include "common/atomic_file.h"
#include "session/messages.h"
#include "session/text_catalogue.h"
#include "tools/tool_library.h"
#include "uf_ui.h"

namespace hlm {
namespace {

void show_open_error(const std::string& path) {
  show_error_text(getNativeText("ErrorOpen:Can't open") + " " + path, UF_UI_MSG_POS_CURSOR);
}

// One tool's block: the cutter text, the holder text, each followed by an
// empty line, and the brace that closes the TOOLID line.
void write_tool_block(ToolRecord& tool, int units, AtomicFile& file) {
  file.write(printCutter(tool, units));
  file.write("\n");
  file.write(printHolder(tool));
  file.write("\n");
  file.write("}\n");
}

}  // namespace

std::vector<ToolRecord> makeTlsFile(const std::string& path, int units) {
  ToolData data = getToolData();
  if (data.status != 0) return {};
  // The tools are handed on even when this file cannot be written, so that
  // the user file still gets them.
  AtomicFile file(path);
  if (!file.is_open()) {
    show_open_error(path);
    return std::move(data.tools);
  }
  file.write("HALMOR Tool Library File\n");
  file.write("Version-5.2\n\n");
  for (ToolRecord& tool : data.tools) write_tool_block(tool, units, file);
  if (!file.commit()) show_open_error(path);
  return std::move(data.tools);
}

}  // namespace hlm
