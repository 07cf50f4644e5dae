// Gathering one user file's values: the two values of the main dialog, the
// option modules' settings and the host's frames, in the order the sections
// use them.
#include "user_file/user_file_run.h"

#include "model/model_file_options.h"
#include "session/dialog_values.h"
#include "session/host_state.h"
#include "toolpath/process_options.h"

namespace hlm {

namespace {

constexpr const char* kSource = "makeusrfile";

// The two asks are reported; the releases of their values are not.
hlm::DialogRef main_dialog(int dialog_id) {
  return {.id = dialog_id, .source = kSource, .report_releases = false};
}

}  // namespace

bool UsrRun::gcode() const { return toolpath_type == kToolpathGcode; }

bool UsrRun::gcode_in_wcs() const { return gcode() && output_coordinate == kWcsCoordinates; }

// The toolpath list's strings; empty when they cannot be read.
std::vector<std::string> read_toolpath_list(int dialog_id) {
  return ask_list_strings(main_dialog(dialog_id), "TOOLPATH_LIST");
}

// The TOGGLE_TLS value; 0 when it cannot be read.
int read_toggle_tls(int dialog_id) {
  return ask_integer(main_dialog(dialog_id), "TOGGLE_TLS").value_or(0);
}

UsrRun gather_usr_run(tag_t part, int dialog_id, const std::string& tls_path, int units,
                      std::span<const ToolRecord> tools, int in_process) {
  UsrRun run;
  run.tls_path = tls_path;
  run.units = units;
  run.tools = tools;
  run.in_process = in_process != 0;
  run.toolpath_type = get_process_tp_type();
  run.output_coordinate = get_output_file_coordinate();
  run.stl_models = get_output_file_type() == kStlModelFile;
  const std::vector<std::string> files = read_toolpath_list(dialog_id);
  run.mcs = get_mcs_matrix(NULL_TAG);
  run.wcs = get_wcs_matrix();
  run.toggle_tls = read_toggle_tls(dialog_id);
  run.toolpaths = gather_toolpaths(run, part, files);
  run.zephran = gather_zephran();
  run.models = gather_models(run, part);
  run.view_angles = gather_view_angles(run);
  run.csys = gather_csys_tables(run);
  return run;
}

}  // namespace hlm
