/*
 * Turns an arc move into points. frame_of builds a frame from the start and the arc's centre and
 * axis, and sweep_in measures the turn in that frame. arc_points then follows the circle through
 * the start while climbing linearly along the axis toward the end. The radius used is the start's
 * distance from the axis.
 */
#include "readers/arc_points.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace hlm::readers {

namespace {

constexpr double kFullTurn = 2 * std::numbers::pi;
// Ends closer than this share of the radius meet: the written numbers'
// decimals move them apart by less.
constexpr double kEndsMeet = 1e-6;

Vec3 sum(const Vec3& a, const Vec3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
Vec3 times(const Vec3& a, double s) { return {a[0] * s, a[1] * s, a[2] * s}; }
double norm(const Vec3& a) { return std::sqrt(dot(a, a)); }

// The centre lies on the axis at the start's height, so the start is centre + radius * u.
struct Frame {
  Vec3 axis, u, v;  // unit axis; u toward the start, v = axis x u
  Vec3 centre;      // in the start's plane
  double radius = 0, start_height = 0;
};

Frame frame_of(const Vec3& start, const ArcPath& arc) {
  Frame f;
  const double length = norm(arc.axis);
  // A zero axis falls back to +Z, and a start lying on the axis (radius 0) falls back to u = +X.
  f.axis = length > 0 ? times(arc.axis, 1 / length) : Vec3{0, 0, 1};
  const Vec3 d = minus(start, arc.centre);
  f.start_height = dot(d, f.axis);
  const Vec3 radial = minus(d, times(f.axis, f.start_height));
  f.radius = norm(radial);
  f.u = f.radius > 0 ? times(radial, 1 / f.radius) : Vec3{1, 0, 0};
  f.v = cross(f.axis, f.u);
  f.centre = sum(arc.centre, times(f.axis, f.start_height));
  return f;
}

double sweep_in(const Frame& f, const Vec3& end) {
  const Vec3 d = minus(end, f.centre);
  const Vec3 radial = minus(d, times(f.axis, dot(d, f.axis)));
  if (norm(minus(radial, times(f.u, f.radius))) <= kEndsMeet * std::max(f.radius, 1.0))
    return kFullTurn;
  double turn = std::atan2(dot(radial, f.v), dot(radial, f.u));
  // atan2 gives (-pi, pi], and lifting non-positive turns gives (0, 2 pi]. With start (1,0,0)
  // about the origin and axis +Z, end (0,1,0) gives pi/2, and end (0,-1,0) gives -pi/2 + 2 pi = 3
  // pi/2.
  if (turn <= 0) turn += kFullTurn;
  return turn;
}

}  // namespace

double arc_sweep(const Vec3& start, const Vec3& end, const ArcPath& arc) {
  return sweep_in(frame_of(start, arc), end);
}

std::vector<Vec3> arc_points(const Vec3& start, const Vec3& end, const ArcPath& arc,
                             double max_step) {
  const Frame f = frame_of(start, arc);
  const double sweep = sweep_in(f, end);
  const double rise = dot(minus(end, start), f.axis);
  // A sweep of pi/2 with max_step 0.1 gives ceil(15.7) = 16 steps: 15 computed points, then the
  // end pushed as given.
  const auto count =
      static_cast<std::size_t>(std::clamp(std::ceil(sweep / std::max(max_step, 1e-3)), 1.0, 1e5));
  std::vector<Vec3> points;
  points.reserve(count);
  for (std::size_t i = 1; i < count; ++i) {
    const double t = static_cast<double>(i) / static_cast<double>(count);
    const double angle = sweep * t;
    const Vec3 around =
        sum(times(f.u, f.radius * std::cos(angle)), times(f.v, f.radius * std::sin(angle)));
    points.push_back(sum(sum(f.centre, around), times(f.axis, rise * t)));
  }
  points.push_back(end);
  return points;
}

}  // namespace hlm::readers
