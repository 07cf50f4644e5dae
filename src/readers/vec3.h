// The plain coordinate values the readers return.
#pragma once

#include <array>

namespace hlm::readers {

using Vec3 = std::array<double, 3>;

// A point of a two-dimensional profile, its two coordinates in the order the
// file writes them.
struct Point2 {
  double first = 0.0;
  double second = 0.0;

  bool operator==(const Point2&) const = default;
};

}  // namespace hlm::readers
