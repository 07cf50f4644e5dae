// Finding the operation a navigator object stands for.
#pragma once

#include "uf.h"

namespace hlm::toolpath {

// Descends from `object` through first members until an operation is met;
// false when the descent meets an empty group or a failing host call.
// `result` follows the descent either way.
bool descend_to_operation(tag_t object, tag_t& result);

}  // namespace hlm::toolpath
