/*
 * Wraps the styler's ask and set calls on one item of an open dialog. item_request builds each
 * request, and ask or set chooses whether the status also goes through HLM_REPORT. Every ask
 * copies the host's value into a C++ value and then frees the host's copy. Every set points the
 * request at the caller's data only for the length of the call.
 */
#include "dialog_items.h"

#include "debug_report.h"
#include "uf_styler.h"

namespace {

constexpr const char* kSource = "hlmverify";

// Zero-initialised, so count, indicator and value start empty; subitem 0 suits items that have no
// subitems.
UF_STYLER_item_value_type_t item_request(const char* item_id, int attribute) {
  UF_STYLER_item_value_type_t object{};
  object.item_id = item_id;
  object.item_attr = attribute;
  object.subitem_index = 0;
  return object;
}

// Either path returns the host status; with report set, the status also goes to HLM_REPORT under
// this file's source name.
int ask(int dialog_id, UF_STYLER_item_value_type_t& object, bool report) {
  if (report) return HLM_REPORT(kSource, UF_STYLER_ask_value(dialog_id, &object));
  return UF_STYLER_ask_value(dialog_id, &object);
}

int set(int dialog_id, UF_STYLER_item_value_type_t& object, bool report) {
  if (report) return HLM_REPORT(kSource, UF_STYLER_set_value(dialog_id, &object));
  return UF_STYLER_set_value(dialog_id, &object);
}

// The free status is reported but not returned, so callers still get the value they asked for.
void release(UF_STYLER_item_value_type_t& object) {
  HLM_REPORT(kSource, UF_STYLER_free_value(&object));
}

}  // namespace

std::optional<std::string> ask_item_string(int dialog_id, const char* item_id, bool report) {
  UF_STYLER_item_value_type_t object = item_request(item_id, UF_STYLER_VALUE);
  // A failed ask returns before release, so the free runs only after a successful ask.
  if (ask(dialog_id, object, report) != 0) return std::nullopt;
  std::optional<std::string> text;
  // A null string gives nullopt, yet the host value is still released; the text is copied before
  // that.
  if (object.value.string != nullptr) text = object.value.string;
  release(object);
  return text;
}

std::optional<int> ask_item_integer(int dialog_id, const char* item_id, bool report) {
  UF_STYLER_item_value_type_t object = item_request(item_id, UF_STYLER_VALUE);
  if (ask(dialog_id, object, report) != 0) return std::nullopt;
  // The integer is copied out before the host value is freed.
  int value = object.value.integer;
  release(object);
  return value;
}

int set_item_string(int dialog_id, const char* item_id, const std::string& text, bool report) {
  UF_STYLER_item_value_type_t object = item_request(item_id, UF_STYLER_VALUE);
  object.count = 1;
  object.indicator = UF_STYLER_STRING_VALUE;
  // The request borrows the caller's text, which stays alive until set returns; nothing is
  // released afterwards because the host allocated nothing.
  object.value.string = const_cast<char*>(text.c_str());
  return set(dialog_id, object, report);
}

int set_item_integer(int dialog_id, const char* item_id, int value, bool report) {
  UF_STYLER_item_value_type_t object = item_request(item_id, UF_STYLER_VALUE);
  object.count = 1;
  object.indicator = UF_STYLER_INTEGER_VALUE;
  object.value.integer = value;
  return set(dialog_id, object, report);
}

int set_item_label(int dialog_id, const char* item_id, const std::string& label, bool report) {
  UF_STYLER_item_value_type_t object = item_request(item_id, UF_STYLER_LABEL);
  object.count = 1;
  object.indicator = UF_STYLER_STRING_VALUE;
  object.value.string = const_cast<char*>(label.c_str());
  return set(dialog_id, object, report);
}

int set_item_sensitivity(int dialog_id, const char* item_id, int subitem, int on) {
  UF_STYLER_item_value_type_t object = item_request(item_id, UF_STYLER_SENSITIVITY);
  object.subitem_index = subitem;
  object.count = 1;
  object.indicator = UF_STYLER_INTEGER_VALUE;
  object.value.integer = on;
  // Goes straight to the host, not through HLM_REPORT, and returns its status unchanged.
  return UF_STYLER_set_value(dialog_id, &object);
}
