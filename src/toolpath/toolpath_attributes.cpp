// The per-program-group part attributes: the toolpath list stored on Run, and
// the dialog reloaded from them when the active program group changes.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "session/attribute_titles.h"
#include "session/coordinate_systems.h"
#include "session/dialog_values.h"
#include "session/host_lists.h"
#include "session/host_state.h"
#include "session/messages.h"
#include "session/part_attributes.h"
#include "session/text_catalogue.h"
#include "toolpath/toolpath.h"
#include "uf_part.h"

namespace hlm {

namespace {

constexpr const char* kSource = "maketpfile";
constexpr const char* kList = "TOOLPATH_LIST";

// The work part's attributes, every host status reported.
PartRef work_part(tag_t part) { return {part, kSource}; }

// The stored number of toolpath files of the group, 0 when none is stored;
// never more than the part's attributes could hold.
// The count is said to disagree when the list is loaded, not again when it
// is replaced.
int stored_count(tag_t part, std::string_view group, bool say = true) {
  const std::string title = titles::group_toolpath_count(group);
  const std::optional<std::string> text = read_string_attribute(work_part(part), title);
  if (!text) return 0;
  return bounded_entry_count(work_part(part), title, parse_int(*text).value_or(0), say);
}

void delete_stored_list(tag_t part, std::string_view group) {
  const std::string count_title = titles::group_toolpath_count(group);
  if (!read_string_attribute(work_part(part), count_title)) return;
  const int count = stored_count(part, group, false);
  delete_string_attribute(work_part(part), count_title);
  for (int d = 0; d < count; ++d) {
    delete_string_attribute(work_part(part), titles::group_toolpath_file(group, d));
  }
}

void store_file(tag_t part, std::string_view group, int index, const std::string& path) {
  // The host refuses longer values; the entry stays in the list for this run.
  if (!fits_string_attribute(path)) {
    show_error_text(
        getNativeText("TpFileTooLong:This toolpath file path is longer than 132 characters and "
                      "cannot be remembered with the part:") +
        "\n" + path);
    return;
  }
  assign_string_attribute(work_part(part), titles::group_toolpath_file(group, index), path);
}

void show_stored_text(DialogRef dialog, tag_t part, const std::string& title, const char* item) {
  if (const auto text = read_string_attribute(work_part(part), title)) {
    set_string(dialog, item, *text);
  }
}

void load_stored_list(DialogRef dialog, tag_t part, std::string_view group) {
  const std::vector<std::string> entries = ask_list_strings(dialog, kList);
  for (int index = static_cast<int>(entries.size()) - 1; index >= 0; --index) {
    delete_list_entry(dialog, kList, index);
  }
  const int count = stored_count(part, group);
  for (int d = 0; d < count; ++d) {
    if (const auto path =
            read_string_attribute(work_part(part), titles::group_toolpath_file(group, d))) {
      insert_list_entry(dialog, kList, *path, -1);
    }
  }
}

}  // namespace

void update_tp_attributes(tag_t part, int dialog_id, std::string_view program_name) {
  delete_stored_list(part, program_name);
  const std::vector<std::string> entries = ask_list_strings(DialogRef{dialog_id, kSource}, kList);
  if (entries.empty()) return;
  assign_string_attribute(work_part(part), titles::group_toolpath_count(program_name),
                          std::to_string(entries.size()));
  for (std::size_t d = 0; d < entries.size(); ++d) {
    store_file(part, program_name, static_cast<int>(d), entries[d]);
  }
}

void display_current_op_group(int dialog_id) {
  // Without a program group the name is empty, the same name the list is
  // stored under on Run, so that such a list comes back.
  std::string name;
  const tag_t group = get_active_program_group();
  if (group != NULL_TAG) name = ask_object_name(group, kSource);
  if (set_current_program_attributes(name.c_str(), dialog_id) == 0) return;
  const DialogRef dialog{dialog_id, kSource};
  const tag_t part = UF_ASSEM_ask_work_part();
  show_stored_text(dialog, part, titles::group_user_template(name), "USR_FILE");
  show_stored_text(dialog, part, titles::group_in_process(name), "IP_FILE");
  load_stored_list(dialog, part, name);
}

}  // namespace hlm
