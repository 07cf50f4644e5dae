// Item values and sensitivity of an open dialog, checked as a host checks
// what a program or the user puts into its controls.
#include "item_values.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "dialog_file.h"

namespace hlm::sim {
namespace {

std::string kind_text(const DialogItem& item) {
  return "a " + std::string(kind_keyword(item.kind)) + " item";
}

// Refusal for a setter called on an item of the wrong kind. For example, a text item with id
// "name" asked for an integer gives "name is a text item and takes no integer value".
Refusal wrong_kind(const DialogItem& item, const char* what) {
  return item.id + " is " + kind_text(item) + " and takes no " + what;
}

int count_of(const std::vector<std::string>& v) { return static_cast<int>(v.size()); }

}  // namespace

// Toggles store any nonzero value as 1, and integer items take any value. Radio, option menu, icon
// choice and button row must name one of their options, 0 to options - 1.
Refusal set_integer_value(DialogItem& item, int value) {
  if (!has_integer_value(item.kind)) return wrong_kind(item, "integer value");
  const int options = count_of(item.options);
  if (item.kind == ItemKind::kToggle) {
    item.integer = value != 0 ? 1 : 0;
    return std::nullopt;
  }
  // An empty option menu shows nothing; 0 is the only value it can hold.
  const bool empty_menu = item.kind == ItemKind::kOptionMenu && options == 0 && value == 0;
  // With 3 options, 2 is stored and 3 is refused as "has no option 3 (it has 3)". An option menu
  // with no options accepts only 0, and every other value is refused.
  if (item.kind != ItemKind::kInteger && !empty_menu && (value < 0 || value >= options)) {
    return item.id + " has no option " + std::to_string(value) + " (it has " +
           std::to_string(options) + ")";
  }
  item.integer = value;
  return std::nullopt;
}

Refusal set_real_value(DialogItem& item, double value) {
  if (item.kind != ItemKind::kReal) return wrong_kind(item, "real value");
  // isfinite turns away NaN and both infinities; any finite value is stored unchanged.
  if (!std::isfinite(value)) return item.id + " takes finite numbers only";
  item.real = value;
  return std::nullopt;
}

Refusal set_text_value(DialogItem& item, std::string value) {
  if (item.kind != ItemKind::kText) return wrong_kind(item, "text value");
  item.text = std::move(value);
  return std::nullopt;
}

Refusal set_list_strings(DialogItem& item, std::vector<std::string> strings) {
  if (item.kind != ItemKind::kList) return wrong_kind(item, "list entries");
  item.strings = std::move(strings);
  // The old selected indices point into entries that are gone, so they are dropped rather than
  // carried over.
  item.selected.clear();
  return std::nullopt;
}

Refusal set_list_selection(DialogItem& item, std::vector<int> indices) {
  if (item.kind != ItemKind::kList) return wrong_kind(item, "selection");
  // The std::set drops duplicates and sorts, so {2, 0, 2} is stored as {0, 2}. One index out of
  // range refuses the whole request and leaves the old selection as it was.
  std::set<int> unique;
  for (int index : indices) {
    if (index < 0 || index >= count_of(item.strings)) {
      return item.id + " has no entry " + std::to_string(index);
    }
    unique.insert(index);
  }
  // Duplicates do not count twice, so {1, 1} is allowed on a single-selection list but {0, 1} is
  // not.
  if (!item.multiple_selection && unique.size() > 1) {
    return item.id + " allows one selected entry";
  }
  item.selected.assign(unique.begin(), unique.end());
  return std::nullopt;
}

Refusal insert_list_entry(DialogItem& item, int index, std::string text) {
  if (item.kind != ItemKind::kList) return wrong_kind(item, "list entries");
  const int size = count_of(item.strings);
  // -1 appends: with 4 entries it becomes 4. Index 4 itself is also accepted, and 5 is refused.
  if (index == -1) index = size;
  if (index < 0 || index > size) {
    return item.id + ": cannot insert at " + std::to_string(index) + " into " +
           std::to_string(size) + " entries";
  }
  item.strings.insert(item.strings.begin() + index, std::move(text));
  // Selected indices at or after the insertion point move up one, so the same entries stay
  // selected. Inserting at 1 turns {0, 2} into {0, 3}.
  for (int& selected : item.selected) {
    if (selected >= index) ++selected;
  }
  return std::nullopt;
}

Refusal delete_list_entry(DialogItem& item, int index) {
  if (item.kind != ItemKind::kList) return wrong_kind(item, "list entries");
  if (index < 0 || index >= count_of(item.strings)) {
    return item.id + " has no entry " + std::to_string(index);
  }
  item.strings.erase(item.strings.begin() + index);
  // The deleted entry leaves the selection before the later ones shift down. Deleting 1 from {1,
  // 3} gives {2}.
  std::erase(item.selected, index);
  for (int& selected : item.selected) {
    if (selected > index) --selected;
  }
  return std::nullopt;
}

Refusal set_option_entries(DialogItem& item, std::vector<std::string> entries) {
  if (item.kind != ItemKind::kOptionMenu) return wrong_kind(item, "option menu entries");
  item.options = std::move(entries);
  // Reset to the first entry, because the old index may not exist among the new entries.
  item.integer = 0;
  return std::nullopt;
}

// The item's kind is not consulted; the length of the sensitivity vector alone decides which
// sub-items exist. -1 sets every slot, and it succeeds even when there are none.
Refusal set_sensitivity(DialogItem& item, int subitem, bool sensitive) {
  const int value = sensitive ? 1 : 0;
  const int size = static_cast<int>(item.sensitivity.size());
  if (subitem == -1) {
    std::fill(item.sensitivity.begin(), item.sensitivity.end(), value);
    return std::nullopt;
  }
  if (subitem < 0 || subitem >= size) {
    return item.id + " has no sub-item " + std::to_string(subitem);
  }
  item.sensitivity[subitem] = value;
  return std::nullopt;
}

std::optional<int> sensitivity(const DialogItem& item, int subitem) {
  const auto& s = item.sensitivity;
  if (subitem == -1) {
    // For -1 the answer is 1 if any sub-item is sensitive. It is 0 if none is, or if the item has
    // no sub-items.
    return std::any_of(s.begin(), s.end(), [](int v) { return v != 0; }) ? 1 : 0;
  }
  if (subitem < 0 || subitem >= static_cast<int>(s.size())) return std::nullopt;
  return s[subitem];
}

}  // namespace hlm::sim
