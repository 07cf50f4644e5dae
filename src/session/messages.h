// What the plug-in tells the user: the error window every user-level failure
// shows, titled with the catalogue's error title, lines of the session log,
// and the host's own text for a failed call.
#pragma once

#include <string>
#include <string_view>

#include "uf_ui.h"

namespace hlm {

// Shows `text` as it is (a host text, or a catalogue text with a name added)
// in a message window titled with the catalogue text of "error:Error!!!".
void show_error_text(std::string_view text, int position = UF_UI_MSG_POS_TOP);
// Shows the catalogue text of `literal` ("tag:default") the same way.
void show_error(std::string_view literal, int position = UF_UI_MSG_POS_TOP);

// Writes `text` as one line to the host's session log, where what a run did
// and why something failed is kept for the user (never to the process's own
// output, which the host does not show).
void log_line(std::string_view text);

// The host's text for a failed call's status; "" when it knows none.
std::string host_fail_message(int status);

}  // namespace hlm
