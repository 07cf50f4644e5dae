// The Browse buttons of the user-file template and the in-process file.
#include <optional>
#include <string>

#include "session/dialog_values.h"
#include "session/file_box.h"
#include "session/host_bracket.h"
#include "session/text_catalogue.h"
#include "verify/main_dialog.h"

namespace hlm {
namespace {

// The source name used for the dialog reference and passed to ask_file_name.
constexpr const char* kSource = "hlmverify";

// Each button uses one target: its text item seeds the file prompt and takes the result, and its
// catalogue key gives both the prompt and the title.
struct BrowseTarget {
  const char* item_id;
  const char* filter;
  const char* prompt;  // also the title
  const char* extension;
};

constexpr BrowseTarget kTemplate = {"USR_FILE", "*.usr", "EnterUsrName:Enter User filename",
                                    ".usr"};
constexpr BrowseTarget kInProcess = {"IP_FILE", "*.ip", "EnterIPName:Enter IP filename", ".ip"};

// The item's current text, or "" when it cannot be read, is offered as the starting name. The item
// is overwritten only when ask_file_name returns a name, so without a choice the dialog keeps its
// value.
void browse_for(int dialog_id, const BrowseTarget& target) {
  const DialogRef dialog{dialog_id, kSource};
  const std::optional<std::string> chosen =
      ask_file_name(getNativeText(target.prompt), target.filter,
                    ask_string(dialog, target.item_id).value_or(""), kSource);
  if (chosen) set_string(dialog, target.item_id, with_default_extension(*chosen, target.extension));
}

}  // namespace

int HLMVERIFY_usr_file_browse_act_cb(int dialog_id, void* /*client_data*/,
                                     UF_STYLER_item_value_type_p_t /*callback_data*/) {
  // Both Browse callbacks differ only in the target they pass.
  return with_host(0, 0, [&] { browse_for(dialog_id, kTemplate); });
}

int HLMVERIFY_ip_file_browse_cb(int dialog_id, void* /*client_data*/,
                                UF_STYLER_item_value_type_p_t /*callback_data*/) {
  return with_host(0, 0, [&] { browse_for(dialog_id, kInProcess); });
}

}  // namespace hlm
