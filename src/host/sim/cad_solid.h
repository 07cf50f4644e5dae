// A STEP or BREP solid as the CAD kernel holds it: read once per run, in the
// part's units, and meshed for each deflection asked.
//
// The kernel (OpenCASCADE) is in a library of its own, libufsim_cad.so
// beside libufsim.so, opened the first time a part asks for such a solid:
// a run whose solids are all STL files or inline triangles never loads
// OpenCASCADE, and starts in a fraction of the time.
#pragma once

#include <memory>
#include <utility>

#include "facet_mesh.h"
#include "sim.h"

namespace hlm::sim {

// How a mesh came out: faces the mesher left without triangles.
struct MeshOutcome {
  FacetMesh mesh;
  int faces = 0;
  int failed_faces = 0;
};

class CadSolid {
 public:
  virtual ~CadSolid() = default;

  // Whether the file holds no closed solid (free faces, open shells).
  virtual bool is_sheet() const = 0;
  // Axis-aligned bounds in the part's units.
  virtual const std::pair<Vec3, Vec3>& bounds() const = 0;
  // The diagonal of the bounds.
  virtual double size() const = 0;

  // An estimate of the number of triangles a linear deflection (part units)
  // gives, from the faces' areas and curvatures and the edges' lengths.
  virtual double estimated_triangles(double deflection) const = 0;

  // Meshes the solid with a linear deflection in the part's units, on every
  // core when `parallel`. Throws std::runtime_error when the mesher fails.
  virtual MeshOutcome mesh(double deflection, bool parallel) const = 0;
};

// Reads the solid's file: a STEP file in the part's units (`part_units` 1
// metric, 2 inch) whatever unit it was written in; a BREP file in
// `file_units` (0: the part's) scaled to the part's. Throws
// std::runtime_error naming the file for a file that cannot be read or holds
// no shape with faces, or naming the kernel's library when it cannot be
// loaded.
std::unique_ptr<const CadSolid> read_cad_solid(const Solid& solid, int part_units);

}  // namespace hlm::sim
