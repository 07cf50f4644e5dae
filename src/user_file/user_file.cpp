// Writing the verifier's user file: the sections in their order, into a
// temporary file that replaces the user file only once it is complete.
#include "user_file/user_file.h"

#include <string>

#include "common/atomic_file.h"
#include "session/host_state.h"
#include "session/messages.h"
#include "session/text_catalogue.h"
#include "toolpath/process_options.h"
#include "uf_ui.h"
#include "user_file/user_file_sections.h"

namespace hlm {

namespace {

// "Can't open <path>" under the error title.
void show_open_error(const std::string& path) {
  show_error_text(getNativeText("ErrorOpen:Can't open") + " " + path, UF_UI_MSG_POS_CURSOR);
}

UsrRun start_run(tag_t part, int dialog_id, const std::string& tls_path, int units,
                 std::span<const ToolRecord> tools, int in_process) {
  UsrRun run;
  run.part = part;
  run.tls_path = tls_path;
  run.units = units;
  run.tools = tools;
  run.in_process = in_process != 0;
  run.toolpaths = read_toolpath_list(dialog_id);
  run.mcs = get_mcs_matrix(NULL_TAG);
  run.wcs = get_wcs_matrix();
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
                 const std::string& tls_path, int units, std::span<const ToolRecord> tools,
                 int in_process) {
  AtomicFile file(usr_path);
  if (!file.is_open()) {
    show_open_error(usr_path);
    return;
  }
  const UsrRun run = start_run(part, dialog_id, tls_path, units, tools, in_process);
  file.write(user_file_text(run));
  if (!file.commit()) show_open_error(usr_path);
}

}  // namespace hlm
