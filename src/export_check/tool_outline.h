// A tool's cutter outline as its record describes it, in the plane the
// record draws it in: lines and arcs from a start point. The check tests the
// outline, the preview draws it; docs/preview.md says how each shape is read.
//
// Milling tools: x is the radius and y the height along the tool axis, the
// tip at (0, 0); the outline is the half profile, closed along the axis.
// Turning tools: x is the tool's X and y its Z; the outline is the insert.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "readers/tool_library_reader.h"

namespace hlm::check {

using readers::Point2;

struct OutlineArc {
  Point2 centre;
  double radius = 0.0;
  bool counter_clockwise = true;
};

// One piece of the outline: a line or an arc from the previous point to `to`.
struct OutlineStep {
  Point2 to;
  std::optional<OutlineArc> arc;
  std::uint64_t line = 0;  // the record line that gives it
};

struct ToolOutline {
  enum class Kind { kRevolved, kInsert };
  Kind kind = Kind::kRevolved;
  Point2 start;
  std::vector<OutlineStep> steps;
  // A button insert is a circle: centre `start`, radius `circle_radius`.
  std::optional<double> circle_radius;
};

// The STANDARD list's values by name: D, R1, E1, F1, A (tip angle), B
// (taper angle), H, and R2, E2, F2 for the ten-value list.
struct StandardValues {
  double diameter = 0, corner_radius = 0, tip_angle = 0, taper_angle = 0, length = 0;
  double upper_radius = 0;
};
StandardValues standard_values(const readers::StandardShape& shape);

// The outline of a SOR or SWEEP profile: points joined by lines; an ARC
// runs the shorter way round from the point before it to the point after it.
// A SWEEP's points are (z, x) in its own plane, turned into the tool's X and
// Z by XAXIS and ZAXIS when they are given.
ToolOutline profile_outline(const readers::Profile& profile);

// The outline a STANDARD list describes, nullopt when its values cannot
// form one (unset, zero or impossible values: the check says which).
// Milling: the bottom rises from the tip at the tip angle A to the diameter
// D, the side leans out by the taper angle B up to the length H, the corner
// between them is rounded by R1 and the top corner by R2. Turning: a button
// (CUTTER_TYPE "BUTTON INSERT") is the circle of diameter D about the
// origin; a standard insert has its nose at the origin, its two edges
// leaving in the directions B and A (degrees from X) for the length H, and
// the nose rounded by D / 2.
std::optional<ToolOutline> standard_outline(const readers::CutterShape& cutter,
                                            readers::ToolType type);

// The outline as a polyline, arcs cut into chords of at most `max_degrees`.
// The first point is the start; a circle gives its chords.
std::vector<Point2> flatten(const ToolOutline& outline, double max_degrees = 5.0);

// The holder block of a turning tool as the rectangle it covers in the
// tool's X-Z plane: from its ORIGIN by its first and third LENGTHS.
struct HolderRectangle {
  Point2 low;
  Point2 high;
};
HolderRectangle holder_rectangle(const readers::HolderBlock& holder);

}  // namespace hlm::check
