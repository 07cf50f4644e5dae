// The host's solids as read in this run: each file is read once (the first
// question about it, or the document's load), and each solid is meshed once
// per deflection. Cleared with the host (reset()).
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "facet_mesh.h"
#include "sim.h"

namespace hlm::sim {

// The host's default chord tolerance when a facet request sets none: the
// Model File Options dialog's default for the part's units.
inline constexpr double kDefaultMetricTolerance = 0.1;
inline constexpr double kDefaultInchTolerance = 0.005;
// Tolerances below this share of the solid's bounding-box diagonal are
// raised to it.
inline constexpr double kToleranceFloorShare = 1e-6;
// The title of the host's message window for a solid meshed in part only
// (faces left out): its model has holes, so the run shows it as an error,
// where the other faceting messages ("Faceting") are notes.
inline constexpr const char* kFacetingErrorTitle = "Faceting error";
// A facet request whose estimate is above the host's triangle limit (20
// million, HostState::triangle_limit) fails before meshing.

// Reads the solid's file now (the document loader checks files this way).
// Throws std::runtime_error naming the file and the problem.
void load_solid(const Solid& solid);

// The solid's facets for a linear deflection in the part's units (<= 0: the
// host's default), meshed once per deflection. Throws std::runtime_error
// with the reason when the solid cannot be read or meshed, gives no
// triangles, or would give more than the limit.
std::shared_ptr<const FacetMesh> solid_facets(const Solid& solid, double deflection);

// The solid's axis-aligned bounds in the part's units: minimum and maximum
// corner. Throws as solid_facets does.
std::pair<Vec3, Vec3> solid_bounds(const Solid& solid);

}  // namespace hlm::sim
