/*
 * Measures an arc move against its normal and turns it into chord points. measure_arc splits the
 * start's and end's offsets from the centre into a part along the normal and a radial part. From
 * these it takes the radius, the rise between the ends, the in-plane basis u, v and the sweep.
 * arc_problem checks those numbers against the agreement, and arc_chord_points walks the sweep in
 * equal steps in the same basis. A caller measures first and hands that result to the other two.
 */
#include "arc_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "common/number_text.h"

namespace hlm::sim {

namespace {

// A relative tolerance, always multiplied by the radius where it is used: a radius of 10 allows a
// disagreement of 1e-5.
constexpr double kArcAgreement = 1e-6;  // of the radius
constexpr double kFullTurn = 2 * std::numbers::pi;

MotionVec minus(const MotionVec& a, const MotionVec& b) {
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
MotionVec scaled(const MotionVec& a, double s) { return {a[0] * s, a[1] * s, a[2] * s}; }
MotionVec plus(const MotionVec& a, const MotionVec& b) {
  return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}
double dot(const MotionVec& a, const MotionVec& b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
MotionVec cross(const MotionVec& a, const MotionVec& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double length(const MotionVec& a) { return std::sqrt(dot(a, a)); }

std::string number(double value) { return dfmt(value, 9); }

}  // namespace

std::optional<ArcGeometry> measure_arc(const MotionVec& start, const Move& arc) {
  const MotionVec& n = arc.arc.normal;
  const MotionVec from_centre = minus(start, arc.arc.centre);
  const MotionVec to_centre_end = minus(arc.end, arc.arc.centre);
  ArcGeometry g;
  // The start's signed distance from the centre's plane, taken as a projection onto the normal.
  // Subtracting it below leaves only the in-plane radial part.
  g.start_offset = dot(from_centre, n);
  const MotionVec radial = minus(from_centre, scaled(n, g.start_offset));
  g.radius = length(radial);
  // Written as !(r > 0) so that a NaN radius is rejected as well as a zero one.
  if (!(g.radius > 0)) return std::nullopt;
  const double end_offset = dot(to_centre_end, n);
  const MotionVec end_radial = minus(to_centre_end, scaled(n, end_offset));
  g.end_radius = length(end_radial);
  g.rise = end_offset - g.start_offset;
  g.u = scaled(radial, 1 / g.radius);
  g.v = cross(n, g.u);
  // The end's angle counterclockwise about the normal, in [0, 2 pi).
  double turn = std::atan2(dot(end_radial, g.v), dot(end_radial, g.u));
  // atan2 answers in (-pi, pi]; a negative angle such as -pi/2 becomes 3 pi/2, three quarters of a
  // turn counterclockwise.
  if (turn < 0) turn += kFullTurn;
  // Ends that meet within the agreement make a full circle, either way.
  const double gap = length(minus(end_radial, radial));
  // Only the in-plane radial vectors are compared, so a helix whose ends differ only along the
  // normal still makes a full turn.
  if (gap <= kArcAgreement * g.radius) turn = 0;
  // Clockwise counts the other way round: a counterclockwise pi/2 becomes 3 pi/2, and a zero turn
  // becomes 2 pi.
  if (arc.arc.clockwise) turn = kFullTurn - turn;
  // A turn of zero never means an empty arc; it is read as a full circle.
  g.sweep = turn == 0 ? kFullTurn : turn;
  return g;
}

std::string arc_problem(const std::optional<ArcGeometry>& geometry) {
  if (!geometry) return "the arc's start is at its centre: it has no radius";
  const ArcGeometry& g = *geometry;
  if (std::abs(g.start_offset) > kArcAgreement * g.radius) {
    return "the arc's start is " + number(g.start_offset) +
           " off the plane through its centre with that normal";
  }
  if (std::abs(g.end_radius - g.radius) > kArcAgreement * g.radius) {
    return "the arc's radius at its start, " + number(g.radius) + ", and at its end, " +
           number(g.end_radius) + ", differ";
  }
  return "";
}

std::vector<MotionVec> arc_chord_points(const Move& arc, const ArcGeometry& g, double tolerance) {
  // A chord over the angle a strays r (1 - cos(a / 2)) from the arc.
  const double ratio = std::clamp(1 - tolerance / g.radius, -1.0, 1.0);
  const double step = 2 * std::acos(ratio);
  const double quarter = std::numbers::pi / 2;
  // A zero step, as a zero tolerance gives, falls back to a quarter turn, which avoids dividing by
  // zero. No chord ever spans more than a quarter turn.
  const double most = std::min(step > 0 ? step : quarter, quarter);
  // With the step of 0.0894, a full circle of 2 pi needs ceil(70.2) = 71 chords.
  const auto count = static_cast<std::size_t>(std::max(1.0, std::ceil(g.sweep / most)));
  // The centre is moved into the start's plane, so the points start at the start's height and rise
  // from there.
  const MotionVec centre = plus(arc.arc.centre, scaled(arc.arc.normal, g.start_offset));
  const double sense = arc.arc.clockwise ? -1.0 : 1.0;
  std::vector<MotionVec> points;
  points.reserve(count);
  // The loop starts at 1 because the start itself is not returned. It stops before count because
  // the last point is the given end, not a computed one.
  for (std::size_t i = 1; i < count; ++i) {
    const double t = static_cast<double>(i) / static_cast<double>(count);
    const double angle = sense * g.sweep * t;
    const MotionVec around =
        plus(scaled(g.u, g.radius * std::cos(angle)), scaled(g.v, g.radius * std::sin(angle)));
    // The rise grows in step with the angle, so ends that differ along the normal give a helix.
    points.push_back(plus(plus(centre, around), scaled(arc.arc.normal, g.rise * t)));
  }
  points.push_back(arc.end);
  return points;
}

}  // namespace hlm::sim
