#include <string>

#include "atomic_file.h"
#include "language.h"
#include "maketlsfile.h"
#include "record_text.h"
#include "tool_messages.h"
#include "uf_ui.h"

namespace {

void show_open_error(const std::string& path) {
  std::string text;
  appendf(text, "%s %s", getNativeText("ErrorOpen:Can't open").c_str(), path.c_str());
  show_tool_error(text, UF_UI_MSG_POS_CURSOR);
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

void makeTlsFile(const std::string& path, int units, ToolTable& tools, int* count) {
  double described = 0.0;
  if (getToolData(tools, &described) != 0) return;
  // The count is handed on before the file is written, so the user file
  // gets the tools even when this file cannot be written.
  const int tool_count = static_cast<int>(described);
  if (count) *count = tool_count;

  AtomicFile file(path);
  if (!file.is_open()) {
    show_open_error(path);
    return;
  }
  file.write("HALMOR Tool Library File\n");
  file.write("Version-5.2\n\n");
  for (int i = 0; i < tool_count; ++i) write_tool_block(tools[i], units, file);
  if (!file.commit()) show_open_error(path);
}

void reset_tools() { clear_write_failure(); }
