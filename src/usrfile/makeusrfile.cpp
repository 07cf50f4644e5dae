// Writing the verifier's user file: the sections in their order, into a
// temporary file that replaces the user file only once it is complete.
#include "makeusrfile.h"

#include <algorithm>
#include <string>

#include "atomic_file.h"
#include "hlmprocess.h"
#include "language.h"
#include "selectmodel.h"
#include "uf_ui.h"
#include "usr_sections.h"

namespace {

// "Can't open <path>" under the error title.
void show_open_error(const std::string& path) {
  const std::string text = getNativeText("ErrorOpen:Can't open") + " " + path;
  UF_UI_display_nonmodal_msg(getNativeText("error:Error!!!").c_str(), text.c_str(),
                             UF_UI_MSG_POS_CURSOR);
}

UsrRun start_run(tag_t part, int dialog_id, const std::string& tls_path, int units,
                 const ToolTable& tools, int tool_count, int in_process) {
  UsrRun run;
  run.part = part;
  run.tls_path = tls_path;
  run.units = units;
  run.tools = &tools;
  // The table cannot hold more; a larger count must not read past it.
  run.tool_count = std::clamp(tool_count, 0, static_cast<int>(tools.size()));
  run.in_process = in_process != 0;
  run.toolpaths = read_toolpath_list(dialog_id);
  get_mcs_matrix(run.mcs, NULL_TAG);
  get_wcs_matrix(run.wcs);
  run.toggle_tls = read_toggle_tls(dialog_id);
  run.stock_component = get_process_stock_name();
  return run;
}

std::string user_file_text(const UsrRun& run) {
  UsrText out;
  write_header_section(out, run);
  write_toolpath_section(out, run);
  write_tool_change_section(out, run);
  write_zephran_section(out);
  write_model_section(out, run);
  write_view_section(out, run);
  write_csys_section(out, run);
  write_closing_section(out);
  return out.text();
}

}  // namespace

// Writes the user file; on failure shows "Can't open" with the path and
// leaves an earlier file at that path as it was.
void makeUsrFile(tag_t part, int dialog_id, const std::string& usr_path,
                 const std::string& tls_path, int units, const ToolTable& tools, int tool_count,
                 int in_process) {
  AtomicFile file(usr_path);
  if (!file.is_open()) {
    show_open_error(usr_path);
    return;
  }
  const UsrRun run = start_run(part, dialog_id, tls_path, units, tools, tool_count, in_process);
  file.write(user_file_text(run));
  if (!file.commit()) show_open_error(usr_path);
}
