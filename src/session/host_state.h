// What the host's session holds now: the operation selected in the operation
// navigator, its program group, and the work and machine coordinate systems
// as frames.
#pragma once

#include "common/frames_and_angles.h"
#include "uf.h"

namespace hlm {

// Descends from `object` through first members until an operation is met.
// False when the descent meets an empty group or a failing host call;
// `result` follows the descent either way.
bool descend_to_operation(tag_t object, tag_t& result);

// The first operation of the navigator selection (descending into groups);
// NULL_TAG without a selection; where the last descent stopped when none
// reaches an operation.
tag_t get_selected_operation();
// The program group of the selected operation, NULL_TAG when none.
tag_t get_active_program_group();

// The work coordinate system; the identity when the host cannot tell.
Frame get_wcs_matrix();
// The machine coordinate system of `operation` (NULL_TAG: the operation
// selected in the navigator); the identity when there is none.
Frame get_mcs_matrix(tag_t operation);

}  // namespace hlm
