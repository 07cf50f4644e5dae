// Reading STEP and BREP solids: the shape in the part's units, whether it is
// a solid or a sheet body, its bounds, and how many triangles a deflection
// would give.
#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRepGProp.hxx>
#include <BRepLProp_CLProps.hxx>
#include <BRepLProp_SLProps.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GProp_GProps.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Interface_Static.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>
#include <STEPControl_Reader.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <streambuf>

#include "input_bounds.h"
#include "opencascade_solid.h"

namespace hlm::sim {
namespace {

constexpr double kMillimetresPerInch = 25.4;
// The mesher's angular deflection (tessellation.cpp) bounds the step on
// strongly curved surfaces.
constexpr double kAngularDeflection = 0.5;
// Curvature is sampled on a grid of this many points per parameter.
constexpr int kCurvatureSamples = 5;

double millimetres_per_unit(int units) { return units == 2 ? kMillimetresPerInch : 1.0; }

// OpenCASCADE's unit for shapes is process-wide (its STEP writer reads it
// too): set for one reading, then put back.
class CascadeUnit {
 public:
  explicit CascadeUnit(const char* unit) : previous_(Interface_Static::CVal(kName)) {
    Interface_Static::SetCVal(kName, unit);
  }
  ~CascadeUnit() { Interface_Static::SetCVal(kName, previous_.c_str()); }
  CascadeUnit(const CascadeUnit&) = delete;
  CascadeUnit& operator=(const CascadeUnit&) = delete;

 private:
  static constexpr const char* kName = "xstep.cascade.unit";
  std::string previous_;
};

// OpenCASCADE prints its readers' complaints to standard output, where
// hlmhost's own output (and its --json summary) goes; the host reports
// failures itself.
void quiet_opencascade() {
  static const bool quiet = [] {
    Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_PrinterOStream));
    return true;
  }();
  (void)quiet;
}

// Some of OpenCASCADE's readers write to std::cout and std::cerr directly,
// past its messenger: while one reads, what they write goes nowhere.
class SilencedStreams {
 public:
  SilencedStreams() : out_(std::cout.rdbuf(&sink_)), err_(std::cerr.rdbuf(&sink_)) {}
  ~SilencedStreams() {
    std::cout.rdbuf(out_);
    std::cerr.rdbuf(err_);
  }
  SilencedStreams(const SilencedStreams&) = delete;
  SilencedStreams& operator=(const SilencedStreams&) = delete;

 private:
  struct Sink : std::streambuf {
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
  };
  Sink sink_;
  std::streambuf* out_;
  std::streambuf* err_;
};

TopoDS_Shape read_step(const std::string& path, int part_units) {
  quiet_opencascade();
  if (const auto problem = step_file_problem(path))
    throw std::runtime_error(path + ": " + *problem);
  const SilencedStreams silenced;
  STEPControl_Reader reader;
  // The reader converts every length from the file's own unit into this one.
  const CascadeUnit unit(part_units == 2 ? "INCH" : "MM");
  if (reader.ReadFile(path.c_str()) != IFSelect_RetDone) {
    throw std::runtime_error(path + ": not a readable STEP file");
  }
  const int roots = reader.NbRootsForTransfer();
  reader.TransferRoots();
  if (reader.NbShapes() == 0) {
    throw std::runtime_error(path + ": its " + std::to_string(roots) +
                             " STEP roots transfer to no shape");
  }
  return reader.OneShape();
}

TopoDS_Shape read_brep(const std::string& path) {
  quiet_opencascade();
  if (const auto problem = brep_file_problem(path))
    throw std::runtime_error(path + ": " + *problem);
  const SilencedStreams silenced;
  TopoDS_Shape shape;
  BRep_Builder builder;
  if (!BRepTools::Read(shape, path.c_str(), builder)) {
    throw std::runtime_error(path + ": not a readable BREP file");
  }
  return shape;
}

// A solid body has at least one solid whose shells are all closed.
bool holds_closed_solid(const TopoDS_Shape& shape) {
  for (TopExp_Explorer solids(shape, TopAbs_SOLID); solids.More(); solids.Next()) {
    bool any = false;
    bool closed = true;
    for (TopExp_Explorer shells(solids.Current(), TopAbs_SHELL); shells.More(); shells.Next()) {
      any = true;
      closed = closed && BRep_Tool::IsClosed(shells.Current());
    }
    if (any && closed) return true;
  }
  return false;
}

// The length of a mesh step on a curve or surface of curvature k: the
// chord error, the mesher's angular limit, and the extent itself bound it.
double mesh_step(double curvature, double deflection, double extent) {
  if (curvature <= 0.0) return extent;
  return std::min(
      {std::sqrt(8.0 * deflection / curvature), kAngularDeflection / curvature, extent});
}

