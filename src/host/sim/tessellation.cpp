// Turning solids into triangles: STEP and BREP files through OpenCASCADE's
// mesher, STL files as they are, inline triangles unchanged.
//
// Without a requested tolerance the host meshes with a linear deflection of
// 0.5 % of the solid's bounding-box diagonal (0.1 when the box is empty), so
// that inch and millimetre parts look alike. The angular deflection is fixed
// at 0.5 radians.
#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Poly_Triangulation.hxx>
#include <RWStl.hxx>
#include <STEPControl_Reader.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <stdexcept>

#include "internal.h"

namespace hlm::sim {
namespace {

// With the 0.005 share, a solid whose box runs 30 by 40 by 0 has a diagonal of 50 and so meshes
// with a deflection of 0.25 in the part's own units.
constexpr double kDefaultDeflectionShare = 0.005;
constexpr double kFallbackDeflection = 0.1;
constexpr double kAngularDeflection = 0.5;

Vec3 to_vec(const gp_XYZ& p) { return {p.X(), p.Y(), p.Z()}; }

// The normal is the cross product of the edges v1-v0 and v2-v0, so counter-clockwise vertices give
// the right-hand direction; for example, (0,0,0), (1,0,0), (0,1,0) give (0,0,1).
Vec3 facet_normal(const std::array<Vec3, 3>& v) {
  const gp_Vec a(v[1][0] - v[0][0], v[1][1] - v[0][1], v[1][2] - v[0][2]);
  const gp_Vec b(v[2][0] - v[0][0], v[2][1] - v[0][1], v[2][2] - v[0][2]);
  gp_Vec n = a.Crossed(b);
  // Collinear or repeated vertices give a zero cross product, and the zero vector is returned
  // instead of normalising a null vector.
  if (n.Magnitude() <= std::numeric_limits<double>::min()) return {0.0, 0.0, 0.0};
  n.Normalize();
  return to_vec(n.XYZ());
}

void require_file(const std::string& path) {
  if (!std::filesystem::is_regular_file(path)) {
    throw std::runtime_error("no file " + path);
  }
}

// Any source other than STEP is read as BREP. A missing file throws before either reader runs.
TopoDS_Shape read_shape(const Solid& solid) {
  require_file(solid.path);
  TopoDS_Shape shape;
  if (solid.source == SolidSource::kStep) {
    STEPControl_Reader reader;
    if (reader.ReadFile(solid.path.c_str()) != IFSelect_RetDone) {
      throw std::runtime_error("cannot read STEP file " + solid.path);
    }
    reader.TransferRoots();
    // OneShape gives one shape for all the transferred roots.
    shape = reader.OneShape();
  } else {
    BRep_Builder builder;
    if (!BRepTools::Read(shape, solid.path.c_str(), builder)) {
      throw std::runtime_error("cannot read BREP file " + solid.path);
    }
  }
  // A file can read successfully and still transfer nothing, which leaves the shape null.
  if (shape.IsNull()) throw std::runtime_error("no shape in " + solid.path);
  return shape;
}

double default_deflection(const TopoDS_Shape& shape) {
  Bnd_Box box;
  BRepBndLib::Add(shape, box);
  if (box.IsVoid()) return kFallbackDeflection;
  // SquareExtent is the squared length of the box diagonal. A box around a single point has a
  // diagonal of 0 and falls back like a void box.
  const double diagonal = std::sqrt(box.SquareExtent());
  return diagonal > 0.0 ? diagonal * kDefaultDeflectionShare : kFallbackDeflection;
}

// The outward surface normal at a node's (u, v), or nullopt where the
// surface has none (apex, pole).
std::optional<Vec3> surface_normal(const BRepAdaptor_Surface& surface, const gp_Pnt2d& uv,
                                   bool reversed) {
  gp_Pnt point;
  gp_Vec du, dv;
  // D1 gives the point and both first derivatives. Their cross product is the surface normal in
  // the surface's own sense, before the face's orientation is taken into account.
  surface.D1(uv.X(), uv.Y(), point, du, dv);
  gp_Vec n = du.Crossed(dv);
  // Where a derivative vanishes or both derivatives are parallel, the cross product collapses, and
  // the caller uses the flat facet normal instead.
  if (n.Magnitude() < 1e-12) return std::nullopt;
  n.Normalize();
  if (reversed) n.Reverse();
  return to_vec(n.XYZ());
}

void append_face(const TopoDS_Face& face, std::vector<Triangle>& out) {
  TopLoc_Location location;
  // The triangulation exists only after the mesher has run. Its nodes are in the face's local
  // frame, which is why each one is moved by the location's transformation.
  const Handle(Poly_Triangulation) mesh = BRep_Tool::Triangulation(face, location);
  if (mesh.IsNull()) return;
  const gp_Trsf transform = location.Transformation();
  const bool reversed = face.Orientation() == TopAbs_REVERSED;
  const BRepAdaptor_Surface surface(face);
  // Triangle and node indices in a Poly_Triangulation start at 1.
  for (int i = 1; i <= mesh->NbTriangles(); ++i) {
    int n[3];
    mesh->Triangle(i).Get(n[0], n[1], n[2]);
    // A reversed face's outside is the other side of its surface.
    if (reversed) std::swap(n[1], n[2]);
    Triangle triangle;
    for (int k = 0; k < 3; ++k) {
      triangle.vertices[k] = to_vec(mesh->Node(n[k]).Transformed(transform).XYZ());
    }
    const Vec3 flat = facet_normal(triangle.vertices);
    for (int k = 0; k < 3; ++k) {
      std::optional<Vec3> normal;
      // The same reversed flag that swapped the winding also flips the smooth normal, so vertex
      // normals and winding point the same way. A mesh without UV nodes gets the flat normal at
      // all three corners.
      if (mesh->HasUVNodes()) normal = surface_normal(surface, mesh->UVNode(n[k]), reversed);
      triangle.normals[k] = normal.value_or(flat);
    }
    out.push_back(triangle);
  }
}

std::vector<Triangle> tessellate(const Solid& solid, double deflection) {
  TopoDS_Shape shape = read_shape(solid);
  if (deflection <= 0.0) deflection = default_deflection(shape);
  // Standard_False for the relative flag makes the deflection an absolute length. The last
  // argument keeps the meshing on one thread.
  BRepMesh_IncrementalMesh mesher(shape, deflection, Standard_False, kAngularDeflection,
                                  Standard_False);
  if (!mesher.IsDone()) throw std::runtime_error("meshing failed for " + solid.path);
  std::vector<Triangle> triangles;
  // The mesher writes its triangulation into the shape's faces, so faces are collected only after
  // it has finished; a face it left unmeshed adds nothing.
  for (TopExp_Explorer faces(shape, TopAbs_FACE); faces.More(); faces.Next()) {
    append_face(TopoDS::Face(faces.Current()), triangles);
  }
  return triangles;
}

// Any normals stored in the STL are not used: each facet's normal is recomputed from its vertex
// order and copied to all three corners.
std::vector<Triangle> read_stl(const Solid& solid) {
  require_file(solid.path);
  const Handle(Poly_Triangulation) mesh = RWStl::ReadFile(solid.path.c_str());
  if (mesh.IsNull()) throw std::runtime_error("cannot read STL file " + solid.path);
  std::vector<Triangle> triangles;
  for (int i = 1; i <= mesh->NbTriangles(); ++i) {
    int n[3];
    mesh->Triangle(i).Get(n[0], n[1], n[2]);
    Triangle triangle;
    for (int k = 0; k < 3; ++k) triangle.vertices[k] = to_vec(mesh->Node(n[k]).XYZ());
    triangle.normals.fill(facet_normal(triangle.vertices));
    triangles.push_back(triangle);
  }
  return triangles;
}

std::pair<Vec3, Vec3> bounds_of(const std::vector<Triangle>& triangles, const Solid& solid) {
  if (triangles.empty()) throw std::runtime_error("solid " + solid.name + " has no triangles");
  // Starting low at +max and high at -max lets the first vertex set both corners.
  constexpr double kBig = std::numeric_limits<double>::max();
  Vec3 low{kBig, kBig, kBig};
  Vec3 high{-kBig, -kBig, -kBig};
  for (const Triangle& triangle : triangles) {
    for (const Vec3& v : triangle.vertices) {
      for (int k = 0; k < 3; ++k) {
        low[k] = std::min(low[k], v[k]);
        high[k] = std::max(high[k], v[k]);
      }
    }
  }
  return {low, high};
}

}  // namespace

// Inline triangles are returned as a copy, and the deflection only matters for STEP and BREP.
// OpenCASCADE exceptions become runtime errors so callers only need to catch standard exceptions.
std::vector<Triangle> solid_triangles(const Solid& solid, double deflection) {
  try {
    switch (solid.source) {
      case SolidSource::kInline:
        return solid.triangles;
      case SolidSource::kStl:
        return read_stl(solid);
      case SolidSource::kStep:
      case SolidSource::kBrep:
        return tessellate(solid, deflection);
    }
  } catch (const Standard_Failure& failure) {
    throw std::runtime_error(std::string("OpenCASCADE: ") + failure.GetMessageString());
  }
  // Reached only when the source value matches none of the cases.
  throw std::runtime_error("unknown solid source");
}

std::pair<Vec3, Vec3> solid_bounds(const Solid& solid) {
  if (solid.source == SolidSource::kInline || solid.source == SolidSource::kStl) {
    return bounds_of(solid_triangles(solid, 0.0), solid);
  }
  try {
    Bnd_Box box;
    // The bounds come from the exact geometry without meshing, using neither triangulation nor
    // shape tolerances, so they do not depend on any deflection.
    BRepBndLib::AddOptimal(read_shape(solid), box, Standard_False, Standard_False);
    if (box.IsVoid()) throw std::runtime_error("solid " + solid.name + " is empty");
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    return {Vec3{x0, y0, z0}, Vec3{x1, y1, z1}};
  } catch (const Standard_Failure& failure) {
    throw std::runtime_error(std::string("OpenCASCADE: ") + failure.GetMessageString());
  }
}

}  // namespace hlm::sim
