// Reading and setting items of an open styler dialog as C++ values. Every
// value asked is released at once; statuses go through debug_report where the
// caller asks for it.
#pragma once

#include <optional>
#include <string>

// The item's text; nullopt when the ask failed or the host gave no text.
std::optional<std::string> ask_item_string(int dialog_id, const char* item_id, bool report);
// The item's integer value; nullopt when the ask failed.
std::optional<int> ask_item_integer(int dialog_id, const char* item_id, bool report);

// Each returns the host status.
int set_item_string(int dialog_id, const char* item_id, const std::string& text, bool report);
int set_item_integer(int dialog_id, const char* item_id, int value, bool report);
int set_item_label(int dialog_id, const char* item_id, const std::string& label, bool report);
// Sensitivity of one subitem (0 for an item without subitems): 1 on, 0 off.
int set_item_sensitivity(int dialog_id, const char* item_id, int subitem, int on);
