// Host operations: styler dialogs (create, ask, set, free) and the menu
// registration of dialogs.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "dialog_file.h"
#include "dialog_runtime.h"
#include "internal.h"
#include "item_values.h"
#include "uf_styler.h"

namespace {

using namespace hlm::sim;

// Builds the item's kind for messages, as in "a <keyword> item", using the keyword that
// kind_keyword gives.
std::string kind_text(const DialogItem& item) {
  return "a " + std::string(kind_keyword(item.kind)) + " item";
}

// What UF_STYLER_VALUE holds for an item kind; UF_STYLER_NO_VALUE for kinds
// without a value (labels, buttons, the dialog itself).
int value_indicator(ItemKind kind) {
  // A text item's value is one string, a real item's one double, and a list item's value is its
  // whole array of entry texts. Every kind that has_integer_value accepts answers with an integer.
  if (kind == ItemKind::kText) return UF_STYLER_STRING_VALUE;
  if (kind == ItemKind::kReal) return UF_STYLER_REAL_VALUE;
  if (kind == ItemKind::kList) return UF_STYLER_STRING_PTR_VALUE;
  if (has_integer_value(kind)) return UF_STYLER_INTEGER_VALUE;
  return UF_STYLER_NO_VALUE;
}

// These are the kinds whose option texts can be asked through UF_STYLER_SUBITEM_VALUES. Only an
// option menu lets set() replace them.
bool has_options(ItemKind kind) {
  return kind == ItemKind::kRadio || kind == ItemKind::kOptionMenu ||
         kind == ItemKind::kIconChoice || kind == ItemKind::kButtonRow;
}

// Resets the indicator, the count and the whole value union. A later UF_STYLER_free_value on a
// cleared value then frees nothing, and a failed ask leaves no stale pointer behind.
void clear_value(UF_STYLER_item_value_type_p_t value) {
  value->indicator = UF_STYLER_NO_VALUE;
  value->count = 0;
  std::memset(&value->value, 0, sizeof value->value);
}

// An empty selection gives a null pointer with count 0, not an allocation of zero bytes. The array
// goes back to the caller, and UF_STYLER_free_value hands it to UF_free under
// UF_STYLER_INTEGER_PTR_VALUE. A failed malloc throws bad_alloc, which UF_STYLER_ask_value turns
// into a status.
int* host_int_array(const std::vector<int>& values) {
  if (values.empty()) return nullptr;
  auto* array = static_cast<int*>(std::malloc(values.size() * sizeof(int)));
  if (array == nullptr) throw std::bad_alloc();
  std::memcpy(array, values.data(), values.size() * sizeof(int));
  return array;
}

// The indicator is set before the copy. If host_strdup throws, UF_STYLER_ask_value clears the
// value again, so no half-built answer stays behind.
void answer_string(UF_STYLER_item_value_type_p_t value, const std::string& text) {
  value->indicator = UF_STYLER_STRING_VALUE;
  value->value.string = host_strdup(text);
}

// The count comes from the vector size, narrowed to int, and matches the array that
// host_string_array returns.
void answer_strings(UF_STYLER_item_value_type_p_t value, const std::vector<std::string>& texts) {
  value->indicator = UF_STYLER_STRING_PTR_VALUE;
  value->count = static_cast<int>(texts.size());
  value->value.strings = host_string_array(texts);
}

// Gives kWrongValueKind with a message naming the item id, its kind and what was asked of it, for
// example "... and has no sub-items".
int wrong_kind(const DialogItem& item, const char* what) {
  return fail(kWrongValueKind, item.id + " is " + kind_text(item) + " and has no " + what);
}

// Only called when the refusal is set; the refusal's text becomes the kBadSubitem message.
int refused(const Refusal& refusal) { return fail(kBadSubitem, *refusal); }

// The item an ask or set addresses, or the failure status in `status`.
DialogItem* addressed_item(int dialog_id, const UF_STYLER_item_value_type_t* value, int& status) {
  // The value is checked before any lookup, because its item_id is what names the item.
  if (value == nullptr || value->item_id == nullptr) {
    status = fail(kBadArgument, "No item given");
    return nullptr;
  }
  OpenDialog* dialog = find_open_dialog(dialog_id);
  if (dialog == nullptr) {
    status = fail(kUnknownDialog, "No open dialog " + std::to_string(dialog_id));
    return nullptr;
  }
  DialogItem* found = find_item(*dialog, value->item_id);
  // `status` is written only on failure, so a non-null result leaves the caller's 0 untouched.
  if (found == nullptr) {
    status = fail(kUnknownItem, dialog_key(dialog->file) + " defines no item " + value->item_id);
  }
  return found;
}

int ask_item_value(const DialogItem& item, UF_STYLER_item_value_type_p_t value) {
  // Dispatches on the indicator the kind implies, so ask and set_item_value agree on each kind's
  // value type.
  switch (value_indicator(item.kind)) {
    case UF_STYLER_STRING_VALUE:
      answer_string(value, item.text);
      return 0;
    case UF_STYLER_REAL_VALUE:
      value->indicator = UF_STYLER_REAL_VALUE;
      value->value.real = item.real;
      return 0;
    case UF_STYLER_STRING_PTR_VALUE:
      answer_strings(value, item.strings);
      return 0;
    case UF_STYLER_INTEGER_VALUE:
      value->indicator = UF_STYLER_INTEGER_VALUE;
      value->value.integer = item.integer;
      return 0;
    default:
      return wrong_kind(item, "value");
  }
}

int ask(const DialogItem& item, UF_STYLER_item_value_type_p_t value) {
  // `subitem_index` matters here only for sensitivity; every other attribute ignores it.
  switch (value->item_attr) {
    case UF_STYLER_SENSITIVITY: {
      // An empty optional means the item has no such sub-item index, which is reported rather than
      // answered.
      auto on = sensitivity(item, value->subitem_index);
      if (!on) {
        return fail(kBadSubitem,
                    item.id + " has no sub-item " + std::to_string(value->subitem_index));
      }
      value->indicator = UF_STYLER_INTEGER_VALUE;
      value->value.integer = *on;
      return 0;
    }
    case UF_STYLER_VALUE:
      return ask_item_value(item, value);
    case UF_STYLER_LABEL:
      answer_string(value, item.label);
      return 0;
    case UF_STYLER_SUBITEM_VALUES:
      // Kinds outside has_options have no option texts to report.
      if (!has_options(item.kind)) return wrong_kind(item, "sub-items");
      answer_strings(value, item.options);
      return 0;
    case UF_STYLER_SELECTED_VALUES:
      // Only a list has a selection. The indices are copied into a fresh array the caller must
      // free.
      if (item.kind != ItemKind::kList) return wrong_kind(item, "selection");
      value->indicator = UF_STYLER_INTEGER_PTR_VALUE;
      value->count = static_cast<int>(item.selected.size());
      value->value.integers = host_int_array(item.selected);
      return 0;
    default:
      return fail(kUnsupportedAttribute,
                  "Attribute " + std::to_string(value->item_attr) + " cannot be asked");
  }
}

// The texts of a STRING_PTR value, or nullopt when it is malformed.
std::optional<std::vector<std::string>> strings_of(const UF_STYLER_item_value_type_t* value) {
  // A negative count is malformed, and so is a positive count with no array. Count 0 with a null
  // array is an empty list.
  if (value->count < 0 || (value->count > 0 && value->value.strings == nullptr)) {
    return std::nullopt;
  }
  std::vector<std::string> texts;
  for (int i = 0; i < value->count; ++i) {
    // A null entry anywhere rejects the whole list, so a partial list is never applied.
    if (value->value.strings[i] == nullptr) return std::nullopt;
    texts.emplace_back(value->value.strings[i]);
  }
  return texts;
}

// A string indicator carrying a null pointer does not count as a text.
bool is_string(const UF_STYLER_item_value_type_t* value) {
  return value->indicator == UF_STYLER_STRING_VALUE && value->value.string != nullptr;
}

int set_item_value(DialogItem& item, const UF_STYLER_item_value_type_t* value) {
  const int expected = value_indicator(item.kind);
  if (expected == UF_STYLER_NO_VALUE) return wrong_kind(item, "value");
  // The indicator must match the kind exactly, with no conversion: an integer sent to a real item
  // is refused. A text item also needs a non-null string.
  if (value->indicator != expected || (expected == UF_STYLER_STRING_VALUE && !is_string(value))) {
    return fail(kWrongValueKind, "Value of indicator " + std::to_string(value->indicator) +
                                     " does not fit " + item.id + ", " + kind_text(item));
  }
  Refusal refusal;
  switch (expected) {
    case UF_STYLER_STRING_VALUE:
      refusal = set_text_value(item, value->value.string);
      break;
    case UF_STYLER_REAL_VALUE:
      refusal = set_real_value(item, value->value.real);
      break;
    case UF_STYLER_INTEGER_VALUE:
      refusal = set_integer_value(item, value->value.integer);
      break;
    // Only the string-array case reaches here, since NO_VALUE already returned above.
    default: {
      auto texts = strings_of(value);
      if (!texts) return fail(kBadArgument, "Malformed list of texts for " + item.id);
      refusal = set_list_strings(item, std::move(*texts));
    }
  }
  // A refusal from the item-values layer becomes kBadSubitem. An empty one means the change was
  // made.
  return refusal ? refused(refusal) : 0;
}

int set(DialogItem& item, const UF_STYLER_item_value_type_t* value) {
  // The sub-item index is used by sensitivity, list insert and list delete.
  const int index = value->subitem_index;
  Refusal refusal;
  switch (value->item_attr) {
    case UF_STYLER_SENSITIVITY:
      // Any non-zero integer turns the sub-item on.
      if (value->indicator != UF_STYLER_INTEGER_VALUE) return wrong_kind(item, "such sensitivity");
      refusal = set_sensitivity(item, index, value->value.integer != 0);
      break;
    case UF_STYLER_VALUE:
      return set_item_value(item, value);
    case UF_STYLER_LABEL:
      if (!is_string(value)) return fail(kWrongValueKind, "A label is a text");
      // A label has no refusal path; any non-null text replaces it.
      item.label = value->value.string;
      return 0;
    case UF_STYLER_LIST_INSERT:
      if (item.kind != ItemKind::kList) return wrong_kind(item, "list entries");
      if (!is_string(value)) return fail(kWrongValueKind, "A list entry is a text");
      refusal = insert_list_entry(item, index, value->value.string);
      break;
    case UF_STYLER_LIST_DELETE:
      if (item.kind != ItemKind::kList) return wrong_kind(item, "list entries");
      refusal = delete_list_entry(item, index);
      break;
    case UF_STYLER_SUBITEM_VALUES: {
      if (item.kind != ItemKind::kOptionMenu) return wrong_kind(item, "settable sub-items");
      // The entries must be given as a well-formed string array. Any other indicator is treated
      // like a malformed list.
      auto texts =
          value->indicator == UF_STYLER_STRING_PTR_VALUE ? strings_of(value) : std::nullopt;
      if (!texts) return fail(kWrongValueKind, "Option menu entries are a list of texts");
      refusal = set_option_entries(item, std::move(*texts));
      break;
    }
    case UF_STYLER_SELECTED_VALUES: {
      if (item.kind != ItemKind::kList) return wrong_kind(item, "selection");
      // Count 0 may come with a null pointer. Otherwise exactly `count` integers are copied before
      // the selection is checked.
      const bool ints = value->indicator == UF_STYLER_INTEGER_PTR_VALUE && value->count >= 0 &&
                        (value->count == 0 || value->value.integers != nullptr);
      if (!ints) return fail(kWrongValueKind, "A selection is a list of integers");
      refusal = set_list_selection(
          item, std::vector<int>(value->value.integers, value->value.integers + value->count));
      break;
    }
    default:
      return fail(kUnsupportedAttribute,
                  "Attribute " + std::to_string(value->item_attr) + " cannot be set");
  }
  return refusal ? refused(refusal) : 0;
}

int create_dialog(const char* dialog_file, UF_STYLER_callback_info_p_t callbacks, int count,
                  void* client_data, int* response) {
  // `path` lives outside the try so the catch can tell which failure happened. If
  // locate_dialog_file throws, `path` stays empty and the error is kDialogFileMissing.
  std::string path;
  int dialog_id = 0;
  try {
    path = locate_dialog_file(dialog_file);
    dialog_id = open_dialog(dialog_file, callbacks, count, client_data);
  } catch (const DialogFileError& e) {
    *response = UF_UI_ERROR;
    // A located path that exists means the file is there but could not be used, so the error is
    // kBadDialogFile.
    const bool exists = !path.empty() && std::filesystem::exists(path);
    return fail(exists ? kBadDialogFile : kDialogFileMissing, e.what());
  }
  *response = run_dialog(dialog_id);
  return 0;
}

}  // namespace

