// Asking and setting dialog items through the host's item value record.
#include "session/dialog_values.h"

#include "session/host_call_report.h"
#include "session/messages.h"
#include "session/text_catalogue.h"
#include "uf_ui.h"

namespace hlm {
namespace {

// The call texts the warnings show, one per host operation.
constexpr const char* kAskText = "UF_STYLER_ask_value(dialog_id, &object)";
constexpr const char* kSetText = "UF_STYLER_set_value(dialog_id, &object)";
constexpr const char* kFreeText = "UF_STYLER_free_value(&object)";

int report(const DialogRef& dialog, bool reported, const Where& where, const char* call_text,
           int status) {
  if (!reported) return status;
  return debug_report(dialog.source, static_cast<int>(where.line()), call_text, status);
}

UF_STYLER_item_value_type_t request(const char* item, int attribute, int subitem = 0) {
  UF_STYLER_item_value_type_t value{};
  value.item_id = item;
  value.item_attr = attribute;
  value.subitem_index = subitem;
  return value;
}

// One ask of an item's attribute; the host's value is released when this
// goes, however the caller leaves. The value counts as filled only when the
// host says it holds the kind asked for (`expected`): a dialog file that
// declares an item with another kind than the plug-in expects gives a value
// whose union member is not the one the caller would read.
class AskedValue {
 public:
  AskedValue(DialogRef dialog, const char* item, int attribute, int expected, const Where& where)
      : dialog_(dialog), where_(where), value_(request(item, attribute)) {
    answered_ = report(dialog_, dialog_.report_calls, where_, kAskText,
                       UF_STYLER_ask_value(dialog_.id, &value_)) == 0;
    filled_ = answered_ && value_.indicator == expected;
    // A list without entries may come back with no value at all.
    const bool empty_list =
        answered_ && value_.indicator == UF_STYLER_NO_VALUE &&
        (expected == UF_STYLER_STRING_PTR_VALUE || expected == UF_STYLER_INTEGER_PTR_VALUE);
    if (answered_ && !filled_ && !empty_list) {
      // Reported like a failed call, whatever the caller's reporting choice:
      // the dialog file and the plug-in disagree, which the user must learn.
      debug_report(dialog_.source, static_cast<int>(where_.line()), kAskText, kWrongValueKind);
    }
  }
  ~AskedValue() {
    if (answered_) {
      report(dialog_, dialog_.report_releases, where_, kFreeText, UF_STYLER_free_value(&value_));
    }
  }
  AskedValue(const AskedValue&) = delete;
  AskedValue& operator=(const AskedValue&) = delete;

  // Whether the host answered with a value of the kind asked for; the value
  // is only valid then.
  bool filled() const { return filled_; }
  const UF_STYLER_item_value_type_t& value() const { return value_; }

