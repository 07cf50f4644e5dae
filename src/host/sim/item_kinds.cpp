/*
 * Maps each item kind to its dialog-file keyword and back through one table, and says by kind
 * which values and sub-item behaviours an item has. The dialog kind is kept out of the table, so
 * kind_keyword names it separately and kind_from_keyword can never return it. takes_options is
 * built on has_subitem_sensitivity, so a kind added there also takes options.
 */
#include "item_kinds.h"

#include <array>

namespace hlm::sim {
namespace {

struct KindName {
  ItemKind kind;
  std::string_view keyword;
};

// Eleven entries, one for every kind but kDialog. Both lookups scan them in this order and stop at
// the first match.
constexpr std::array<KindName, 11> kKindNames = {{
    {ItemKind::kLabel, "label"},
    {ItemKind::kText, "text"},
    {ItemKind::kInteger, "integer"},
    {ItemKind::kReal, "real"},
    {ItemKind::kToggle, "toggle"},
    {ItemKind::kRadio, "radio"},
    {ItemKind::kOptionMenu, "option_menu"},
    {ItemKind::kList, "list"},
    {ItemKind::kIconChoice, "icon_choice"},
    {ItemKind::kButton, "button"},
    {ItemKind::kButtonRow, "button_row"},
}};

}  // namespace

std::string_view kind_keyword(ItemKind kind) {
  if (kind == ItemKind::kDialog) return "dialog";
  for (const auto& entry : kKindNames) {
    if (entry.kind == kind) return entry.keyword;
  }
  // Reached only for a value that is neither kDialog nor in the table, such as an integer cast to
  // ItemKind.
  return "unknown";
}

std::optional<ItemKind> kind_from_keyword(std::string_view keyword) {
  for (const auto& entry : kKindNames) {
    if (entry.keyword == keyword) return entry.kind;
  }
  return std::nullopt;
}

bool has_integer_value(ItemKind kind) {
  switch (kind) {
    case ItemKind::kInteger:
    case ItemKind::kToggle:
    case ItemKind::kRadio:
    case ItemKind::kOptionMenu:
    case ItemKind::kIconChoice:
    case ItemKind::kButtonRow:
      return true;
    default:
      return false;
  }
}

bool has_subitem_sensitivity(ItemKind kind) {
  return kind == ItemKind::kRadio || kind == ItemKind::kIconChoice || kind == ItemKind::kButtonRow;
}

bool takes_options(ItemKind kind) {
  return has_subitem_sensitivity(kind) || kind == ItemKind::kOptionMenu;
}

bool press_sets_value(ItemKind kind) {
  return kind == ItemKind::kButtonRow || kind == ItemKind::kIconChoice;
}

}  // namespace hlm::sim
