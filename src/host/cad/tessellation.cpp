// Meshing a STEP or BREP solid with OpenCASCADE's mesher and taking its
// triangles into the host's compact mesh: nodes with their surface normals,
// facets as node indices wound outward.
//
// The mesher works on every core when asked (one face per task), and so does
// the taking over of the faces' triangles (contiguous runs of faces, each
// into the places its faces' nodes and facets have in the mesh); each face's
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
#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <span>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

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

// A meshed face and where its nodes and facets begin in the mesh.
struct MeshedFace {
  TopoDS_Face face;
  TopLoc_Location location;
  Handle(Poly_Triangulation) mesh;
  std::size_t first_node = 0;
  std::size_t first_facet = 0;
};

// Writes the faces' nodes, normals and facets into their places in `out`
// (sized for them) and widens `box` to the nodes.
void take_faces(std::span<const MeshedFace> faces, double size, FacetMesh& out, FacetMesh& box) {
  for (const MeshedFace& f : faces) {
    const Poly_Triangulation& mesh = *f.mesh;
    const gp_Trsf transform = f.location.Transformation();
    const bool reversed = f.face.Orientation() == TopAbs_REVERSED;
    const BRepAdaptor_Surface surface(f.face);
    std::size_t node = f.first_node;
    for (int i = 1; i <= mesh.NbNodes(); ++i, ++node) {
      const gp_XYZ p = mesh.Node(i).Transformed(transform).XYZ();
      out.nodes[node] = {p.X(), p.Y(), p.Z()};
      box.include(p.X(), p.Y(), p.Z());
      out.node_normals[node] = mesh.HasUVNodes()
                                   ? surface_normal(surface, mesh.UVNode(i), reversed, size)
                                   : Vec3{kNoNormal, kNoNormal, kNoNormal};
    }
    const auto base = static_cast<std::uint32_t>(f.first_node);
    std::size_t facet = f.first_facet;
    for (int i = 1; i <= mesh.NbTriangles(); ++i, ++facet) {
      int n[3];
      mesh.Triangle(i).Get(n[0], n[1], n[2]);
      // A reversed face's outside is the other side of its surface.
      if (reversed) std::swap(n[1], n[2]);
      out.node_facets[facet] = {base + static_cast<std::uint32_t>(n[0] - 1),
                                base + static_cast<std::uint32_t>(n[1] - 1),
                                base + static_cast<std::uint32_t>(n[2] - 1)};
    }
  }
}

// Takes the meshed faces' triangles into `out`, in the order of `faces`, on
// `threads` threads: each takes a run of faces of about equal node counts
// (a node, its surface normal above all, is most of the work).
void take_meshed_faces(const std::vector<MeshedFace>& faces, std::size_t node_count,
                       std::size_t facet_count, double size, unsigned threads, FacetMesh& out) {
  out.nodes.resize(node_count);
  out.node_normals.resize(node_count);
  out.node_facets.resize(facet_count);
  threads = std::max(1u, std::min<unsigned>(threads, static_cast<unsigned>(faces.size())));
  std::vector<std::span<const MeshedFace>> runs;
  std::size_t begin = 0;
  for (unsigned k = 1; k <= threads; ++k) {
    std::size_t end = begin;
    const std::size_t nodes_before = node_count / threads * k;
    while (end < faces.size() && (k == threads || faces[end].first_node < nodes_before)) ++end;
    runs.emplace_back(faces.data() + begin, end - begin);
    begin = end;
  }
  std::vector<FacetMesh> boxes(runs.size());
  std::vector<std::exception_ptr> failures(runs.size());
  const auto take = [&](std::size_t k) {
    try {
      take_faces(runs[k], size, out, boxes[k]);
    } catch (...) {
      failures[k] = std::current_exception();
    }
  };
  std::vector<std::jthread> helpers;
  for (std::size_t k = 1; k < runs.size(); ++k) {
    try {
      helpers.emplace_back(take, k);
    } catch (const std::system_error&) {  // no thread to be had: this one takes the run
      take(k);
    }
  }
  take(0);
  helpers.clear();  // joins
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
  for (const FacetMesh& box : boxes) {
    if (box.low[0] > box.high[0]) continue;  // no nodes
    out.include(box.low[0], box.low[1], box.low[2]);
    out.include(box.high[0], box.high[1], box.high[2]);
  }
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
    std::vector<MeshedFace> meshed;
    std::size_t node_count = 0, facet_count = 0;
    for (TopExp_Explorer faces(shape, TopAbs_FACE); faces.More(); faces.Next()) {
      ++outcome.faces;
      MeshedFace f{TopoDS::Face(faces.Current()), {}, {}, node_count, facet_count};
      f.mesh = BRep_Tool::Triangulation(f.face, f.location);
      if (f.mesh.IsNull() || f.mesh->NbTriangles() == 0) {
        ++outcome.failed_faces;
        continue;
      }
      node_count += static_cast<std::size_t>(f.mesh->NbNodes());
      facet_count += static_cast<std::size_t>(f.mesh->NbTriangles());
      meshed.push_back(std::move(f));
    }
    take_meshed_faces(meshed, node_count, facet_count, size_ / scale_,
                      parallel ? std::thread::hardware_concurrency() : 1, outcome.mesh);
    // The triangles are the host's own now; the shape need not keep them.
    BRepTools::Clean(shape);
  } catch (const Standard_Failure& failure) {
    BRepTools::Clean(shape);
    throw std::runtime_error(std::string("OpenCASCADE: ") + failure.GetMessageString());
  }
  return outcome;
}

}  // namespace hlm::sim
