// Meshing a STEP or BREP solid with OpenCASCADE's mesher and taking its
// triangles into the host's compact mesh: nodes with their surface normals,
// facets as node indices wound outward.
//
// The mesher works on every core when asked (one face per task); each face's
// mesh does not depend on the others, so the result is the same either way.
// The angular deflection is fixed at 0.5 radians.
#include <BRepAdaptor_Surface.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <IMeshData_Status.hxx>
#include <Poly_Triangulation.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "opencascade_solid.h"

namespace hlm::sim {
namespace {

constexpr double kAngularDeflection = 0.5;
// Surface derivatives shorter than this share of the solid's size, or
// nearly parallel ones, give no normal (the pole of a sphere, an apex).
constexpr double kDegenerate = 1e-9;
constexpr double kNoNormal = std::numeric_limits<double>::quiet_NaN();

// The outward surface normal at a node's (u, v), or NaN where the surface
// has none.
Vec3 surface_normal(const BRepAdaptor_Surface& surface, const gp_Pnt2d& uv, bool reversed,
                    double size) {
  gp_Pnt point;
  gp_Vec du, dv;
  surface.D1(uv.X(), uv.Y(), point, du, dv);
  const double du_length = du.Magnitude(), dv_length = dv.Magnitude();
  gp_Vec n = du.Crossed(dv);
  if (du_length <= kDegenerate * size || dv_length <= kDegenerate * size ||
      n.Magnitude() <= kDegenerate * du_length * dv_length) {
    return {kNoNormal, kNoNormal, kNoNormal};
  }
  n.Normalize();
  if (reversed) n.Reverse();
  return {n.X(), n.Y(), n.Z()};
}

// Appends the face's triangles; false when the mesher left it without any.
bool append_face(const TopoDS_Face& face, double size, FacetMesh& out) {
  TopLoc_Location location;
  const Handle(Poly_Triangulation) mesh = BRep_Tool::Triangulation(face, location);
  if (mesh.IsNull() || mesh->NbTriangles() == 0) return false;
  const gp_Trsf transform = location.Transformation();
  const bool reversed = face.Orientation() == TopAbs_REVERSED;
  const BRepAdaptor_Surface surface(face);
  const auto base = static_cast<std::uint32_t>(out.nodes.size());
  for (int i = 1; i <= mesh->NbNodes(); ++i) {
    const gp_XYZ p = mesh->Node(i).Transformed(transform).XYZ();
    out.nodes.push_back({p.X(), p.Y(), p.Z()});
    out.include(p.X(), p.Y(), p.Z());
    out.node_normals.push_back(mesh->HasUVNodes()
                                   ? surface_normal(surface, mesh->UVNode(i), reversed, size)
                                   : Vec3{kNoNormal, kNoNormal, kNoNormal});
  }
  for (int i = 1; i <= mesh->NbTriangles(); ++i) {
    int n[3];
    mesh->Triangle(i).Get(n[0], n[1], n[2]);
    // A reversed face's outside is the other side of its surface.
    if (reversed) std::swap(n[1], n[2]);
    out.node_facets.push_back({base + static_cast<std::uint32_t>(n[0] - 1),
                               base + static_cast<std::uint32_t>(n[1] - 1),
                               base + static_cast<std::uint32_t>(n[2] - 1)});
  }
  return true;
}

}  // namespace

MeshOutcome OpenCascadeSolid::mesh(double deflection, bool parallel) const {
  std::lock_guard lock(meshing_);
  const TopoDS_Shape& shape = shape_;
  MeshOutcome outcome;
  outcome.mesh.scale = scale_;
  try {
    // A mesh of another deflection left in the shape would be reused.
    BRepTools::Clean(shape);
    BRepMesh_IncrementalMesh mesher(shape, deflection / scale_, Standard_False, kAngularDeflection,
                                    parallel ? Standard_True : Standard_False);
    if (!mesher.IsDone()) throw std::runtime_error("the mesher failed");
    const double size = size_ / scale_;
    for (TopExp_Explorer faces(shape, TopAbs_FACE); faces.More(); faces.Next()) {
      ++outcome.faces;
      if (!append_face(TopoDS::Face(faces.Current()), size, outcome.mesh)) ++outcome.failed_faces;
    }
    // The triangles are the host's own now; the shape need not keep them.
    BRepTools::Clean(shape);
  } catch (const Standard_Failure& failure) {
    BRepTools::Clean(shape);
    throw std::runtime_error(std::string("OpenCASCADE: ") + failure.GetMessageString());
  }
  return outcome;
}

}  // namespace hlm::sim
