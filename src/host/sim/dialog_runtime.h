// Open dialog instances as the styler operations and the dialog API share
// them: lookup, callbacks and the modal run of one dialog.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "sim.h"

namespace hlm::sim {

// The open dialog with that id; nullptr when there is none.
OpenDialog* find_open_dialog(int dialog_id);
// The item of an open dialog; nullptr when the dialog file does not define it.
DialogItem* find_item(OpenDialog& dialog, std::string_view item_id);
// Whether the dialog's callback table has an entry for the item and reason.
bool has_callback(const OpenDialog& dialog, std::string_view item_id, int reason);
// Takes the next script queued for the dialog file; nullopt when none is.
std::optional<DialogScript> take_dialog_script(const std::string& dialog_file);
// Runs an opened dialog modally: constructor, the queued user actions, the
// closing button, destructor; closes it and returns UF_UI_OK or UF_UI_CANCEL.
int run_dialog(int dialog_id);
// Records a user action that could not be done, printing it to stderr.
void record_action_failure(const std::string& text);

}  // namespace hlm::sim
