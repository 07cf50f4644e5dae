// The main dialog "Run TORVANE": its callbacks, as the callback table of
// the plug-in's entry registers them.
#pragma once

#include "uf_styler.h"

namespace hlm {

inline constexpr const char* kMainDialogFile = "hlmverify.dlg";

// Runs initLanguage, setupGuiText, initValues and build_mcs_list in that order, so the labels come
// from the catalogue before the settings fill the items.
int HLMVERIFY_constructor_cb(int dialog_id, void* client_data,
                             UF_STYLER_item_value_type_p_t callback_data);
// Frees the language, the current program attributes and the setup's coordinate-system list, and
// keeps the saved coordinate systems.
int HLMVERIFY_destructor_cb(int dialog_id, void* client_data,
                            UF_STYLER_item_value_type_p_t callback_data);
int HLMVERIFY_run_torvane_cb(int dialog_id, void* client_data,
                             UF_STYLER_item_value_type_p_t callback_data);
int HLMVERIFY_run_torvane_apply_cb(int dialog_id, void* client_data,
                                   UF_STYLER_item_value_type_p_t callback_data);
int HLMVERIFY_file_options_cb(int dialog_id, void* client_data,
                              UF_STYLER_item_value_type_p_t callback_data);
// When the icon's kind has a model file, select buttons 1 and 2 and File Options go insensitive
// and remove stays on. Otherwise, including an unknown icon, only button 0 and File Options stay
// on.
int HLMVERIFY_ClickedOnIcon_cb(int dialog_id, void* client_data,
                               UF_STYLER_item_value_type_p_t callback_data);
// Buttons 0 and 1 select geometry for the kind in ICONS and button 2 removes it. Other values do
// nothing.
int HLMVERIFY_GeometryButtonClicked_cb(int dialog_id, void* client_data,
                                       UF_STYLER_item_value_type_p_t callback_data);
int HLMVERIFY_update_active_group_act_cb(int dialog_id, void* client_data,
                                         UF_STYLER_item_value_type_p_t callback_data);
int HLMVERIFY_usr_file_browse_act_cb(int dialog_id, void* client_data,
                                     UF_STYLER_item_value_type_p_t callback_data);
int HLMVERIFY_ip_file_browse_cb(int dialog_id, void* client_data,
                                UF_STYLER_item_value_type_p_t callback_data);
// TP_ADD_REMOVE at 0 inserts into the toolpath list and any other value removes the selection. An
// unreadable value does nothing.
int HLMVERIFY_tp_file_add_remove_act_cb(int dialog_id, void* client_data,
                                        UF_STYLER_item_value_type_p_t callback_data);
int HLMVERIFY_process_options_cb(int dialog_id, void* client_data,
                                 UF_STYLER_item_value_type_p_t callback_data);

// Sets the dialog title and the item labels from the text catalogue.
void setupGuiText(int dialog_id);

}  // namespace hlm
