// Small solid files made with OpenCASCADE for the host's tests: real STEP,
// BREP and STL files, since the host reads them when a document is loaded.
#pragma once

#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepTools.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Interface_Static.hxx>
#include <STEPControl_Writer.hxx>
#include <TopoDS_Shape.hxx>

#include <stdexcept>
#include <string>

#include "test_util.h"

namespace hlm_host_test {

// Writes `shape` as a STEP file in `unit` ("MM", "INCH", ...).
inline void write_step(const std::string& path, const TopoDS_Shape& shape,
                       const char* unit = "MM") {
  STEPControl_Writer writer;
  // The shape is in millimetres; the file in `unit`.
  Interface_Static::SetCVal("xstep.cascade.unit", "MM");
  Interface_Static::SetCVal("write.step.unit", unit);
  if (writer.Transfer(shape, STEPControl_AsIs) != IFSelect_RetDone ||
      writer.Write(path.c_str()) != IFSelect_RetDone) {
    throw std::runtime_error("cannot write " + path);
  }
  Interface_Static::SetCVal("write.step.unit", "MM");
}

inline void write_brep(const std::string& path, const TopoDS_Shape& shape) {
  if (!BRepTools::Write(shape, path.c_str())) throw std::runtime_error("cannot write " + path);
}

// A 10 x 20 x 30 box at the origin in the format of the document key
// ("step", "brep" or "stl").
inline void write_box_file(const std::string& key, const std::string& path) {
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(10.0, 20.0, 30.0).Shape();
  if (key == "step") return write_step(path, box);
  if (key == "brep") return write_brep(path, box);
  hlm_test::write_file(path,
                       "solid box\n facet normal 0 0 -1\n  outer loop\n   vertex 0 0 0\n"
                       "   vertex 0 20 0\n   vertex 10 0 0\n  endloop\n endfacet\nendsolid box\n");
}

}  // namespace hlm_host_test
