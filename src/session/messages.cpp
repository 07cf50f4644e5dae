// The error window and the host's failure texts.
#include "session/messages.h"

#include <array>

#include "session/text_catalogue.h"
#include "uf.h"

namespace hlm {

void show_error_text(std::string_view text, int position) {
  const std::string title = getNativeText("error:Error!!!");
  const std::string message(text);
  UF_UI_display_nonmodal_msg(title.c_str(), message.c_str(), position);
}

void show_error(std::string_view literal, int position) {
  show_error_text(getNativeText(literal), position);
}

std::string host_fail_message(int status) {
  std::array<char, UF_FAIL_MESSAGE_BUFSIZE> text{};
  if (UF_get_fail_message(status, text.data()) != 0) return {};
  text.back() = '\0';  // never trust the host to terminate
  return text.data();
}

}  // namespace hlm
