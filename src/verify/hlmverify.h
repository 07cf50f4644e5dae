// The main dialog "Run TORVANE", its start-up registration, the export
// driver, the verifier launch and the settings stored in part attributes.
#pragma once

#include <string>
#include <vector>

#include "uf.h"
#include "uf_styler.h"

extern "C" void ufsta(char* param, int* retcode, int rlen);

int HLMVERIFY_constructor_cb(int dialog_id, void* client_data,
                             UF_STYLER_item_value_type_p_t callback_data);
int HLMVERIFY_destructor_cb(int dialog_id, void* client_data,
                            UF_STYLER_item_value_type_p_t callback_data);
int HLMVERIFY_run_torvane_cb(int dialog_id, void* client_data,
                             UF_STYLER_item_value_type_p_t callback_data);
int HLMVERIFY_run_torvane_apply_cb(int dialog_id, void* client_data,
                                   UF_STYLER_item_value_type_p_t callback_data);
int HLMVERIFY_file_options_cb(int dialog_id, void* client_data,
                              UF_STYLER_item_value_type_p_t callback_data);
int HLMVERIFY_ClickedOnIcon_cb(int dialog_id, void* client_data,
                               UF_STYLER_item_value_type_p_t callback_data);
int HLMVERIFY_GeometryButtonClicked_cb(int dialog_id, void* client_data,
                                       UF_STYLER_item_value_type_p_t callback_data);
int HLMVERIFY_update_active_group_act_cb(int dialog_id, void* client_data,
                                         UF_STYLER_item_value_type_p_t callback_data);
int HLMVERIFY_usr_file_browse_act_cb(int dialog_id, void* client_data,
                                     UF_STYLER_item_value_type_p_t callback_data);
int HLMVERIFY_ip_file_browse_cb(int dialog_id, void* client_data,
                                UF_STYLER_item_value_type_p_t callback_data);
int HLMVERIFY_tp_file_add_remove_act_cb(int dialog_id, void* client_data,
                                        UF_STYLER_item_value_type_p_t callback_data);
int HLMVERIFY_process_options_cb(int dialog_id, void* client_data,
                                 UF_STYLER_item_value_type_p_t callback_data);

// Sets the dialog title and the item labels from the text catalogue.
void setupGuiText(int dialog_id);
// The export run of OK and Apply: tool library, user file, program
// attributes, the verifier's launch and the settings.
void makeHalmorFiles(int dialog_id);
// The default output directory: the part manager's export directory, else "".
std::string get_output_dir(tag_t part);
// The host's part name, or "number_revision" under the part manager.
std::string get_part_name(tag_t part);
// The base file name made from the part name: its last four characters (the
// extension) cut off, then the part after the last "/". A name shorter than
// four characters is taken whole.
std::string default_base_name(tag_t part);
// Reads the settings from the work part's attributes into the dialog and the
// option modules.
void initValues(int dialog_id);
// Writes every setting back as attributes of the work part.
void saveValues(int dialog_id);

// The main dialog's file and its callback table, as ufsta registers them.
inline constexpr const char* kMainDialogFile = "hlmverify.dlg";
UF_STYLER_callback_info_t* main_dialog_callbacks();
// Entries of the callback table, the terminator included.
int main_dialog_callback_count();
