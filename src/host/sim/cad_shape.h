// What a CadSolid holds: OpenCASCADE's shape of the file, in the file's
// units, and what was learnt about it when it was read.
#pragma once

#include <TopoDS_Shape.hxx>

#include <mutex>
#include <utility>

#include "cad_solid.h"

namespace hlm::sim {

struct CadSolid::Shape {
  TopoDS_Shape shape;
  // File units to part units (BREP files written in other units).
  double scale = 1.0;
  bool sheet = false;
  std::pair<Vec3, Vec3> bounds;  // part units
  double size = 0.0;             // diagonal of the bounds, part units
  // Meshing stores triangulations in the shape; one mesh at a time.
  std::mutex meshing;
};

}  // namespace hlm::sim
