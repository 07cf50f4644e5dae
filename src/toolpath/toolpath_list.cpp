// Adding toolpath files to the main dialog's TOOLPATH_LIST and removing the
// selected ones.
#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "common/paths_and_files.h"
#include "session/coordinate_systems.h"
#include "session/dialog_values.h"
#include "session/file_box.h"
#include "session/host_lists.h"
#include "session/host_state.h"
#include "session/messages.h"
#include "session/text_catalogue.h"
#include "toolpath/process_options.h"
#include "toolpath/toolpath.h"
#include "toolpath/toolpath_file_names.h"
#include "uf_ui.h"

namespace hlm {
namespace {

constexpr const char* kSource = "maketpfile";
constexpr const char* kList = "TOOLPATH_LIST";
// TP_MODE: a file generated from the navigator's selection, or one picked.
constexpr int kGenerateMode = 0;

// A new file generated from the navigator selection; nullopt after a message.
std::optional<std::string> generate_file(DialogRef dialog, const std::vector<std::string>& entries,
                                         std::string_view ext) {
  const tag_t group = get_active_program_group();
  if (group == NULL_TAG) {
    show_error("TpFileNoSelection:Nothing selected to post process.");
    return std::nullopt;
  }
  const std::string name = ask_object_name(group, kSource);
  // Named as every output file is: the list, and so the user file, names
  // the file written.
  const OutputNames names = read_output_names(dialog, dialog);
  // Refused before the name names a file: the user file could not name it.
  if (refuse_unfit_output_names(names)) return std::nullopt;
  const int number = toolpath::free_toolpath_number(entries, names, name, ext);
  std::string file_name = toolpath::toolpath_file_name(names, name, number, ext);
  if (makeTpFile(file_name) == 0) {
    show_error("TpFileError:Toolpath file creation failed.");
    // A failed rewrite leaves the earlier file of this name: it keeps its
    // place in the list, and so in the user file.
    struct stat info {};
    if (::stat(file_name.c_str(), &info) == 0 && S_ISREG(info.st_mode)) return file_name;
    return std::nullopt;
  }
  return file_name;
}

// An existing file picked in the host's file box; nullopt when cancelled.
std::optional<std::string> pick_file(std::string_view ext) {
  return ask_file_name(getNativeText("EnterTpName:Enter Toolpath filename"), "*" + std::string(ext),
                       "", kSource);
}

// Right after the first selected entry, or at the end (-1).
int insert_position(DialogRef dialog, std::size_t entry_count) {
  if (entry_count == 0) return -1;
  const std::vector<int> selected = ask_selected_indices(dialog, kList);
  if (selected.empty()) return -1;
  return *std::min_element(selected.begin(), selected.end()) + 1;
}

}  // namespace

void tp_file_list_insert(int dialog_id) {
  const DialogRef dialog{dialog_id, kSource};
  if (get_current_program_attributes().empty()) display_current_op_group(dialog_id);
  const std::string_view ext = toolpath::toolpath_extension(get_process_tp_type());
  const std::vector<std::string> entries = ask_list_strings(dialog, kList);
  const std::optional<int> mode = ask_integer(dialog, "TP_MODE");
  if (!mode) return;
  const std::optional<std::string> file_name =
      *mode == kGenerateMode ? generate_file(dialog, entries, ext) : pick_file(ext);
  if (!file_name) return;
  insert_list_entry(dialog, kList, *file_name, insert_position(dialog, entries.size()));
}

void tp_file_list_remove_selected(int dialog_id) {
  const DialogRef dialog{dialog_id, kSource};
  const std::vector<std::string> entries = ask_list_strings(dialog, kList);
  const std::vector<int> selected = ask_selected_indices(dialog, kList);
  // From the end, so that the indices still to delete stay valid.
  for (int index = static_cast<int>(entries.size()) - 1; index >= 0; --index) {
    if (std::find(selected.begin(), selected.end(), index) != selected.end()) {
      delete_list_entry(dialog, kList, index);
    }
  }
}

}  // namespace hlm