 private:
  DialogRef dialog_;
  Where where_;
  UF_STYLER_item_value_type_t value_;
  bool answered_ = false;
  bool filled_ = false;
};

int set(DialogRef dialog, UF_STYLER_item_value_type_t& value, const Where& where) {
  return report(dialog, dialog.report_calls, where, kSetText,
                UF_STYLER_set_value(dialog.id, &value));
}

int set_one_integer(DialogRef dialog, const char* item, int attribute, int subitem, int number,
                    const Where& where) {
  UF_STYLER_item_value_type_t value = request(item, attribute, subitem);
  value.indicator = UF_STYLER_INTEGER_VALUE;
  value.count = 1;
  value.value.integer = number;
  return set(dialog, value, where);
}

int set_one_string(DialogRef dialog, const char* item, int attribute, int subitem,
                   std::string_view text, const Where& where) {
  std::string copy(text);  // the record holds a mutable pointer; the host only reads it
  UF_STYLER_item_value_type_t value = request(item, attribute, subitem);
  value.indicator = UF_STYLER_STRING_VALUE;
  value.count = 1;
  value.value.string = copy.data();
  return set(dialog, value, where);
}

}  // namespace

std::optional<int> ask_integer(DialogRef dialog, const char* item, Where where) {
  const AskedValue asked(dialog, item, UF_STYLER_VALUE, UF_STYLER_INTEGER_VALUE, where);
  if (!asked.filled()) return std::nullopt;
  return asked.value().value.integer;
}

std::optional<double> ask_real(DialogRef dialog, const char* item, Where where) {
  const AskedValue asked(dialog, item, UF_STYLER_VALUE, UF_STYLER_REAL_VALUE, where);
  if (!asked.filled()) return std::nullopt;
  return asked.value().value.real;
}

std::optional<std::string> ask_string(DialogRef dialog, const char* item, Where where) {
  const AskedValue asked(dialog, item, UF_STYLER_VALUE, UF_STYLER_STRING_VALUE, where);
  if (!asked.filled()) return std::nullopt;
  const char* text = asked.value().value.string;
  return std::string(text != nullptr ? text : "");
}

std::vector<std::string> ask_list_strings(DialogRef dialog, const char* item, Where where) {
  const AskedValue asked(dialog, item, UF_STYLER_VALUE, UF_STYLER_STRING_PTR_VALUE, where);
  std::vector<std::string> entries;
  if (!asked.filled() || asked.value().value.strings == nullptr) return entries;
  // Entries without text are kept, so that indices still match the list's.
  for (int i = 0; i < asked.value().count; ++i) {
    const char* entry = asked.value().value.strings[i];
    entries.emplace_back(entry != nullptr ? entry : "");
  }
  return entries;
}

std::vector<int> ask_selected_indices(DialogRef dialog, const char* item, Where where) {
  const AskedValue asked(dialog, item, UF_STYLER_SELECTED_VALUES, UF_STYLER_INTEGER_PTR_VALUE,
                         where);
  const UF_STYLER_item_value_type_t& value = asked.value();
  if (!asked.filled() || value.value.integers == nullptr || value.count <= 0) return {};
  return std::vector<int>(value.value.integers, value.value.integers + value.count);
}

int set_integer(DialogRef dialog, const char* item, int value, Where where) {
  return set_one_integer(dialog, item, UF_STYLER_VALUE, 0, value, where);
}

int set_real(DialogRef dialog, const char* item, double value, Where where) {
  UF_STYLER_item_value_type_t object = request(item, UF_STYLER_VALUE);
  object.indicator = UF_STYLER_REAL_VALUE;
  object.count = 1;
  object.value.real = value;
  return set(dialog, object, where);
}

int set_string(DialogRef dialog, const char* item, std::string_view text, Where where) {
  return set_one_string(dialog, item, UF_STYLER_VALUE, 0, text, where);
}

int set_label(DialogRef dialog, const char* item, std::string_view text, Where where) {
  return set_one_string(dialog, item, UF_STYLER_LABEL, 0, text, where);
}

int set_sensitivity(DialogRef dialog, const char* item, bool sensitive, Where where) {
  return set_subitem_sensitivity(dialog, item, 0, sensitive, where);
}

int set_subitem_sensitivity(DialogRef dialog, const char* item, int subitem, bool sensitive,
                            Where where) {
  return set_one_integer(dialog, item, UF_STYLER_SENSITIVITY, subitem, sensitive ? 1 : 0, where);
}

int set_option_entries(DialogRef dialog, const char* item, const std::vector<std::string>& entries,
                       Where where) {
  std::vector<std::string> copies(entries);
  std::vector<char*> pointers;
  pointers.reserve(copies.size());
  for (std::string& entry : copies) pointers.push_back(entry.data());
  UF_STYLER_item_value_type_t value = request(item, UF_STYLER_SUBITEM_VALUES);
  value.indicator = UF_STYLER_STRING_PTR_VALUE;
  value.count = static_cast<int>(pointers.size());
  value.value.strings = pointers.data();
  return set(dialog, value, where);
}

int insert_list_entry(DialogRef dialog, const char* item, std::string_view text, int position,
                      Where where) {
  return set_one_string(dialog, item, UF_STYLER_LIST_INSERT, position, text, where);
}

int delete_list_entry(DialogRef dialog, const char* item, int index, Where where) {
  UF_STYLER_item_value_type_t value = request(item, UF_STYLER_LIST_DELETE, index);
  return set(dialog, value, where);
}

void set_labels(DialogRef dialog, std::span<const ItemLabel> labels) {
  for (const ItemLabel& label : labels) {
    set_label(dialog, label.item, getNativeText(label.literal));
  }
}

int open_sub_dialog(const char* dialog_file, std::span<UF_STYLER_callback_info_t> callbacks,
                    void* client_data) {
  int response = 0;
  const int status = UF_STYLER_create_dialog(
      dialog_file, callbacks.data(), static_cast<int>(callbacks.size()), client_data, &response);
  if (status != 0) {
    const std::string message = host_fail_message(status);
    UF_UI_set_status(message.c_str());
    log_line(message);
  }
  return status;
}

}  // namespace hlm