// Largest and smallest principal curvatures seen on a grid over the face.
std::pair<double, double> face_curvatures(const TopoDS_Face& face) {
  const BRepAdaptor_Surface surface(face);
  double u0, u1, v0, v1;
  BRepTools::UVBounds(face, u0, u1, v0, v1);
  double high = 0.0, low = 0.0;
  for (int i = 0; i < kCurvatureSamples; ++i) {
    for (int j = 0; j < kCurvatureSamples; ++j) {
      const double u = u0 + (u1 - u0) * i / (kCurvatureSamples - 1);
      const double v = v0 + (v1 - v0) * j / (kCurvatureSamples - 1);
      BRepLProp_SLProps props(surface, u, v, 2, 1e-9);
      if (!props.IsCurvatureDefined()) continue;
      const double a = std::abs(props.MaxCurvature()), b = std::abs(props.MinCurvature());
      high = std::max(high, std::max(a, b));
      low = std::max(low, std::min(a, b));
    }
  }
  return {high, low};
}

double edge_curvature(const BRepAdaptor_Curve& curve) {
  double high = 0.0;
  const double t0 = curve.FirstParameter(), t1 = curve.LastParameter();
  for (int i = 0; i < kCurvatureSamples; ++i) {
    BRepLProp_CLProps props(curve, t0 + (t1 - t0) * i / (kCurvatureSamples - 1), 2, 1e-9);
    if (props.IsTangentDefined()) high = std::max(high, std::abs(props.Curvature()));
  }
  return high;
}

double face_triangles(const TopoDS_Face& face, double deflection) {
  GProp_GProps props;
  BRepGProp::SurfaceProperties(face, props);
  const double area = props.Mass();
  if (!(area > 0.0)) return 2.0;
  const auto [high, low] = face_curvatures(face);
  const double extent = std::sqrt(area);
  const double across = mesh_step(high, deflection, extent);
  const double along = mesh_step(low, deflection, extent);
  return std::max(2.0, 2.0 * area / (across * along));
}

double edge_segments(const TopoDS_Edge& edge, double deflection) {
  if (BRep_Tool::Degenerated(edge)) return 0.0;
  const BRepAdaptor_Curve curve(edge);
  const double length = GCPnts_AbscissaPoint::Length(curve);
  if (!(length > 0.0)) return 0.0;
  return length / mesh_step(edge_curvature(curve), deflection, length);
}

std::pair<Vec3, Vec3> scaled_bounds(const TopoDS_Shape& shape, double scale,
                                    const std::string& path) {
  Bnd_Box box;
  BRepBndLib::AddOptimal(shape, box, Standard_False, Standard_False);
  if (box.IsVoid()) throw std::runtime_error(path + ": the shape has no extent");
  double x0, y0, z0, x1, y1, z1;
  box.Get(x0, y0, z0, x1, y1, z1);
  return {Vec3{x0 * scale, y0 * scale, z0 * scale}, Vec3{x1 * scale, y1 * scale, z1 * scale}};
}

}  // namespace

std::unique_ptr<const CadSolid> OpenCascadeSolid::read(const Solid& solid, int part_units) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(solid.path, error)) {
    throw std::runtime_error("no file " + solid.path);
  }
  auto read = std::make_unique<OpenCascadeSolid>();
  try {
    if (solid.source == SolidSource::kStep) {
      read->shape_ = read_step(solid.path, part_units);
    } else {
      read->shape_ = read_brep(solid.path);
      const int file_units = solid.file_units != 0 ? solid.file_units : part_units;
      read->scale_ = millimetres_per_unit(file_units) / millimetres_per_unit(part_units);
    }
    if (read->shape_.IsNull() || !TopExp_Explorer(read->shape_, TopAbs_FACE).More()) {
      throw std::runtime_error(solid.path + ": the file holds no shape with faces");
    }
    read->sheet_ = !holds_closed_solid(read->shape_);
    read->bounds_ = scaled_bounds(read->shape_, read->scale_, solid.path);
  } catch (const Standard_Failure& failure) {
    throw std::runtime_error(solid.path + ": OpenCASCADE: " + failure.GetMessageString());
  }
  const auto& [low, high] = read->bounds_;
  read->size_ = std::hypot(high[0] - low[0], high[1] - low[1], high[2] - low[2]);
  return read;
}

double OpenCascadeSolid::estimated_triangles(double deflection) const {
  // In the file's units, where the shape is.
  const double in_file = deflection / scale_;
  double triangles = 0.0;
  TopTools_IndexedMapOfShape faces, edges;
  TopExp::MapShapes(shape_, TopAbs_FACE, faces);
  TopExp::MapShapes(shape_, TopAbs_EDGE, edges);
  // A face or edge that cannot be measured counts as little as it can.
  for (int i = 1; i <= faces.Extent(); ++i) {
    try {
      triangles += face_triangles(TopoDS::Face(faces(i)), in_file);
    } catch (const Standard_Failure&) {
      triangles += 2.0;
    }
  }
  for (int i = 1; i <= edges.Extent(); ++i) {
    try {
      triangles += edge_segments(TopoDS::Edge(edges(i)), in_file);
    } catch (const Standard_Failure&) {
    }
  }
  return triangles;
}

}  // namespace hlm::sim
