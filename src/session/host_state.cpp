// The current operation and program group, from the operation navigator's
// selection, and the WCS and MCS frames.
#include "session/host_state.h"

#include <vector>

#include "session/host_call_report.h"
#include "session/host_lists.h"
#include "uf_cam.h"
#include "uf_csys.h"

namespace hlm {
namespace {

// The frame queries report under the name of the model export, which asks
// them first.
constexpr const char* kSource = "selectmodel";

// Row i, column j of the frame takes value 3i + j; any failing call leaves
// the frame as far as it was filled.
Frame frame_of_csys(tag_t csys) {
  Frame matrix = kIdentityFrame;
  tag_t matrix_tag = NULL_TAG;
  double origin[3] = {0, 0, 0};
  if (HLM_REPORT(kSource, UF_CSYS_ask_csys_info(csys, &matrix_tag, origin)) != 0) return matrix;
  for (int j = 0; j < 3; ++j) matrix[9 + j] = origin[j];
  double values[9];
  if (HLM_REPORT(kSource, UF_CSYS_ask_matrix_values(matrix_tag, values)) != 0) return matrix;
  for (int k = 0; k < 9; ++k) matrix[k] = values[k];
  return matrix;
}

}  // namespace

bool descend_to_operation(tag_t object, tag_t& result) {
  result = object;
  for (;;) {
    bool is_group = false;
    if (ask_is_group(result, is_group) != 0) return false;
    if (!is_group) return true;
    std::vector<tag_t> members;
    if (ask_members(result, members) != 0 || members.empty()) return false;
    result = members.front();
  }
}

tag_t get_selected_operation() {
  std::vector<tag_t> selection;
  if (ask_navigator_selection(selection) != 0) return NULL_TAG;
  tag_t operation = NULL_TAG;
  for (const tag_t object : selection) {
    if (descend_to_operation(object, operation)) return operation;
  }
  // When no descent reaches an operation, the answer is where the last one
  // stopped, as the navigator's selection is followed by its callers.
  return operation;
}

tag_t get_active_program_group() {
  const tag_t operation = get_selected_operation();
  if (operation == NULL_TAG) return NULL_TAG;
  tag_t program_group = NULL_TAG;
  if (UF_OPER_ask_program_group(operation, &program_group) != 0) return NULL_TAG;
  return program_group;
}

Frame get_wcs_matrix() {
  tag_t wcs = NULL_TAG;
  if (HLM_REPORT(kSource, UF_CSYS_ask_wcs(&wcs)) != 0) return kIdentityFrame;
  return frame_of_csys(wcs);
}

Frame get_mcs_matrix(tag_t operation) {
  if (operation == NULL_TAG) operation = get_selected_operation();
  if (operation == NULL_TAG) return kIdentityFrame;
  tag_t mcs = NULL_TAG;
  if (HLM_REPORT(kSource, UF_PARAM_ask_tag_value(operation, UF_PARAM_MCS, &mcs)) != 0)
    return kIdentityFrame;
  return frame_of_csys(mcs);
}

}  // namespace hlm
