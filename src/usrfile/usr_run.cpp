// The two values of the main dialog that the user file depends on.
#include "usr_run.h"

#include "debug_report.h"
#include "uf_styler.h"

namespace {

constexpr const char* kSource = "makeusrfile";

// Releases a value that UF_STYLER_ask_value filled.
struct AskedValue {
  UF_STYLER_item_value_type_t value{};
  bool filled = false;
  ~AskedValue() {
    if (filled) UF_STYLER_free_value(&value);
  }
};

}  // namespace

// The toolpath list's strings; empty when they cannot be read.
std::vector<std::string> read_toolpath_list(int dialog_id) {
  AskedValue list;
  list.value.item_id = "TOOLPATH_LIST";
  list.value.item_attr = UF_STYLER_VALUE;
  list.filled = HLM_REPORT(kSource, UF_STYLER_ask_value(dialog_id, &list.value)) == 0;
  std::vector<std::string> paths;
  if (!list.filled || list.value.value.strings == nullptr) return paths;
  for (int i = 0; i < list.value.count; ++i)
    if (const char* path = list.value.value.strings[i]) paths.emplace_back(path);
  return paths;
}

// The TOGGLE_TLS value; 0 when it cannot be read.
int read_toggle_tls(int dialog_id) {
  AskedValue toggle;
  toggle.value.item_id = "TOGGLE_TLS";
  toggle.value.item_attr = UF_STYLER_VALUE;
  toggle.filled = HLM_REPORT(kSource, UF_STYLER_ask_value(dialog_id, &toggle.value)) == 0;
  return toggle.filled ? toggle.value.value.integer : 0;
}
