// The two values of the main dialog that the user file depends on.
#include "user_file/user_file_run.h"

#include "session/dialog_values.h"

namespace hlm {

namespace {

constexpr const char* kSource = "makeusrfile";

// The two asks are reported; the releases of their values are not.
hlm::DialogRef main_dialog(int dialog_id) {
  return {.id = dialog_id, .source = kSource, .report_releases = false};
}

}  // namespace

// The toolpath list's strings; empty when they cannot be read.
std::vector<std::string> read_toolpath_list(int dialog_id) {
  return ask_list_strings(main_dialog(dialog_id), "TOOLPATH_LIST");
}

// The TOGGLE_TLS value; 0 when it cannot be read.
int read_toggle_tls(int dialog_id) {
  return ask_integer(main_dialog(dialog_id), "TOGGLE_TLS").value_or(0);
}

}  // namespace hlm
