/*
 * Builds 2D cutter outlines from tool records and cuts them into polylines. standard_outline picks
 * a builder by tool type and cutter type: milling values give a half profile from the tip round to
 * the axis at the top, a button insert a circle, other inserts a closed triangle. profile_outline
 * joins SOR or SWEEP points by lines and arcs. add_corner supplies the tangent rounding both
 * standard builders use, and flatten turns arcs into chords for the checks.
 */
#include "export_check/tool_outline.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace hlm::check {

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

Point2 operator+(Point2 a, Point2 b) { return {a.first + b.first, a.second + b.second}; }
Point2 operator-(Point2 a, Point2 b) { return {a.first - b.first, a.second - b.second}; }
Point2 operator*(double k, Point2 a) { return {k * a.first, k * a.second}; }
double cross(Point2 a, Point2 b) { return a.first * b.second - a.second * b.first; }
Point2 direction(double degrees) {
  return {std::cos(degrees * kDegree), std::sin(degrees * kDegree)};
}
Point2 left_normal(Point2 d) { return {-d.second, d.first}; }

// The arc from `from` to `to` about `centre` that turns the shorter way.
OutlineArc shorter_arc(Point2 from, Point2 to, Point2 centre, double radius) {
  // A non-negative cross product of the two radii puts the end counter-clockwise within half a
  // turn, so that sense is the shorter way; an exact half circle counts as counter-clockwise.
  return {centre, radius, cross(from - centre, to - centre) >= 0.0};
}

// Appends a corner at `corner` between the incoming direction `in` and the
// outgoing `out` (unit vectors), rounded by `radius` when it is above 0.
void add_corner(ToolOutline& outline, Point2 corner, Point2 in, Point2 out, double radius,
                std::uint64_t line) {
  // turn is the signed angle from in to out, positive for a left (counter-clockwise) turn.
  const double turn = std::atan2(cross(in, out), in.first * out.first + in.second * out.second);
  if (radius <= 0.0 || std::abs(turn) < 1e-12) {
    outline.steps.push_back({corner, std::nullopt, line});
    return;
  }
  // For a 90-degree left turn at (5, 0) from +X to +Y with radius 2, t = 2, giving first (3, 0),
  // second (5, 2) and centre (3, 2).
  const double t = radius * std::tan(std::abs(turn) / 2.0);
  const Point2 first = corner - t * in;
  const Point2 second = corner + t * out;
  const Point2 normal = turn > 0 ? left_normal(in) : -1.0 * left_normal(in);
  const Point2 centre = first + radius * normal;
  outline.steps.push_back({first, std::nullopt, line});
  outline.steps.push_back({second, OutlineArc{centre, radius, turn > 0}, line});
}

std::optional<ToolOutline> milling_standard(const StandardValues& v, std::uint64_t line) {
  if (!(v.diameter > 0 && v.length > 0 && v.corner_radius >= 0 && v.upper_radius >= 0 &&
        v.tip_angle >= 0 && v.tip_angle < 90 && std::abs(v.taper_angle) < 90))
    return std::nullopt;
  const double half = v.diameter / 2.0;
  // Directions are measured from the radius axis: A = 0 gives a flat bottom along +X, and B = 0
  // gives a side at 90 degrees, straight up.
  const Point2 bottom = direction(v.tip_angle);
  const Point2 side = direction(90.0 - v.taper_angle);
  // For D = 10 and A = 30 the bottom meets the side at (5, 2.887); the length H must lie above
  // that height.
  const Point2 corner{half, half * std::tan(v.tip_angle * kDegree)};
  if (corner.second >= v.length) return std::nullopt;
  // A positive B widens the tool upwards and a negative one narrows it; top.x at or below 0 means
  // the side reaches the axis before H.
  const Point2 top{half + (v.length - corner.second) * std::tan(v.taper_angle * kDegree), v.length};
  if (top.first <= 0) return std::nullopt;
  ToolOutline outline;
  outline.kind = ToolOutline::Kind::kRevolved;
  outline.start = {0, 0};
  add_corner(outline, corner, bottom, side, v.corner_radius, line);
  add_corner(outline, top, side, {-1, 0}, v.upper_radius, line);
  outline.steps.push_back({{0, v.length}, std::nullopt, line});
  return outline;
}

std::optional<ToolOutline> standard_insert(const StandardValues& v, std::uint64_t line) {
  // For B = 0, A = 60, H = 10 the insert starts at (10, 0), goes to the nose at the origin, out to
  // (5, 8.660) and back to (10, 0).
  const double nose = v.taper_angle, other = v.tip_angle;  // B and A: the two edge directions
  if (!(v.diameter >= 0 && v.length > 0 && other - nose > 0 && other - nose < 180))
    return std::nullopt;
  const Point2 first_edge = v.length * direction(nose);
  const Point2 second_edge = v.length * direction(other);
  ToolOutline outline;
  outline.kind = ToolOutline::Kind::kInsert;
  outline.start = first_edge;
  add_corner(outline, {0, 0}, -1.0 / v.length * first_edge, direction(other), v.diameter / 2.0,
             line);
  outline.steps.push_back({second_edge, std::nullopt, line});
  outline.steps.push_back({first_edge, std::nullopt, line});
  return outline;
}

}  // namespace

