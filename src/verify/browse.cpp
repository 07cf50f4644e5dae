// The Browse buttons of the user-file template and the in-process file.
#include <cstring>
#include <optional>
#include <string>

#include "debug_report.h"
#include "dialog_values.h"
#include "hlmverify.h"
#include "language.h"
#include "uf_ui.h"

namespace {

constexpr const char* kSource = "hlmverify";

// One Browse button: the dialog item that holds the name, the file box's filter, the catalogue key
// of its prompt, and the extension added to a bare name.
struct browse_target {
  const char* item_id;
  const char* filter;
  const char* prompt;  // also the title
  const char* extension;
};

constexpr browse_target kTemplate = {"USR_FILE", "*.usr", "EnterUsrName:Enter User filename",
                                     ".usr"};
constexpr browse_target kInProcess = {"IP_FILE", "*.ip", "EnterIPName:Enter IP filename", ".ip"};

// Opens the file box with the item's current text, or an empty name when that text cannot be read,
// and writes the choice back only when the box returns OK.
void browse_for(int dialog_id, const browse_target& target) {
  const hlm::DialogRef dialog{dialog_id, kSource};
  std::string default_name = ask_string(dialog, target.item_id).value_or("");
  std::string prompt = getNativeText(target.prompt);
  char filter[UF_MAX_FSPEC_BUFSIZE] = {};
  // Copies the filter into a writable buffer; copying at most size-1 bytes keeps the zeroed last
  // byte as its terminator.
  std::strncpy(filter, target.filter, sizeof filter - 1);
  char chosen[UF_MAX_FSPEC_BUFSIZE] = {};
  int response = 0;
  if (UF_UI_create_filebox(prompt.c_str(), prompt.c_str(), filter, default_name.c_str(), chosen,
                           &response) != 0 ||
      response != UF_UI_OK) {
    return;
  }
  // strnlen keeps the read inside the buffer even when the host leaves no terminator.
  std::string name(chosen, strnlen(chosen, sizeof chosen));
  // Only a name without any "." gets the extension; a dot in a directory counts.
  if (name.find('.') == std::string::npos) name += target.extension;
  set_string(dialog, target.item_id, name);
}

}  // namespace

int HLMVERIFY_usr_file_browse_act_cb(int dialog_id, void* /*client_data*/,
                                     UF_STYLER_item_value_type_p_t /*callback_data*/) {
  // Host calls run only after a successful UF_initialize, and UF_terminate pairs with it; the
  // callback returns 0 on either path.
  if (UF_initialize() != 0) return 0;
  browse_for(dialog_id, kTemplate);
  UF_terminate();
  return 0;
}

int HLMVERIFY_ip_file_browse_cb(int dialog_id, void* /*client_data*/,
                                UF_STYLER_item_value_type_p_t /*callback_data*/) {
  if (UF_initialize() != 0) return 0;
  browse_for(dialog_id, kInProcess);
  UF_terminate();
  return 0;
}
