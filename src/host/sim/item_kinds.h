// The item kinds of the .dlg format and what each kind holds: its keyword,
// whether its value is an integer, whether it has sub-items with options and
// sensitivities of their own, whether pressing a sub-item sets the value.
#pragma once

#include <optional>
#include <string_view>

namespace hlm::sim {

enum class ItemKind {
  kDialog,
  kLabel,
  kText,
  kInteger,
  kReal,
  kToggle,
  kRadio,
  kOptionMenu,
  kList,
  kIconChoice,
  kButton,
  kButtonRow
};

// The kind's keyword in a dialog file ("option_menu"); "dialog" for the
// dialog itself.
std::string_view kind_keyword(ItemKind kind);
// The kind of an item keyword; nullopt for a word that names none (the
// dialog's own keyword included, which no item takes).
std::optional<ItemKind> kind_from_keyword(std::string_view keyword);

// Kinds whose value is an integer (toggle, radio, option menu, ...).
bool has_integer_value(ItemKind kind);
// Kinds whose options are sub-items fixed by the dialog file, each with its
// own sensitivity (radio, icon choice, button row).
bool has_subitem_sensitivity(ItemKind kind);
// Kinds that list options: those with sub-items and the option menu, whose
// entries may also come at run time.
bool takes_options(ItemKind kind);
// Whether pressing a sub-item of the kind makes it the item's value.
bool press_sets_value(ItemKind kind);

}  // namespace hlm::sim
