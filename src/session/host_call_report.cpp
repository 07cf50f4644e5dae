// Host-call reporting: a failed host call is shown to the user where it
// happens, and the caller goes on with what it has.
#include "session/host_call_report.h"

#include <string>

#include "session/messages.h"
#include "uf.h"
#include "uf_ui.h"

namespace hlm {
namespace {

constexpr const char* kWarningTitle = "Warning!";

std::string where_line(const char* source, int line, const char* call_text) {
  return std::string(source ? source : "") + ", line " + std::to_string(line) + ":  " +
         (call_text ? call_text : "") + "\n";
}

std::string status_line(int status) {
  const std::string message = host_fail_message(status);
  if (message.empty()) return "    returned a " + std::to_string(status) + "\n";
  return "    returned error " + std::to_string(status) + ":  " + message + "\n";
}

}  // namespace

// Shows the two warning windows for a non-zero status; returns the status.
int debug_report(const char* source, int line, const char* call_text, int status) {
  if (status == 0) return status;
  UF_UI_display_nonmodal_msg(kWarningTitle, where_line(source, line, call_text).c_str(),
                             UF_UI_MSG_POS_TOP);
  UF_UI_display_nonmodal_msg(kWarningTitle, status_line(status).c_str(), UF_UI_MSG_POS_TOP);
  return status;
}

}  // namespace hlm
