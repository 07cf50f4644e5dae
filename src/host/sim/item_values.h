// What an item of an open dialog accepts: the checks and changes behind
// UF_STYLER_set_value and the script's user actions, in one place so that
// both refuse the same things.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sim.h"

namespace hlm::sim {

// Statuses of the dialog operations (texts through fail()).
enum DialogStatus : int {
  kUnknownDialog = 1701,
  kUnknownItem = 1702,
  kWrongValueKind = 1703,
  kBadSubitem = 1704,
  kUnsupportedAttribute = 1705,
  kDialogFileMissing = 1706,
  kBadDialogFile = 1707,
  kNotRegistered = 1708,
  kAnswerTooLong = 1709,
  kStaleSelection = 1710,
};

// nullopt when the change was made, else why it was refused.
using Refusal = std::optional<std::string>;

Refusal set_integer_value(DialogItem& item, int value);
Refusal set_real_value(DialogItem& item, double value);
Refusal set_text_value(DialogItem& item, std::string value);
// Replaces a list's entries; the selection is cleared.
Refusal set_list_strings(DialogItem& item, std::vector<std::string> strings);
// Selects exactly these entries of a list.
Refusal set_list_selection(DialogItem& item, std::vector<int> indices);
// Inserts an entry before `index` (-1: at the end); selected entries keep
// their selection.
Refusal insert_list_entry(DialogItem& item, int index, std::string text);
Refusal delete_list_entry(DialogItem& item, int index);
// Replaces an option menu's entries; its value goes back to the first.
Refusal set_option_entries(DialogItem& item, std::vector<std::string> entries);
// Sub-item -1 addresses the whole item (every sub-item); 0 the item itself
// when it has no sub-items.
Refusal set_sensitivity(DialogItem& item, int subitem, bool sensitive);
// The sensitivity of a sub-item (-1: 1 when any sub-item is sensitive);
// nullopt for a sub-item that does not exist.
std::optional<int> sensitivity(const DialogItem& item, int subitem);

}  // namespace hlm::sim
