// Writes the solids of the example parts as STEP files: the design part, the
// stock it is cut from and the fixture that holds it, for the milling part
// and for the turning part.
//
//   make_example_solids milling OUTPUT_DIR   (design.step, stock.step, fixture.step)
//   make_example_solids turning OUTPUT_DIR
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>
#include <STEPControl_Writer.hxx>
#include <TopAbs_ShapeEnum.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Ax2.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "example_geometry.h"

// OpenCASCADE's STEP writer registers its settings in process-wide tables once
// and never frees them; a sanitizer build would report them as leaks of this
// program. Only OpenCASCADE's own allocations are exempt. (Exported: the
// sanitizer's runtime looks the function up by name, and the project builds
// with hidden symbols.)
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
  return "leak:libTKernel.so\nleak:libTKXSBase.so\nleak:libTKSTEP.so\n";
}

namespace {

struct named_solid {
  const char* file;
  TopoDS_Shape shape;
};

TopoDS_Shape box(double x0, double y0, double z0, double x1, double y1, double z1) {
  return BRepPrimAPI_MakeBox(gp_Pnt(x0, y0, z0), gp_Pnt(x1, y1, z1)).Shape();
}

// A cylinder along +Z standing on z0.
TopoDS_Shape cylinder(double x, double y, double z0, double radius, double height) {
  return BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(x, y, z0), gp_Dir(0, 0, 1)), radius, height)
      .Shape();
}

TopoDS_Shape cut(const TopoDS_Shape& from, const TopoDS_Shape& tool) {
  return BRepAlgoAPI_Cut(from, tool).Shape();
}

TopoDS_Shape fuse(const TopoDS_Shape& a, const TopoDS_Shape& b) {
  return BRepAlgoAPI_Fuse(a, b).Shape();
}

// A block with a pocket, four bores and a sloped end, held in a vise on two
// parallels (example_geometry.h).
std::vector<named_solid> milling_part() {
  using namespace example::milling;
  TopoDS_Shape stock = box(0, 0, 0, kLength, kWidth, kStockTop);
  TopoDS_Shape design = box(0, 0, 0, kLength, kWidth, kTop);
  design = cut(design, box(kPocketX0, kPocketY0, kPocketFloor, kPocketX1, kPocketY1, kTop + 0.1));
  // The slope: a wedge along Y over the +X end, from the top at kSlopeX0
  // down to kSlopeLow at the end face.
  BRepBuilderAPI_MakePolygon wedge(
      gp_Pnt(kSlopeX0, -1, kTop), gp_Pnt(kLength + 1, -1, kTop + 1),
      gp_Pnt(kLength + 1, -1, kSlopeLow - (kTop - kSlopeLow) / (kLength - kSlopeX0)), true);
  const TopoDS_Shape wedge_face = BRepBuilderAPI_MakeFace(wedge.Wire()).Shape();
  design = cut(design, BRepPrimAPI_MakePrism(wedge_face, gp_Vec(0, kWidth + 2, 0)).Shape());
  for (const auto& [x, y] : kBores) design = cut(design, cylinder(x, y, -1, kBoreRadius, kTop + 2));
  TopoDS_Shape fixture = box(-20, -30, -20, kLength + 20, kWidth + 30, kBaseTop);
  fixture = fuse(fixture, box(-10, -kJawThickness, kBaseTop, kLength + 10, 0, kJawTop));
  fixture =
      fuse(fixture, box(-10, kWidth, kBaseTop, kLength + 10, kWidth + kJawThickness, kJawTop));
  fixture = fuse(fixture, box(0, 0, kBaseTop, kLength, kParallelWidth, 0));
  fixture = fuse(fixture, box(0, kWidth - kParallelWidth, kBaseTop, kLength, kWidth, 0));
  return {{"design.step", design}, {"stock.step", stock}, {"fixture.step", fixture}};
}

// A stepped shaft with a groove, turned from a bar held in a chuck
// (example_geometry.h).
std::vector<named_solid> turning_part() {
  using namespace example::turning;
  TopoDS_Shape stock = cylinder(0, 0, 0, kStockRadius, kStockEnd);
  TopoDS_Shape design;
  double from = 0;
  for (const Step& step : kSteps) {
    const TopoDS_Shape piece = cylinder(0, 0, from, step.radius, step.to_z - from);
    design = design.IsNull() ? piece : fuse(design, piece);
    from = step.to_z;
  }
  TopoDS_Shape groove =
      cut(cylinder(0, 0, kGrooveZ0, 21, kGrooveZ1 - kGrooveZ0),
          cylinder(0, 0, kGrooveZ0 - 1, kGrooveRadius, kGrooveZ1 - kGrooveZ0 + 2));
  design = cut(design, groove);
  TopoDS_Shape fixture = cylinder(0, 0, -60, 80, 40);
  for (double angle : {0.0, 120.0, 240.0}) {
    double radians = angle * 3.141592653589793 / 180.0;
    double x = 45 * std::cos(radians);
    double y = 45 * std::sin(radians);
    fixture = fuse(fixture, cylinder(x, y, -20, 14, kJawTop + 20));
  }
  return {{"design.step", design}, {"stock.step", stock}, {"fixture.step", fixture}};
}

// A boolean result comes as a compound; a compound of one solid is written as
// that solid, so that every file holds one body.
TopoDS_Shape single_solid(const TopoDS_Shape& shape) {
  TopoDS_Shape solid;
  int count = 0;
  for (TopExp_Explorer e(shape, TopAbs_SOLID); e.More(); e.Next(), ++count) solid = e.Current();
  return count == 1 ? solid : shape;
}

bool write_step(const TopoDS_Shape& shape, const std::filesystem::path& path) {
  STEPControl_Writer writer;
  if (writer.Transfer(single_solid(shape), STEPControl_AsIs) != IFSelect_RetDone) return false;
  // Written beside the target and renamed, so a reader never sees half a file.
  std::filesystem::path temporary = path;
  temporary += ".tmp";
  if (writer.Write(temporary.string().c_str()) != IFSelect_RetDone) return false;
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  return !error;
}

}  // namespace

int main(int argc, char** argv) {
  const std::map<std::string, std::function<std::vector<named_solid>()>> parts = {
      {"milling", milling_part}, {"turning", turning_part}};
  if (argc != 3 || parts.count(argv[1]) == 0) {
    std::fprintf(stderr, "usage: %s milling|turning OUTPUT_DIR\n", argv[0]);
    return 2;
  }
  // The STEP writer's transfer statistics are noise for the person running this.
  Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_PrinterOStream));
  std::filesystem::path directory = argv[2];
  std::error_code error;
  std::filesystem::create_directories(directory, error);
  for (const named_solid& solid : parts.at(argv[1])()) {
    std::filesystem::path path = directory / solid.file;
    if (!write_step(solid.shape, path)) {
      std::fprintf(stderr, "make_example_solids: cannot write %s\n", path.c_str());
      return 1;
    }
    std::printf("%s\n", path.c_str());
  }
  return 0;
}
