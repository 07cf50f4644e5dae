// Start-up: the host calls ufsta once when it loads the plug-in, which then
// registers the main dialog and its callbacks for the host's menu.
#include <cstdio>

#include "hlmverify.h"
#include "uf_styler.h"

namespace {

// The main dialog's callbacks, in the order the host expects them.
UF_STYLER_callback_info_t main_callbacks[] = {
    {UF_STYLER_DIALOG_INDEX, UF_STYLER_CONSTRUCTOR_CB, 0, HLMVERIFY_constructor_cb},
    {UF_STYLER_DIALOG_INDEX, UF_STYLER_DESTRUCTOR_CB, 0, HLMVERIFY_destructor_cb},
    {UF_STYLER_DIALOG_INDEX, UF_STYLER_OK_CB, 0, HLMVERIFY_run_torvane_cb},
    {UF_STYLER_DIALOG_INDEX, UF_STYLER_APPLY_CB, 0, HLMVERIFY_run_torvane_apply_cb},
    {"FILE_OPTIONS", UF_STYLER_ACTIVATE_CB, 1, HLMVERIFY_file_options_cb},
    {"ICONS", UF_STYLER_ACTIVATE_CB, 0, HLMVERIFY_ClickedOnIcon_cb},
    {"GEOMETRYBUTTONS", UF_STYLER_ACTIVATE_CB, 1, HLMVERIFY_GeometryButtonClicked_cb},
    {"UPDATE_ACTIVE_GRP", UF_STYLER_ACTIVATE_CB, 0, HLMVERIFY_update_active_group_act_cb},
    {"USR_FILE_BROWSE", UF_STYLER_ACTIVATE_CB, 0, HLMVERIFY_usr_file_browse_act_cb},
    {"IP_FILE_BROWSE", UF_STYLER_ACTIVATE_CB, 0, HLMVERIFY_ip_file_browse_cb},
    {"TP_ADD_REMOVE", UF_STYLER_ACTIVATE_CB, 0, HLMVERIFY_tp_file_add_remove_act_cb},
    {"PROCESS_OPTIONS", UF_STYLER_ACTIVATE_CB, 1, HLMVERIFY_process_options_cb},
    {UF_STYLER_NULL_OBJECT, UF_STYLER_NO_CB, 0, nullptr},
};

// One dialog for the menu, then the terminating empty entry.
UF_MB_styler_actions_t menu_actions[] = {
    {kMainDialogFile, nullptr, main_callbacks},
    {nullptr, nullptr, nullptr},
};

}  // namespace

UF_STYLER_callback_info_t* main_dialog_callbacks() { return main_callbacks; }

int main_dialog_callback_count() {
  return static_cast<int>(sizeof main_callbacks / sizeof main_callbacks[0]);
}

extern "C" void ufsta(char* /*param*/, int* /*retcode*/, int /*rlen*/) {
  if (UF_initialize() != 0) return;
  int status = UF_MB_add_styler_actions(menu_actions);
  if (status != 0) {
    char message[UF_FAIL_MESSAGE_BUFSIZE] = {};
    UF_get_fail_message(status, message);
    std::printf("%s\n", message);
  }
  UF_terminate();
}
