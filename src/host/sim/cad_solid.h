// A STEP or BREP solid as OpenCASCADE holds it: read once per run, in the
// part's units, and meshed for each deflection asked.
#pragma once

#include <memory>
#include <string>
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
  // Reads the solid's file: a STEP file in the part's units (`part_units`
  // 1 metric, 2 inch) whatever unit it was written in; a BREP file in
  // `file_units` (0: the part's) scaled to the part's. Throws
  // std::runtime_error naming the file for a file that cannot be read or
  // holds no shape with faces.
  static CadSolid read(const Solid& solid, int part_units);

  // Whether the file holds no closed solid (free faces, open shells).
  bool is_sheet() const;
  // Axis-aligned bounds in the part's units.
  const std::pair<Vec3, Vec3>& bounds() const;
  // The diagonal of the bounds.
  double size() const;

  // An estimate of the number of triangles a linear deflection (part units)
  // gives, from the faces' areas and curvatures and the edges' lengths.
  double estimated_triangles(double deflection) const;

  // Meshes the solid with a linear deflection in the part's units, on every
  // core when `parallel`. Throws std::runtime_error when the mesher fails.
  MeshOutcome mesh(double deflection, bool parallel) const;

 private:
  struct Shape;
  explicit CadSolid(std::shared_ptr<Shape> shape) : shape_(std::move(shape)) {}
  std::shared_ptr<Shape> shape_;
};

}  // namespace hlm::sim
