// One toolpath file (CLSF or post-processed G-code) for the operations
// selected in the operation navigator.
#include "toolpath/toolpath.h"

#include <algorithm>
#include <string>
#include <vector>

#include "common/atomic_file.h"
#include "common/paths_and_files.h"
#include "session/attribute_titles.h"
#include "session/coordinate_systems.h"
#include "session/host_call_report.h"
#include "session/host_lists.h"
#include "session/host_state.h"
#include "session/messages.h"
#include "session/part_attributes.h"
#include "session/text_catalogue.h"
#include "toolpath/process_options.h"
#include "toolpath/temporary_program_group.h"
#include "uf_cam.h"
#include "uf_part.h"
#include "uf_ui.h"

namespace hlm {

using toolpath::TemporaryProgramGroup;

namespace {

constexpr const char* kSource = "maketpfile";

// A selected group is generated whole, in its own order.
bool gather_group(tag_t group, TemporaryProgramGroup& temporary) {
  temporary.set_home(group);
  std::vector<tag_t> members;
  if (ask_members(group, members) != 0) return false;
  for (std::size_t i = 0; i < members.size(); ++i) {
    // The program root holds the temporary group itself.
    if (members[i] == temporary.tag()) continue;
    const tag_t successor = i + 1 < members.size() ? members[i + 1] : NULL_TAG;
    temporary.move_in(members[i], successor, i);
  }
  return true;
}

// Selected operations are generated in selection order, only those of the
// first one's program group.
bool gather_selected(const std::vector<tag_t>& selection, TemporaryProgramGroup& temporary) {
  tag_t home = NULL_TAG;
  if (UF_OPER_ask_program_group(selection.front(), &home) != 0) return false;
  temporary.set_home(home);
  std::vector<tag_t> members;
  if (ask_members(home, members) != 0) return false;
  for (const tag_t object : selection) {
    if (temporary.holds(object)) continue;
    for (std::size_t i = 0; i < members.size(); ++i) {
      if (members[i] != object) continue;
      const tag_t successor = i + 1 < members.size() ? members[i + 1] : NULL_TAG;
      temporary.move_in(object, successor, i);
      break;
    }
  }
  return true;
}

bool gather_operations(const std::vector<tag_t>& selection, TemporaryProgramGroup& temporary) {
  bool first_is_group = false;
  if (ask_is_group(selection.front(), first_is_group) != 0) return false;
  return first_is_group ? gather_group(selection.front(), temporary)
                        : gather_selected(selection, temporary);
}

// 1 for a metric part, 0 otherwise.
int output_units() {
  int units = UF_PART_METRIC;
  HLM_REPORT(kSource, UF_PART_ask_units(UF_ASSEM_ask_work_part(), &units));
  return units == UF_PART_METRIC ? 1 : 0;
}

struct Generation {
  int status = 0;
  std::string failure_text;  // what the user acknowledges when status is not 0
};

Generation host_failure(int status) { return {status, host_fail_message(status)}; }

Generation generate(tag_t setup, tag_t group, const std::string& file_name) {
  const int units = output_units();
  if (get_process_tp_type() == kToolpathApt) {
    const int status =
        UF_SETUP_generate_clsf(setup, group, "CLSF_STANDARD", file_name.c_str(), units);
    return status == 0 ? Generation{} : host_failure(status);
  }
  std::vector<std::string> posts;
  if (const int status = ask_post_names(posts); status != 0) {
    return host_failure(status);
  }
  const int index = get_process_machine_type();
  if (index < 0 || static_cast<std::size_t>(index) >= posts.size()) {
    return {-1, getNativeText("MachineTypeError:The chosen machine type is not a post-processor "
                              "of this host.")};
  }
  const int status = UF_SETUP_generate_program(
      setup, group, posts[static_cast<std::size_t>(index)].c_str(), file_name.c_str(), units);
  return status == 0 ? Generation{} : host_failure(status);
}

// Names the MCS the file was generated in, under the file's own name: the
// MCS of the first operation moved, also when it came inside a group.
void record_orientation(const std::string& file_name, const std::vector<tag_t>& moved) {
  tag_t operation = NULL_TAG;
  const auto found = std::find_if(moved.begin(), moved.end(), [&operation](tag_t member) {
    return descend_to_operation(member, operation);
  });
  if (found == moved.end()) return;
  const std::optional<std::string> mcs = get_mcs_name(get_mcs_matrix(operation));
  if (!mcs || mcs->empty()) return;
  assign_string_attribute({UF_ASSEM_ask_work_part(), kSource},
                          titles::toolpath_orientation(file_name), *mcs);
}

// The host's failure text, and that the earlier file of that name stays.
std::string failure_with_earlier_file(const std::string& failure_text,
                                      const std::string& file_name) {
  struct stat info {};
  if (halmor_stat(file_name, &info) != 0) return failure_text;
  return failure_text + "\n" + getNativeText("TpEarlierKept:The earlier toolpath file is kept:") +
         " " + file_name;
}

void show_output_failure(const HostWrittenFile& output) {
  show_error_text(getNativeText("TpNotWritten:The toolpath file could not be written:") + "\n" +
                  output.error());
}

}  // namespace

int makeTpFile(const std::string& file_name) {
  HLM_REPORT(kSource, UF_CAM_init_session());
  std::vector<tag_t> selection;
  if (ask_navigator_selection(selection) != 0 || selection.empty()) return 0;
  tag_t setup = NULL_TAG;
  tag_t program_root = NULL_TAG;
  if (UF_SETUP_ask_setup(&setup) != 0 || UF_SETUP_ask_program_root(setup, &program_root) != 0) {
    return 0;
  }
  const tag_t created = toolpath::create_program_group();
  if (created == NULL_TAG) return 0;
  // From here on every return puts the operations back and deletes the group.
  TemporaryProgramGroup temporary(created);
  if (!temporary.attach(program_root)) return 0;
  if (!gather_operations(selection, temporary)) return 0;
  // The host writes beside the earlier file, which is replaced only by a
  // file generated whole.
  HostWrittenFile output(file_name, "toolpath file");
  if (!output.is_open()) {
    show_output_failure(output);
    return 0;
  }
  const Generation generation = generate(setup, temporary.tag(), output.write_name());
  if (!temporary.put_back()) return 0;
  if (generation.status != 0) {
    output.discard();
    uc1601(failure_with_earlier_file(generation.failure_text, file_name).c_str(), 1);
    return 0;
  }
  if (!output.commit()) {
    show_output_failure(output);
    return 0;
  }
  record_orientation(file_name, temporary.moved_members());
  return 1;
}

}  // namespace hlm
