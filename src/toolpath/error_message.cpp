/*
 * Shows error text in a non-modal host window at the top, under the catalogue title; show_error
 * looks its literal up first.
 */
#include "error_message.h"

#include <string>

#include "language.h"
#include "uf_ui.h"

namespace hlm::toolpath {

void show_error_text(std::string_view text) {
  const std::string title = getNativeText("error:Error!!!");
  const std::string message(text);
  UF_UI_display_nonmodal_msg(title.c_str(), message.c_str(), UF_UI_MSG_POS_TOP);
}

void show_error(std::string_view literal) { show_error_text(getNativeText(literal)); }

}  // namespace hlm::toolpath
