// Writes the solids of the example parts as STEP files: the design part, the
// stock it is cut from and the fixture that holds it, for the milling part
// and for the turning part.
//
//   make_example_solids milling OUTPUT_DIR   (design.step, stock.step, fixture.step)
//   make_example_solids turning OUTPUT_DIR
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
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

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

// OpenCASCADE's STEP writer registers its settings in process-wide tables once
// and never frees them; a sanitizer build would report them as leaks of this
// program. Only OpenCASCADE's own allocations are exempt.
extern "C" const char* __lsan_default_suppressions() {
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

// A 120 x 80 x 40 mm block with a pocket and four bores, held in a vise.
std::vector<named_solid> milling_part() {
  TopoDS_Shape stock = box(0, 0, 0, 120, 80, 40);
  TopoDS_Shape design = box(0, 0, 0, 120, 80, 35);
  design = cut(design, box(30, 20, 25, 90, 60, 35.1));
  for (double x : {12.0, 108.0}) {
    for (double y : {12.0, 68.0}) design = cut(design, cylinder(x, y, -1, 4, 37));
  }
  TopoDS_Shape fixture = box(-20, -30, -20, 140, 110, 0);
  fixture = fuse(fixture, box(-10, -15, 0, 130, 0, 25));
  fixture = fuse(fixture, box(-10, 80, 0, 130, 95, 25));
  return {{"design.step", design}, {"stock.step", stock}, {"fixture.step", fixture}};
}

// A stepped shaft with a groove, turned from a 60 mm bar held in a chuck.
std::vector<named_solid> turning_part() {
  TopoDS_Shape stock = cylinder(0, 0, 0, 30, 120);
  TopoDS_Shape design = cylinder(0, 0, 0, 25, 40);
  design = fuse(design, cylinder(0, 0, 40, 20, 50));
  design = fuse(design, cylinder(0, 0, 90, 15, 25));
  TopoDS_Shape groove = cut(cylinder(0, 0, 60, 21, 4), cylinder(0, 0, 59, 17, 6));
  design = cut(design, groove);
  TopoDS_Shape fixture = cylinder(0, 0, -60, 80, 40);
  for (double angle : {0.0, 120.0, 240.0}) {
    double radians = angle * 3.141592653589793 / 180.0;
    double x = 45 * std::cos(radians);
    double y = 45 * std::sin(radians);
    fixture = fuse(fixture, cylinder(x, y, -20, 14, 35));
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