StandardValues standard_values(const readers::StandardShape& shape) {
  const std::vector<double>& s = shape.values;
  StandardValues v;
  // Fewer than seven values leave every field 0, which each outline builder rejects.
  if (s.size() < 7) return v;
  v.diameter = s[0];
  v.corner_radius = s[1];
  v.tip_angle = s[4];
  v.taper_angle = s[5];
  v.length = s[6];
  // R2 is read only from a list of at least ten values; shorter lists leave it 0, a sharp top
  // corner.
  if (s.size() >= 10) v.upper_radius = s[7];
  return v;
}

ToolOutline profile_outline(const readers::Profile& profile) {
  ToolOutline outline;
  const bool sweep = profile.kind == readers::Profile::Kind::kSweep;
  outline.kind = sweep ? ToolOutline::Kind::kInsert : ToolOutline::Kind::kRevolved;
  // A SWEEP's (z, x) points become tool X = z * XAXIS.x + x * ZAXIS.x and
  // tool Z = z * XAXIS.z + x * ZAXIS.z; without the axes, (X, Z) as written.
  const readers::Vec3 x_axis = profile.x_axis.value_or(readers::Vec3{1, 0, 0});
  const readers::Vec3 z_axis = profile.z_axis.value_or(readers::Vec3{0, 0, 1});
  // Both axes are needed to turn the points; a SOR, or a SWEEP missing either axis, keeps its
  // points as written.
  const bool turned = sweep && profile.x_axis && profile.z_axis;
  auto place = [&](Point2 p) -> Point2 {
    if (!turned) return p;
    return {p.first * x_axis[0] + p.second * z_axis[0], p.first * x_axis[2] + p.second * z_axis[2]};
  };
  bool started = false;
  std::optional<const readers::ProfileStep*> pending_arc;
  for (const readers::ProfileStep& step : profile.steps) {
    // An ARC step only records its centre and radius; it shapes the next point after the start,
    // and a later ARC before that point replaces it.
    if (step.kind == readers::ProfileStep::Kind::kArc) {
      pending_arc = &step;
      continue;
    }
    for (const Point2& raw : step.points) {
      const Point2 p = place(raw);
      if (!started) {
        outline.start = p;
        started = true;
        continue;
      }
      OutlineStep piece{p, std::nullopt, step.line};
      if (pending_arc) {
        const Point2 from = outline.steps.empty() ? outline.start : outline.steps.back().to;
        const Point2 centre = place((*pending_arc)->centre);
        piece.arc = shorter_arc(from, p, centre, (*pending_arc)->radius);
        piece.line = (*pending_arc)->line;
        pending_arc.reset();
      }
      outline.steps.push_back(piece);
    }
  }
  return outline;
}

std::optional<ToolOutline> standard_outline(const readers::CutterShape& cutter,
                                            readers::ToolType type) {
  if (!cutter.standard) return std::nullopt;
  const StandardValues v = standard_values(*cutter.standard);
  const std::uint64_t line = cutter.standard->line;
  if (type == readers::ToolType::kMilling) return milling_standard(v, line);
  if (cutter.cutter_type == "BUTTON INSERT") {
    if (!(v.diameter > 0)) return std::nullopt;
    ToolOutline outline;
    outline.kind = ToolOutline::Kind::kInsert;
    outline.circle_radius = v.diameter / 2.0;
    return outline;
  }
  return standard_insert(v, line);
}

std::vector<Point2> flatten(const ToolOutline& outline, double max_degrees) {
  std::vector<Point2> points{outline.start};
  if (outline.circle_radius) {
    // The circle starts on the circumference, so the start (its centre) is dropped; at 5 degrees
    // this gives 72 chords and 73 points, the last repeating the first.
    const int count = std::max(8, static_cast<int>(std::ceil(360.0 / max_degrees)));
    points.clear();
    for (int i = 0; i <= count; ++i)
      points.push_back(outline.start + *outline.circle_radius * direction(360.0 * i / count));
    return points;
  }
  for (const OutlineStep& step : outline.steps) {
    if (step.arc) {
      const Point2 from = points.back();
      const OutlineArc& arc = *step.arc;
      const double a0 = std::atan2(from.second - arc.centre.second, from.first - arc.centre.first);
      const double a1 =
          std::atan2(step.to.second - arc.centre.second, step.to.first - arc.centre.first);
      double sweep = a1 - a0;
      if (arc.counter_clockwise && sweep < 0) sweep += 2 * std::numbers::pi;
      if (!arc.counter_clockwise && sweep > 0) sweep -= 2 * std::numbers::pi;
      const int count =
          std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / (max_degrees * kDegree))));
      // Only the inner chord ends are added here and the arc's end comes from the push below, so a
      // quarter arc at 5 degrees adds 17 inner points.
      for (int i = 1; i < count; ++i) {
        const double a = a0 + sweep * i / count;
        points.push_back({arc.centre.first + arc.radius * std::cos(a),
                          arc.centre.second + arc.radius * std::sin(a)});
      }
    }
    points.push_back(step.to);
  }
  return points;
}

HolderRectangle holder_rectangle(const readers::HolderBlock& holder) {
  // Only the first and third coordinates count: the tool's X-Z plane.
  const Point2 a{holder.origin[0], holder.origin[2]};
  const Point2 b{holder.origin[0] + holder.lengths[0], holder.origin[2] + holder.lengths[2]};
  return {{std::min(a.first, b.first), std::min(a.second, b.second)},
          {std::max(a.first, b.first), std::max(a.second, b.second)}};
}

}  // namespace hlm::check
