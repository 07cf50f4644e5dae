// The main dialog "Run TORVANE": opening and closing, its texts, and the
// buttons that hand over to the toolpath list and the two option dialogs.
#include <array>
#include <optional>

#include "model/model_file_options.h"
#include "session/coordinate_systems.h"
#include "session/dialog_values.h"
#include "session/host_bracket.h"
#include "session/text_catalogue.h"
#include "toolpath/process_options.h"
#include "toolpath/toolpath.h"
#include "verify/main_dialog.h"
#include "verify/settings.h"

namespace hlm {

namespace {

constexpr const char* kSource = "hlmverify";

// Labels set when the dialog opens, in this order; the first is the title.
constexpr std::array<ItemLabel, 15> kItemTexts = {{
    {UF_STYLER_DIALOG_INDEX, "RTdialogTitle:Run TORVANE"},
    {"LABEL_OUTPUT_DIR", "RTSpecifyOutputDirectory:Output Directory "},
    {"LABEL_FILE_NAME", "RTSpecifyFileName:File Name "},
    {"FILE_OPTIONS", "RTSModelFileOptions:Model File Options"},
    {"LABEL_3", "RTGeometry:Geometry"},
    {"LABEL_PR_ATTR", "RTProgramAttributes:Program Attributes"},
    {"UPDATE_ACTIVE_GRP", "RTUpdate:Update"},
    {"USR_FILE_LABEL", "RTUsrFileTemplate:User File Template"},
    {"USR_FILE_BROWSE", "RTBrowse:Browse"},
    {"LABEL_IP_FILE", "RTSpecifyIpFilename:In Process File"},
    {"IP_FILE_BROWSE", "RTBrowse:Browse"},
    {"TP_MODE", "RTToolpathSimulate:Simulate Tool Path"},
    {"LABEL_TP_LIST", "RTToolpathToSimulate:Tool Path File(s) to Simulate"},
    {"PROCESS_OPTIONS", "RTProcessOptions:Process Options"},
    {"TOGGLE_TLS", "RTTlsTemplate:Use tool library in the user file template"},
}};

}  // namespace

void setupGuiText(int dialog_id) { set_labels(DialogRef{dialog_id, kSource}, kItemTexts); }

int HLMVERIFY_constructor_cb(int dialog_id, void* /*client_data*/,
                             UF_STYLER_item_value_type_p_t /*callback_data*/) {
  return with_host(0, 0, [&] {
    initLanguage();
    setupGuiText(dialog_id);
    initValues(dialog_id);
    build_mcs_list();
  });
}

int HLMVERIFY_destructor_cb(int /*dialog_id*/, void* /*client_data*/,
                            UF_STYLER_item_value_type_p_t /*callback_data*/) {
  return with_host(0, 0, [] {
    freeLanguage();
    release_current_program_attributes();
    // The saved coordinate systems outlive the dialog; the setup's MCS do not.
    free_mcs_list();
  });
}

int HLMVERIFY_file_options_cb(int dialog_id, void* client_data,
                              UF_STYLER_item_value_type_p_t callback_data) {
  return with_host(0, 0, [&] { create_file_options_cb(dialog_id, client_data, callback_data); });
}

int HLMVERIFY_process_options_cb(int dialog_id, void* /*client_data*/,
                                 UF_STYLER_item_value_type_p_t /*callback_data*/) {
  return with_host(0, 0, [&] { create_process_options_cb(dialog_id); });
}

int HLMVERIFY_update_active_group_act_cb(int dialog_id, void* /*client_data*/,
                                         UF_STYLER_item_value_type_p_t /*callback_data*/) {
  return with_host(0, 0, [&] { display_current_op_group(dialog_id); });
}

int HLMVERIFY_tp_file_add_remove_act_cb(int dialog_id, void* /*client_data*/,
                                        UF_STYLER_item_value_type_p_t /*callback_data*/) {
  return with_host(0, 0, [&] {
    const std::optional<int> action = ask_integer(DialogRef{dialog_id, kSource}, "TP_ADD_REMOVE");
    if (!action) return;
    if (*action == 0) {
      tp_file_list_insert(dialog_id);
    } else {
      tp_file_list_remove_selected(dialog_id);
    }
  });
}

}  // namespace hlm
