// The export run behind OK and Apply: output names, tool library and user
// file, the program group's template and in-process attributes, the
// verifier's launch and the settings.
#include <optional>
#include <string>

#include "common/paths_and_files.h"
#include "session/attribute_titles.h"
#include "session/coordinate_systems.h"
#include "session/dialog_values.h"
#include "session/host_bracket.h"
#include "session/host_call_report.h"
#include "session/messages.h"
#include "session/output_names.h"
#include "session/part_attributes.h"
#include "session/text_catalogue.h"
#include "toolpath/process_options.h"
#include "toolpath/toolpath.h"
#include "tools/tool_library.h"
#include "uf_cam.h"
#include "uf_part.h"
#include "uf_ui.h"
#include "user_file/user_file.h"
#include "verify/export_driver.h"
#include "verify/main_dialog.h"
#include "verify/part_names.h"
#include "verify/settings.h"
#include "verify/verifier_command.h"
#include "verify/verifier_launch.h"

namespace hlm {

namespace {

constexpr const char* kSource = "hlmverify";

DialogRef main_dialog(int dialog_id) { return {dialog_id, kSource}; }
PartRef reported_part(tag_t part) { return {part, kSource}; }
PartRef unreported_part(tag_t part) { return {part, kSource, false}; }

// A dialog text that counts as given: present and not empty.
std::optional<std::string> given(std::optional<std::string> text) {
  if (text && text->empty()) return std::nullopt;
  return text;
}

bool cam_session_initialized() {
  logical initialized = FALSE;
  if (UF_CAM_is_session_initialized(&initialized) != 0) return false;
  return initialized != FALSE;
}

// The run's output names: the directory and base as typed (the base made
// from the part's name when none is given) and the two files of the run.
struct RunNames {
  OutputNames typed;
  std::string tls_path;
  std::string usr_path;
};

RunNames settle_output_names(int dialog_id, tag_t part) {
  RunNames names{read_output_names(main_dialog(dialog_id), main_dialog(dialog_id)), "", ""};
  if (names.typed.base.empty()) names.typed.base = default_base_name(part);
  names.tls_path = output_file_name(names.typed, ".tls");
  names.usr_path = output_file_name(names.typed, ".usr");
  return names;
}

// Records the base name and the directory (only when one is given) with the
// part, as typed.
void record_output_names(tag_t part, const OutputNames& names) {
  assign_string_attribute(reported_part(part), titles::kBaseFileName, names.base);
  if (!names.directory.empty()) {
    assign_string_attribute(reported_part(part), titles::kOutputDir, names.directory);
  }
}

void show_not_launched() {
  show_error("NotLaunched:TORVANE was not started: the user file of this run was not written.",
             UF_UI_MSG_POS_CURSOR);
}

void show_products_missing() {
  show_error("torvaneError:Could not find HALMOR_PRODUCTS directory.", UF_UI_MSG_POS_CURSOR);
}

// Remembers the in-process file and the template under the program group and
// returns the template the command line uses.
std::optional<std::string> record_program_files(int dialog_id, tag_t part,
                                                const std::string& program,
                                                const std::optional<std::string>& in_process) {
  auto user_template = given(ask_string(main_dialog(dialog_id), "USR_FILE"));
  const std::string in_process_title = titles::group_in_process(program);
  if (in_process) {
    assign_string_attribute(unreported_part(part), in_process_title, *in_process);
  } else {
    delete_string_attribute(unreported_part(part), in_process_title);
  }
  const std::string template_title = titles::group_user_template(program);
  if (user_template) {
    assign_string_attribute(unreported_part(part), template_title, *user_template);
  } else {
    delete_string_attribute(unreported_part(part), template_title);
  }
  return user_template;
}

// Everything up to the launch; false when the verifier's products cannot be
// found, which ends the run before the settings are saved.
bool export_and_launch(int dialog_id) {
  tag_t part = UF_ASSEM_ask_work_part();
  int units = UF_PART_METRIC;
  HLM_REPORT(kSource, UF_PART_ask_units(part, &units));
  const RunNames names = settle_output_names(dialog_id, part);
  auto in_process = given(ask_string(main_dialog(dialog_id), "IP_FILE"));

  // Every value of the user file is settled before any file is written: a
  // value it cannot carry ends the run with the earlier files kept.
  if (refuse_unfit_output_names(names.typed)) return false;
  ToolData tool_data = getToolData();
  std::vector<ToolRecord> tools;
  if (tool_data.status == 0) tools = std::move(tool_data.tools);
  const UsrText usr_text =
      makeUsrText(part, dialog_id, names.tls_path, units, tools, in_process ? 1 : 0);
  if (usr_text.unwritable()) {
    show_unwritable_value(*usr_text.unwritable());
    return false;
  }
  record_output_names(part, names.typed);
  // The tools are handed on even when the tool library cannot be written,
  // so that the user file still gets them.
  if (tool_data.status == 0) writeTlsFile(names.tls_path, units, tools);
  const bool usr_written = writeUsrFile(names.usr_path, usr_text);

  std::optional<std::string> products = halmor_getenv("HALMOR_PRODUCTS");
  if (!products) {
    show_products_missing();
    return false;
  }
  std::string program = get_current_program_attributes();
  update_tp_attributes(part, dialog_id, program);
  // The attributes below stay under the name fetched above, even when this
  // finds a group.
  if (program.empty()) display_current_op_group(dialog_id);

  VerifierRequest request;
  request.products = *products;
  request.user_template = record_program_files(dialog_id, part, program, in_process);
  request.in_process = in_process;
  request.halmor_library = halmor_getenv("HALMOR_LIBRARY").value_or("");
  request.units = units;
  request.usr_path = names.usr_path;
  request.optimize = get_process_op_mode() != 0;
  request.mode = get_process_mode() + 2 * get_process_cut_mode();
  // Only a user file of this run is launched: an earlier one would start the
  // verifier on stale settings.
  if (usr_written) {
    halmor_run_background(torvane_arguments(request));
  } else {
    show_not_launched();
  }
  return true;
}

}  // namespace

void makeHalmorFiles(int dialog_id) {
  if (cam_session_initialized() && !export_and_launch(dialog_id)) return;
  saveValues(dialog_id);
}

int HLMVERIFY_run_torvane_cb(int dialog_id, void* /*client_data*/,
                             UF_STYLER_item_value_type_p_t /*callback_data*/) {
  return with_host(UF_UI_CB_CONTINUE_DIALOG, UF_UI_CB_EXIT_DIALOG,
                   [&] { makeHalmorFiles(dialog_id); });
}

int HLMVERIFY_run_torvane_apply_cb(int dialog_id, void* /*client_data*/,
                                   UF_STYLER_item_value_type_p_t /*callback_data*/) {
  return with_host(UF_UI_CB_CONTINUE_DIALOG, UF_UI_CB_CONTINUE_DIALOG,
                   [&] { makeHalmorFiles(dialog_id); });
}

}  // namespace hlm
