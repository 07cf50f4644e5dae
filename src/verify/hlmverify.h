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

void setupGuiText(int dialog_id);
void makeHalmorFiles(int dialog_id);
std::string get_output_dir(tag_t part);
std::string get_part_name(tag_t part);
void initValues(int dialog_id);
void saveValues(int dialog_id);
