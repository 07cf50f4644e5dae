// The process options: process mode, cut mode, toolpath type, machine,
// Zephran feed-rate optimisation and the machine components; the Process
// Options dialog that edits them.
#pragma once

#include <optional>
#include <string>

#include "uf_styler.h"

namespace hlm {

// Opens the Process Options dialog for the main dialog `dialog_id`.
int create_process_options_cb(int dialog_id);

int HLMPROCESS_constructor_cb(int dialog_id, void* client_data,
                              UF_STYLER_item_value_type_p_t callback_data);
int HLMPROCESS_deconstructor_cb(int dialog_id, void* client_data,
                                UF_STYLER_item_value_type_p_t callback_data);
int HLMPROCESS_ok_cb(int dialog_id, void* client_data, UF_STYLER_item_value_type_p_t callback_data);
int HLMPROCESS_apply_cb(int dialog_id, void* client_data,
                        UF_STYLER_item_value_type_p_t callback_data);
int HLMPROCESS_op_selected_cb(int dialog_id, void* client_data,
                              UF_STYLER_item_value_type_p_t callback_data);
int HLMPROCESS_action_op_lib_browse(int dialog_id, void* client_data,
                                    UF_STYLER_item_value_type_p_t callback_data);
int HLMPROCESS_toolpath_type_changed(int dialog_id, void* client_data,
                                     UF_STYLER_item_value_type_p_t callback_data);

namespace hlmprocess {
void setValues(int dialog_id);
}  // namespace hlmprocess

int get_process_mode();
int get_process_cut_mode();
// The toolpath type: the host's cutter-location files or post-processed NC.
enum ToolpathType : int { kToolpathApt = 0, kToolpathGcode = 1 };

int get_process_tp_type();  // a ToolpathType
int get_process_machine_type();
int get_process_op_mode();
std::optional<std::string> get_process_op_lib();
std::optional<std::string> get_process_stock_name();
std::optional<std::string> get_process_fixture_name();
std::optional<std::string> get_process_design_name();

void set_process_mode(int mode);
void set_process_cut_mode(int mode);
void set_process_tp_type(int type);
void set_process_machine_type(int type);
void set_process_op_mode(int mode);
void set_process_op_lib(const char* path);  // null or empty: none

// The machine file named by a user-file template ("" when none).
std::string get_machine_file_name(const std::string& template_path);
// Loads the stock, fixture and design component names of a machine file.
void get_machine_component_names(const std::string& machine_file);
void free_component_vars();
void reset_process_options();

}  // namespace hlm
