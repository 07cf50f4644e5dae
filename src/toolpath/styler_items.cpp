/*
 * Turns typed reads and writes of styler dialog items into UF_STYLER value requests. request fills
 * in the item, attribute and subitem. ask runs UF_STYLER_ask_value, hands the answer to a reader
 * lambda and then frees it, while set sends a filled request through UF_STYLER_set_value. Every
 * host status goes through report to debug_report with the dialog's source name and the caller's
 * line. Only the asks signal a refusal, as nullopt or an empty vector; the set calls return
 * nothing.
 */
#include "styler_items.h"

#include "debug_report.h"
#include "uf_styler.h"

namespace hlm::toolpath {
namespace {

// These texts only name the host call in the reports; they are never executed.
constexpr const char* kAskText = "UF_STYLER_ask_value(dialog_id, &value)";
constexpr const char* kSetText = "UF_STYLER_set_value(dialog_id, &value)";
constexpr const char* kFreeText = "UF_STYLER_free_value(&value)";

// ask compares this result with 0 to decide whether the host refused.
int report(DialogRef dialog, const Where& where, const char* call_text, int status) {
  return debug_report(dialog.source, static_cast<int>(where.line()), call_text, status);
}

// subitem defaults to 0; list insert and delete carry their position or index in it.
UF_STYLER_item_value_type_t request(const char* item, int attribute, int subitem = 0) {
  UF_STYLER_item_value_type_t value{};
  value.item_id = item;
  value.item_attr = attribute;
  value.subitem_index = subitem;
  return value;
}

// Asks an item's attribute and hands the answer to `read` before releasing
// it; false when the host refused the ask.
template <typename Read>
bool ask(DialogRef dialog, const char* item, int attribute, const Where& where, Read read) {
  UF_STYLER_item_value_type_t value = request(item, attribute);
  if (report(dialog, where, kAskText, UF_STYLER_ask_value(dialog.id, &value)) != 0) return false;
  // read must copy what it needs out of value, because the next line releases the host's memory.
  read(value);
  // A failing free is only reported, and ask still returns true.
  report(dialog, where, kFreeText, UF_STYLER_free_value(&value));
  return true;
}

void set(DialogRef dialog, UF_STYLER_item_value_type_t& value, const Where& where) {
  report(dialog, where, kSetText, UF_STYLER_set_value(dialog.id, &value));
}

void set_string(DialogRef dialog, const char* item, int attribute, int subitem,
                std::string_view text, const Where& where) {
  // value.string takes a non-const char*, so the copy provides a writable buffer that lives until
  // set returns.
  std::string copy(text);
  UF_STYLER_item_value_type_t value = request(item, attribute, subitem);
  value.indicator = UF_STYLER_STRING_VALUE;
  value.value.string = copy.data();
  set(dialog, value, where);
}

}  // namespace

std::optional<int> ask_integer(DialogRef dialog, const char* item, Where where) {
  int result = 0;
  if (!ask(dialog, item, UF_STYLER_VALUE, where,
           [&](const UF_STYLER_item_value_type_t& v) { result = v.value.integer; })) {
    return std::nullopt;
  }
  return result;
}

std::optional<std::string> ask_text(DialogRef dialog, const char* item, Where where) {
  std::string result;
  if (!ask(dialog, item, UF_STYLER_VALUE, where, [&](const UF_STYLER_item_value_type_t& v) {
        // A null string from the host leaves result empty, so the item reads as "".
        if (v.value.string != nullptr) result = v.value.string;
      })) {
    return std::nullopt;
  }
  return result;
}

std::vector<std::string> ask_list_strings(DialogRef dialog, const char* item, Where where) {
  std::vector<std::string> result;
  ask(dialog, item, UF_STYLER_VALUE, where, [&](const UF_STYLER_item_value_type_t& v) {
    // A null array yields an empty vector even though the ask succeeded, which callers cannot tell
    // apart from a refusal.
    if (v.value.strings == nullptr) return;
    for (int i = 0; i < v.count; ++i) {
      // Null entries become "" so that the result keeps one element per counted entry.
      result.emplace_back(v.value.strings[i] ? v.value.strings[i] : "");
    }
  });
  return result;
}

std::vector<int> ask_selected_indices(DialogRef dialog, const char* item, Where where) {
  std::vector<int> result;
  ask(dialog, item, UF_STYLER_SELECTED_VALUES, where, [&](const UF_STYLER_item_value_type_t& v) {
    // A null array or a count of 0 or less leaves the result empty.
    if (v.value.integers != nullptr && v.count > 0) {
      result.assign(v.value.integers, v.value.integers + v.count);
    }
  });
  return result;
}

void set_integer(DialogRef dialog, const char* item, int value, Where where) {
  UF_STYLER_item_value_type_t request_value = request(item, UF_STYLER_VALUE);
  request_value.indicator = UF_STYLER_INTEGER_VALUE;
  request_value.value.integer = value;
  set(dialog, request_value, where);
}

void set_text(DialogRef dialog, const char* item, std::string_view text, Where where) {
  set_string(dialog, item, UF_STYLER_VALUE, 0, text, where);
}

void set_label(DialogRef dialog, const char* item, std::string_view text, Where where) {
  set_string(dialog, item, UF_STYLER_LABEL, 0, text, where);
}

void set_sensitivity(DialogRef dialog, const char* item, bool sensitive, Where where) {
  UF_STYLER_item_value_type_t value = request(item, UF_STYLER_SENSITIVITY);
  value.indicator = UF_STYLER_INTEGER_VALUE;
  // The host receives sensitivity as the integer 1 or 0.
  value.value.integer = sensitive ? 1 : 0;
  set(dialog, value, where);
}

void set_option_entries(DialogRef dialog, const char* item, const std::vector<std::string>& entries,
                        Where where) {
  // The pointers point into these copies, which must stay unchanged and alive until set returns;
  // the caller's entries are const and cannot be handed over as char*.
  std::vector<std::string> copies(entries);
  std::vector<char*> pointers;
  pointers.reserve(copies.size());
  for (std::string& entry : copies) pointers.push_back(entry.data());
  UF_STYLER_item_value_type_t value = request(item, UF_STYLER_SUBITEM_VALUES);
  value.indicator = UF_STYLER_STRING_PTR_VALUE;
  value.count = static_cast<int>(pointers.size());
  value.value.strings = pointers.data();
  set(dialog, value, where);
}

void insert_list_entry(DialogRef dialog, const char* item, std::string_view text, int position,
                       Where where) {
  // The insert position travels in the subitem index.
  set_string(dialog, item, UF_STYLER_LIST_INSERT, position, text, where);
}

void delete_list_entry(DialogRef dialog, const char* item, int index, Where where) {
  // The index of the entry to delete travels in the subitem index, and no value is attached.
  UF_STYLER_item_value_type_t value = request(item, UF_STYLER_LIST_DELETE, index);
  set(dialog, value, where);
}

}  // namespace hlm::toolpath