extern "C" {

int UF_STYLER_create_dialog(const char* dialog_file, UF_STYLER_callback_info_p_t callbacks,
                            int count, void* client_data, int* response) {
  // An injected failure comes before the argument checks. It still sets the response to
  // UF_UI_ERROR when one was given.
  if (int status = injected_failure("UF_STYLER_create_dialog")) {
    if (response != nullptr) *response = UF_UI_ERROR;
    return status;
  }
  if (dialog_file == nullptr || response == nullptr || count < 0) {
    return fail(kBadArgument, "UF_STYLER_create_dialog needs a dialog file and a response");
  }
  try {
    return create_dialog(dialog_file, callbacks, count, client_data, response);
  } catch (const std::exception& e) {
    *response = UF_UI_ERROR;
    return fail(kBadArgument, std::string("Dialog failed: ") + e.what());
  }
}

int UF_STYLER_ask_value(int dialog_id, UF_STYLER_item_value_type_p_t value) {
  // The value is cleared before anything else. Every failure path, the injected one included, then
  // returns a value that owns nothing.
  if (value != nullptr) clear_value(value);
  if (int status = injected_failure("UF_STYLER_ask_value")) return status;
  int status = 0;
  const DialogItem* found = addressed_item(dialog_id, value, status);
  if (found == nullptr) return status;
  try {
    return ask(*found, value);
  } catch (const std::bad_alloc&) {
    // The partial answer is cleared again, because an indicator may already name an array or
    // string that was never allocated.
    clear_value(value);
    return fail(kBadArgument, "Out of memory");
  }
}

int UF_STYLER_set_value(int dialog_id, UF_STYLER_item_value_type_p_t value) {
  // Unlike ask, set leaves the caller's value untouched; the caller still owns its contents.
  if (int status = injected_failure("UF_STYLER_set_value")) return status;
  int status = 0;
  DialogItem* found = addressed_item(dialog_id, value, status);
  if (found == nullptr) return status;
  try {
    return set(*found, value);
  } catch (const std::bad_alloc&) {
    return fail(kBadArgument, "Out of memory");
  }
}

int UF_STYLER_free_value(UF_STYLER_item_value_type_p_t value) {
  if (int status = injected_failure("UF_STYLER_free_value")) return status;
  if (value == nullptr) return fail(kBadArgument, "No value to free");
  // Only the three indicators that hand out memory free anything. Every other indicator owns
  // nothing.
  switch (value->indicator) {
    case UF_STYLER_STRING_VALUE:
      UF_free(value->value.string);
      break;
    case UF_STYLER_STRING_PTR_VALUE:
      UF_free_string_array(value->count, value->value.strings);
      break;
    case UF_STYLER_INTEGER_PTR_VALUE:
      UF_free(value->value.integers);
      break;
    default:
      break;
  }
  // After clearing, the indicator is NO_VALUE, so freeing the same value again does nothing.
  clear_value(value);
  return 0;
}

int UF_MB_add_styler_actions(UF_MB_styler_actions_p_t actions) {
  if (int status = injected_failure("UF_MB_add_styler_actions")) return status;
  if (actions == nullptr) return fail(kBadArgument, "No menu actions given");
  Session& s = session();
  // The actions array ends at the first entry with a null dialog_file.
  for (; actions->dialog_file != nullptr; ++actions) {
    const std::string file = actions->dialog_file;
    // An earlier menu entry with the same dialog_key is removed first. Registering a dialog again
    // moves it to the end with its newest callbacks.
    std::erase_if(s.menu,
                  [&](const auto& entry) { return dialog_key(entry.first) == dialog_key(file); });
    s.menu.emplace_back(file, actions->callbacks);
    s.menu_client_data[file] = actions->client_data;
  }
  return 0;
}

}  // extern "C"
