// The current operation and program group, from the operation navigator's
// selection.
#include <vector>

#include "host_lists.h"
#include "maketpfile.h"
#include "operation_search.h"
#include "uf_cam.h"

namespace hlm::toolpath {

// Follows first members downward from object, writing each step into result, until it reaches a
// tag that is not a group; returns true with result on that tag, or false when a group query fails
// or a group is empty, leaving result on the last tag reached.
bool descend_to_operation(tag_t object, tag_t& result) {
  result = object;
  for (;;) {
    bool is_group = false;
    if (ask_is_group(result, is_group) != 0) return false;
    if (!is_group) return true;
    std::vector<tag_t> members;
    // An empty group ends the descent with false because it has no first member to follow.
    if (ask_members(result, members) != 0 || members.empty()) return false;
    result = members.front();
  }
}

}  // namespace hlm::toolpath

// Tries each selected object in selection order and stops at the first one that descends to a
// non-group.
void get_selected_operation(tag_t* operation) {
  if (operation == nullptr) return;
  *operation = NULL_TAG;
  std::vector<tag_t> selection;
  if (hlm::toolpath::ask_navigator_selection(selection) != 0) return;
  for (const tag_t object : selection) {
    if (hlm::toolpath::descend_to_operation(object, *operation)) return;
  }
}

void get_active_program_group(tag_t* group) {
  if (group == nullptr) return;
  *group = NULL_TAG;
  tag_t operation = NULL_TAG;
  get_selected_operation(&operation);
  if (operation == NULL_TAG) return;
  tag_t program_group = NULL_TAG;
  // group is written only when the host answers with status 0, so it stays NULL_TAG on any earlier
  // return or on a refused query.
  if (UF_OPER_ask_program_group(operation, &program_group) == 0) *group = program_group;
}
