// The plain coordinate values the readers return, and the vector products
// their users compute with them.
#pragma once

#include <array>

namespace hlm::readers {

using Vec3 = std::array<double, 3>;

inline Vec3 minus(const Vec3& a, const Vec3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
inline double dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline Vec3 cross(const Vec3& a, const Vec3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// A point of a two-dimensional profile, its two coordinates in the order the
// file writes them.
struct Point2 {
  double first = 0.0;
  double second = 0.0;

  bool operator==(const Point2&) const = default;
};

}  // namespace hlm::readers
