/*
 * Shows tool library errors in a nonmodal message window titled with the catalogue's error title.
 */
#include "tool_messages.h"

#include "language.h"
#include "uf_ui.h"

void show_tool_error(const std::string& text, int position) {
  const std::string title = getNativeText("error:Error!!!");
  UF_UI_display_nonmodal_msg(title.c_str(), text.c_str(), position);
}
