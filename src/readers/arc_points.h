// Points along an arc move as a toolpath file gives it: from the position
// before it, counterclockwise about its axis, to its end (a helix when the
// end lies off the start's plane).
#pragma once

#include <vector>

#include "readers/toolpath_file.h"

namespace hlm::readers {

// The angle the arc turns, in (0, 2 pi]: a full turn when its ends meet.
double arc_sweep(const Vec3& start, const Vec3& end, const ArcPath& arc);

// Points after `start`, the last the end; no step turns more than
// `max_step` radians.
std::vector<Vec3> arc_points(const Vec3& start, const Vec3& end, const ArcPath& arc,
                             double max_step);

}  // namespace hlm::readers
