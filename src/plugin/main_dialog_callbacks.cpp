// The main dialog's callbacks, in the order the host expects them.
#include "plugin/main_dialog_callbacks.h"

#include <array>

#include "verify/main_dialog.h"

namespace hlm {
namespace {

// Thirteen entries: dialog constructor, destructor, OK and Apply first, then one activate callback
// per named dialog object, then the empty entry that ends the table. Adding a callback means
// raising the array's count and keeping that empty entry last. Namespace-scope storage keeps the
// table alive for as long as the library is loaded.
std::array<UF_STYLER_callback_info_t, 13> main_callbacks = {{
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
}};

}  // namespace

// The span covers all thirteen entries, the terminator included; ufsta passes its data() pointer
// to the host.
std::span<UF_STYLER_callback_info_t> main_dialog_callbacks() { return main_callbacks; }

}  // namespace hlm
