// The Process Options dialog: its callbacks, the copy of the dialog into the
// module state, and the opener used by the main dialog.
#include <array>
#include <string>

#include "session/dialog_values.h"
#include "session/file_box.h"
#include "session/host_bracket.h"
#include "session/host_call_report.h"
#include "session/host_lists.h"
#include "session/messages.h"
#include "session/text_catalogue.h"
#include "toolpath/process_options.h"
#include "toolpath/process_state.h"
#include "uf_ui.h"

namespace hlm {

using toolpath::kComponentRoles;
using toolpath::process_state;

namespace {

// The source tag that goes with every dialog reference, debug report and file box here.
constexpr const char* kSource = "hlmprocess";

DialogRef dialog_of(int dialog_id) { return {dialog_id, kSource}; }

// Labels set before the state is shown, in this order.
constexpr std::array<ItemLabel, 6> kLeadingLabels = {{
    {UF_STYLER_DIALOG_INDEX, "ProcessOptionsdialogTitle:Process Options"},
    {"RADIO_PROCESS", "ProcessOptionsProcess:Process"},
    {"TOGGLE_ZEPHRAN", "ProcessOptionsZephran:Zephran"},
    {"LABEL_OP_LIB", "ProcessOptionsOpLib:Zephran Library File Name"},
    {"RADIO_CUT_MODE", "ProcessOptionsCutMode:Cut Mode"},
    {"RADIO_TP_TYPE", "ProcessOptionsTpType:Tool Path Type"},
}};
// The machine label is set in construct after the machine menu is filled and selected, not with
// the leading labels.
constexpr ItemLabel kMachineLabel = {"OPTION_MACHINE_TYPE",
                                     "ProcessOptionsMachineType:Machine Type"};

// The items that only mean something for G-code toolpaths.
constexpr std::array<const char*, 4> kGcodeItems = {"OPTION_MACHINE_TYPE", "OPTION_STOCK_NAME",
                                                    "OPTION_FIXTURE_NAME", "OPTION_DESIGN_NAME"};
// The items that only mean something with Zephran on.
constexpr std::array<const char*, 2> kZephranItems = {"ACTION_OP_LIB_BROWSE", "OP_LIB_NAME"};

// The RADIO_TP_TYPE value for G-code, equal to kToolpathGcode.
constexpr int kGcode = 1;

// Machine and component choices are not set here, because their menus must be filled first.
// Zephran items are greyed when op_on is zero.
void show_state(DialogRef dialog) {
  const auto& state = process_state();
  set_integer(dialog, "RADIO_PROCESS", state.process_mode);
  set_integer(dialog, "TOGGLE_ZEPHRAN", state.op_on);
  if (state.op_libname) set_string(dialog, "OP_LIB_NAME", *state.op_libname);
  if (state.op_on == 0) {
    for (const char* item : kZephranItems) set_sensitivity(dialog, item, false);
  }
  set_integer(dialog, "RADIO_CUT_MODE", state.cut_mode);
  set_integer(dialog, "RADIO_TP_TYPE", state.tp_type);
}

void load_machine_names(DialogRef dialog) {
  // Refilled each time the dialog is built and cleared by the destructor callback, so the list
  // lasts only while the dialog is open.
  auto& names = process_state().machine_names;
  names.clear();
  // The host call's status goes to debug_report; an empty list leaves the machine menu untouched.
  debug_report(kSource, __LINE__, "UF_CAM_opt_ask_post_names(&machineCount, &machineNames)",
               ask_post_names(names));
  if (!names.empty()) set_option_entries(dialog, "OPTION_MACHINE_TYPE", names);
}

// G-code needs a post-processor; without one the choice returns to APT.
void apply_toolpath_type(DialogRef dialog) {
  // When the host cannot tell the type, the sensitivities stay as they are.
  const std::optional<int> type = ask_integer(dialog, "RADIO_TP_TYPE");
  if (!type) return;
  // The radio is set back to APT; the early return leaves the G-code items' sensitivity unchanged.
  if (*type == kGcode && process_state().machine_names.empty()) {
    set_integer(dialog, "RADIO_TP_TYPE", 0);
    show_error("NoMachineType:No machine defined. G-code mode not allowed.");
    return;
  }
  // Each G-code-only item is enabled exactly when G-code is chosen.
  for (const char* item : kGcodeItems) set_sensitivity(dialog, item, *type == kGcode);
}

// Loads the component names of the main dialog's template, unless that
// template is the one already loaded, and offers them in the option menus.
void show_components(DialogRef dialog, const int* main_dialog) {
  // main_dialog is the client data the sub-dialog was opened with: the address of the main
  // dialog's id.
  if (main_dialog == nullptr) return;
  const std::optional<std::string> usr_file =
      ask_string(DialogRef{*main_dialog, kSource}, "USR_FILE");
  if (!usr_file) return;
  auto& state = process_state();
  // An empty template field drops the loaded template and names, so no menu is refilled.
  if (usr_file->empty()) {
    free_component_vars();
    return;
  }
  // Names are reloaded only when the template text differs from the recorded one, so the same text
  // never rereads the machine file.
  if (!state.usr_template || *state.usr_template != *usr_file) {
    free_component_vars();
    state.usr_template = *usr_file;
    // When the template names no machine file, every role stays empty after free_component_vars.
    const std::string machine_file = get_machine_file_name(*usr_file);
    if (!machine_file.empty()) get_machine_component_names(machine_file);
  }
  for (std::size_t role = 0; role < kComponentRoles.size(); ++role) {
    const std::vector<std::string>& names = state.component_names[role];
    // Roles with no names keep their menus as built.
    if (names.empty()) continue;
    set_option_entries(dialog, kComponentRoles[role].option_item, names);
    // The saved index is set after the entries, so it selects within the new list.
    set_integer(dialog, kComponentRoles[role].option_item, state.component_index[role]);
  }
}

// Order matters here. Machine names must load before apply_toolpath_type, which reads them to
// decide whether G-code is allowed, and before machine_type is selected in the menu.
void construct(DialogRef dialog, const int* main_dialog) {
  set_labels(dialog, kLeadingLabels);
  show_state(dialog);
  load_machine_names(dialog);
  apply_toolpath_type(dialog);
  set_integer(dialog, kMachineLabel.item, process_state().machine_type);
  set_label(dialog, kMachineLabel.item, getNativeText(kMachineLabel.literal));
  for (const auto& role : kComponentRoles) {
    set_label(dialog, role.label_item, getNativeText(role.label_literal));
  }
  show_components(dialog, main_dialog);
}

void browse_library(DialogRef dialog) {
  // The field's current text is the starting name. A cancelled box leaves the field alone, and a
  // chosen name goes through with_default_extension with ".olb".
  const std::optional<std::string> path =
      ask_file_name(getNativeText("EnterOpName:Enter Zephran Library filename"), "*.olb",
                    ask_string(dialog, "OP_LIB_NAME").value_or(""), kSource);
  if (path) set_string(dialog, "OP_LIB_NAME", with_default_extension(*path, ".olb"));
}

void follow_zephran_toggle(DialogRef dialog) {
  const std::optional<int> on = ask_integer(dialog, "TOGGLE_ZEPHRAN");
  if (!on) return;
  // The Zephran items follow the toggle, as show_state greys them for op_on zero.
  for (const char* item : kZephranItems) set_sensitivity(dialog, item, *on != 0);
}

// A value the host refuses to tell leaves the setting as it was.
void take_integer(DialogRef dialog, const char* item, int& setting) {
  if (const std::optional<int> value = ask_integer(dialog, item)) setting = *value;
}

}  // namespace

int HLMPROCESS_constructor_cb(int dialog_id, void* client_data,
                              UF_STYLER_item_value_type_p_t /*callback_data*/) {
  // client_data carries the main dialog id's address from create_process_options_cb;
  // UF_UI_CB_CONTINUE_DIALOG keeps the dialog open.
  return with_host(0, UF_UI_CB_CONTINUE_DIALOG,
                   [&] { construct(dialog_of(dialog_id), static_cast<const int*>(client_data)); });
}

int HLMPROCESS_deconstructor_cb(int /*dialog_id*/, void* /*client_data*/,
                                UF_STYLER_item_value_type_p_t /*callback_data*/) {
  // Only the post names are dropped; the rest of the state stays for the getters.
  return with_host(0, UF_UI_CB_CONTINUE_DIALOG, [] { process_state().machine_names.clear(); });
}

int HLMPROCESS_ok_cb(int dialog_id, void* /*client_data*/,
                     UF_STYLER_item_value_type_p_t /*callback_data*/) {
  // OK and Apply both copy the dialog into the state; only OK returns UF_UI_CB_EXIT_DIALOG, which
  // closes the dialog.
  return with_host(0, UF_UI_CB_EXIT_DIALOG, [&] { hlmprocess::setValues(dialog_id); });
}

int HLMPROCESS_apply_cb(int dialog_id, void* /*client_data*/,
                        UF_STYLER_item_value_type_p_t /*callback_data*/) {
  return with_host(0, UF_UI_CB_CONTINUE_DIALOG, [&] { hlmprocess::setValues(dialog_id); });
}

int HLMPROCESS_op_selected_cb(int dialog_id, void* /*client_data*/,
                              UF_STYLER_item_value_type_p_t /*callback_data*/) {
  return with_host(0, UF_UI_CB_CONTINUE_DIALOG,
                   [&] { follow_zephran_toggle(dialog_of(dialog_id)); });
}

int HLMPROCESS_action_op_lib_browse(int dialog_id, void* /*client_data*/,
                                    UF_STYLER_item_value_type_p_t /*callback_data*/) {
  return with_host(0, UF_UI_CB_CONTINUE_DIALOG, [&] { browse_library(dialog_of(dialog_id)); });
}

int HLMPROCESS_toolpath_type_changed(int dialog_id, void* /*client_data*/,
                                     UF_STYLER_item_value_type_p_t /*callback_data*/) {
  // Runs the same G-code check as the constructor whenever the radio changes.
  return with_host(0, UF_UI_CB_CONTINUE_DIALOG, [&] { apply_toolpath_type(dialog_of(dialog_id)); });
}

namespace hlmprocess {

void setValues(int dialog_id) {
  const DialogRef dialog = dialog_of(dialog_id);
  auto& state = process_state();
  take_integer(dialog, "RADIO_PROCESS", state.process_mode);
  take_integer(dialog, "TOGGLE_ZEPHRAN", state.op_on);
  // The library is cleared first, so a blank or unreadable field leaves none.
  set_process_op_lib(nullptr);
  const std::optional<std::string> library = ask_string(dialog, "OP_LIB_NAME");
  // Without a library, Zephran is switched off even if its toggle was on.
  if (library && !library->empty()) {
    set_process_op_lib(library->c_str());
  } else {
    state.op_on = 0;  // Zephran cannot run without a library
  }
  take_integer(dialog, "RADIO_CUT_MODE", state.cut_mode);
  take_integer(dialog, "RADIO_TP_TYPE", state.tp_type);
  // APT toolpaths keep the machine and components chosen for G-code earlier.
  if (state.tp_type != kGcode) return;
  // The machine and each role's index are read only for G-code, in role order.
  take_integer(dialog, "OPTION_MACHINE_TYPE", state.machine_type);
  for (std::size_t role = 0; role < kComponentRoles.size(); ++role) {
    take_integer(dialog, kComponentRoles[role].option_item, state.component_index[role]);
  }
}

}  // namespace hlmprocess

namespace {

// Seven live entries pair an item and event with their callback; the UF_STYLER_NULL_OBJECT entry
// ends the list.
std::array<UF_STYLER_callback_info_t, 8> HLMPROCESS_cbs = {{
    {UF_STYLER_DIALOG_INDEX, UF_STYLER_CONSTRUCTOR_CB, FALSE, HLMPROCESS_constructor_cb},
    {UF_STYLER_DIALOG_INDEX, UF_STYLER_DESTRUCTOR_CB, FALSE, HLMPROCESS_deconstructor_cb},
    {UF_STYLER_DIALOG_INDEX, UF_STYLER_OK_CB, FALSE, HLMPROCESS_ok_cb},
    {UF_STYLER_DIALOG_INDEX, UF_STYLER_APPLY_CB, FALSE, HLMPROCESS_apply_cb},
    {"TOGGLE_ZEPHRAN", UF_STYLER_VALUE_CHANGED_CB, FALSE, HLMPROCESS_op_selected_cb},
    {"ACTION_OP_LIB_BROWSE", UF_STYLER_ACTIVATE_CB, FALSE, HLMPROCESS_action_op_lib_browse},
    {"RADIO_TP_TYPE", UF_STYLER_VALUE_CHANGED_CB, FALSE, HLMPROCESS_toolpath_type_changed},
    {UF_STYLER_NULL_OBJECT, UF_STYLER_NO_CB, FALSE, nullptr},
}};

}  // namespace

// The address of dialog_id becomes the client data that the constructor reads back as the main
// dialog for show_components.
int create_process_options_cb(int dialog_id) {
  // The dialog is modal, so the address of our copy of the id outlives it.
  return with_host(0,
                   [&] { return open_sub_dialog("hlmprocess.dlg", HLMPROCESS_cbs, &dialog_id); });
}

}  // namespace hlm
