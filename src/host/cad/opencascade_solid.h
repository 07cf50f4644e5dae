// A STEP or BREP solid held by OpenCASCADE: the shape of the file, in the
// file's units, and what was learnt about it when it was read.
#pragma once

#include <TopoDS_Shape.hxx>

#include <mutex>
#include <utility>

#include "cad_solid.h"

namespace hlm::sim {

class OpenCascadeSolid final : public CadSolid {
 public:
  // As read_cad_solid.
  static std::unique_ptr<const CadSolid> read(const Solid& solid, int part_units);

  bool is_sheet() const override { return sheet_; }
  const std::pair<Vec3, Vec3>& bounds() const override { return bounds_; }
  double size() const override { return size_; }
  double estimated_triangles(double deflection) const override;       // cad_solid.cpp
  MeshOutcome mesh(double deflection, bool parallel) const override;  // tessellation.cpp

 private:
  TopoDS_Shape shape_;
  // File units to part units (BREP files written in other units).
  double scale_ = 1.0;
  bool sheet_ = false;
  std::pair<Vec3, Vec3> bounds_;  // part units
  double size_ = 0.0;             // diagonal of the bounds, part units
  // Meshing stores triangulations in the shape; one mesh at a time.
  mutable std::mutex meshing_;
};

}  // namespace hlm::sim
