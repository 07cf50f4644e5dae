// The export run behind OK and Apply: output names, tool library and user
// file, the program group's template and in-process attributes, the
// verifier's launch and the settings.
#include <memory>
#include <optional>
#include <string>

#include "coordinate_systems.h"
#include "debug_report.h"
#include "dialog_values.h"
#include "dirfile.h"
#include "filexist.h"
#include "fio.h"
#include "hlmprocess.h"
#include "hlmverify.h"
#include "language.h"
#include "launcher.h"
#include "maketlsfile.h"
#include "maketpfile.h"
#include "makeusrfile.h"
#include "part_attributes.h"
#include "torvane_command.h"
#include "uf_cam.h"
#include "uf_part.h"
#include "uf_ui.h"

namespace {

constexpr const char* kSource = "hlmverify";

hlm::DialogRef main_dialog(int dialog_id) { return {dialog_id, kSource}; }
hlm::PartRef reported_part(tag_t part) { return {part, kSource}; }
hlm::PartRef unreported_part(tag_t part) { return {part, kSource, false}; }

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

struct output_names {
  std::string tls_path;
  std::string usr_path;
};

// Settles the base name and the directory prefix, and records both with the
// part (the directory only when one is given).
output_names settle_output_names(int dialog_id, tag_t part) {
  auto directory = given(ask_string(main_dialog(dialog_id), "OUTPUT_DIR"));
  auto file_name = given(ask_string(main_dialog(dialog_id), "FILE_NAME"));
  std::string base = file_name ? *file_name : default_base_name(part);
  assign_string_attribute(reported_part(part), "HLMBaseFileName", base);
  std::string prefix;
  if (directory) {
    assign_string_attribute(reported_part(part), "HLMOutputDir", *directory);
    prefix = *directory;
    if (prefix.back() != SEPARATOR) prefix += SEPARATOR;
  }
  return {prefix + base + ".tls", prefix + base + ".usr"};
}

void show_products_missing() {
  UF_UI_display_nonmodal_msg(
      getNativeText("error:Error!!!").c_str(),
      getNativeText("torvaneError:Could not find HALMOR_PRODUCTS directory.").c_str(),
      UF_UI_MSG_POS_CURSOR);
}

// Remembers the in-process file and the template under the program group and
// returns the template the command line uses.
std::optional<std::string> record_program_files(int dialog_id, tag_t part,
                                                const std::string& program,
                                                const std::optional<std::string>& in_process) {
  auto user_template = given(ask_string(main_dialog(dialog_id), "USR_FILE"));
  std::string in_process_title = "HLM" + program + "InProcess";
  if (in_process) {
    assign_string_attribute(unreported_part(part), in_process_title, *in_process);
  } else {
    delete_string_attribute(unreported_part(part), in_process_title);
  }
  std::string template_title = "HLM" + program + "UsrTemplate";
  if (user_template) {
    assign_string_attribute(unreported_part(part), template_title, *user_template);
  } else {
    delete_string_attribute(unreported_part(part), template_title);
  }
  return user_template;
}

// The user file is written at its name as typed, and the verifier is given
// that name verbatim; so its presence is tested without expanding "$NAME"
// references, which would look for another file.
bool user_file_written(const std::string& usr_path) {
  struct stat info {};
  return halmor_stat(usr_path, &info) == 0;
}

// Everything up to the launch; false when the verifier's products cannot be
// found, which ends the run before the settings are saved.
bool export_and_launch(int dialog_id) {
  tag_t part = UF_ASSEM_ask_work_part();
  int units = UF_PART_METRIC;
  HLM_REPORT(kSource, UF_PART_ask_units(part, &units));
  output_names names = settle_output_names(dialog_id, part);
  auto in_process = given(ask_string(main_dialog(dialog_id), "IP_FILE"));

  auto tools = std::make_unique<ToolTable>();
  int tool_count = 0;
  makeTlsFile(names.tls_path, units, *tools, &tool_count);
  makeUsrFile(part, dialog_id, names.usr_path, names.tls_path, units, *tools, tool_count,
              in_process ? 1 : 0);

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

  torvane_request request;
  request.products = *products;
  request.user_template = record_program_files(dialog_id, part, program, in_process);
  request.in_process = in_process;
  request.halmor_library = halmor_getenv("HALMOR_LIBRARY").value_or("");
  request.units = units;
  request.usr_path = names.usr_path;
  request.optimize = get_process_op_mode() != 0;
  request.mode = get_process_mode() + 2 * get_process_cut_mode();
  if (user_file_written(names.usr_path)) halmor_run_background(torvane_arguments(request));
  return true;
}

}  // namespace

void makeHalmorFiles(int dialog_id) {
  if (cam_session_initialized() && !export_and_launch(dialog_id)) return;
  saveValues(dialog_id);
}

int HLMVERIFY_run_torvane_cb(int dialog_id, void* /*client_data*/,
                             UF_STYLER_item_value_type_p_t /*callback_data*/) {
  if (UF_initialize() != 0) return UF_UI_CB_CONTINUE_DIALOG;
  makeHalmorFiles(dialog_id);
  UF_terminate();
  return UF_UI_CB_EXIT_DIALOG;
}

int HLMVERIFY_run_torvane_apply_cb(int dialog_id, void* /*client_data*/,
                                   UF_STYLER_item_value_type_p_t /*callback_data*/) {
  if (UF_initialize() != 0) return UF_UI_CB_CONTINUE_DIALOG;
  makeHalmorFiles(dialog_id);
  UF_terminate();
  return UF_UI_CB_CONTINUE_DIALOG;
}
