// The geometry of an arc move: its radius, how far it turns, and points
// along it, for the loader's checks and the G-code writer's lines.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "motion.h"

namespace hlm::sim {

struct ArcGeometry {
  double radius = 0;
  double end_radius = 0;
  double start_offset = 0;  // the start's distance from the centre's plane
  double sweep = 0;         // radians turned, in (0, 2 pi]; a full circle when the ends meet
  double rise = 0;          // the end's height above the start along the normal
  MotionVec u{}, v{};       // in-plane unit vectors: u toward the start, v = normal x u
};

// Measures the arc from `start` to arc.end; nullopt when the start is at the
// centre (no radius).
std::optional<ArcGeometry> measure_arc(const MotionVec& start, const Move& arc);

// The problem with an arc's numbers as the part document gives them, ""
// when there is none: the start must lie in the centre's plane and the two
// radii agree within 1e-6 of the radius.
std::string arc_problem(const std::optional<ArcGeometry>& geometry);

// Points along the arc after its start, its end last, so that no chord
// strays more than `tolerance` from the arc.
std::vector<MotionVec> arc_chord_points(const Move& arc, const ArcGeometry& geometry,
                                        double tolerance);

}  // namespace hlm::sim
