// The plain coordinate values the readers return: the project's one vector
// type and its products, and the points of two-dimensional profiles.
#pragma once

#include "common/vec3.h"

namespace hlm::readers {

using hlm::cross;
using hlm::dot;
using hlm::minus;
using hlm::Vec3;

// A point of a two-dimensional profile, its two coordinates in the order the
// file writes them.
struct Point2 {
  double first = 0.0;
  double second = 0.0;

  bool operator==(const Point2&) const = default;
};

}  // namespace hlm::readers
