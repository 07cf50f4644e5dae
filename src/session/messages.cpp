// The error window and the host's failure texts.
#include "session/messages.h"

#include <array>
#include <string>

#include "session/text_catalogue.h"
#include "uf.h"
#include "uf_shown.h"

namespace hlm {

void show_error_text(std::string_view text, int position) {
  // A window without a title reads as no error at all: a catalogue that
  // empties the title gets the built-in one.
  std::string title = getNativeText("error:Error!!!");
  if (title.empty()) title = "Error!!!";
  const std::string message(text);
  // A host that counts errors learns it from the plug-in, not from the
  // title it would have to read from the catalogue again (uf_shown.h).
  if (hlm_next_message_is_error != nullptr) hlm_next_message_is_error();
  UF_UI_display_nonmodal_msg(title.c_str(), message.c_str(), position);
}

void show_error(std::string_view literal, int position) {
  show_error_text(getNativeText(literal), position);
}

void log_line(std::string_view text) {
  const std::string line = std::string(text) + "\n";
  UF_print_syslog(line.c_str(), FALSE);
}

std::string host_fail_message(int status) {
  std::array<char, UF_FAIL_MESSAGE_BUFSIZE> text{};
  if (UF_get_fail_message(status, text.data()) != 0) return {};
  text.back() = '\0';  // never trust the host to terminate
  return text.data();
}

}  // namespace hlm
