// Solids in a part document: each file is read when the document loads, so
// a file that is not a solid file is bad input naming the place; BREP and
// STL files may say their units; a sheet body is held and picked as a solid
// is, and stays a sheet body.
#include <gtest/gtest.h>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Pln.hxx>

#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "document.h"
#include "input_error.h"
#include "script.h"
#include "sim.h"
#include "solid_files.h"
#include "solid_store.h"

namespace {

using hlm::sim::Document;
using hlm::sim::InputError;
using hlm::sim::session;
using hlm_test::TempDir;
using hlm_test::write_file;

// Loads JSON part documents written to a temporary directory with Document::load, then checks
// either the InputError text or the solids left in session(). document() wraps a part units string
// and a solids array into the document text. The fixture's load_error writes that text to
// part.json and strips the leading path from any error, leaving the JSON location and then the
// file path and its reason. The tests check that unreadable or shapeless solid files are refused
// and leave no part, that a per-file units setting rescales geometry into the part's units, and
// that a sheet body can be picked by a dialog script.
std::string document(const std::string& units, const std::string& solids) {
  return R"({"part": {"name": "/p.prt", "units": ")" + units + R"("}, "solids": [)" + solids + "]}";
}

class SolidDocumentTest : public hlm_host_test::DialogTest {
 protected:
  // Loads the document; the InputError's text after "<path>: ", or "" when
  // it loads.
  std::string load_error(const std::string& text) {
    write_file(dir / "part.json", text);
    try {
      Document::load(dir / "part.json");
      return "";
    } catch (const InputError& error) {
      // rfind(prefix, 0) == 0 is a starts-with test. Any other text is returned whole, so an
      // unexpected message shows in full when a test fails.
      const std::string prefix = dir / "part.json: ";
      const std::string what = error.what();
      return what.rfind(prefix, 0) == 0 ? what.substr(prefix.size()) : what;
    }
  }
  // Each test gets its own directory for part.json and the solid files.
  TempDir dir;
};

TEST_F(SolidDocumentTest, FilesThatAreNotSolidFilesAreBadInput) {
  write_file(dir / "cut.stl", "solid a\nfacet outer loop vertex 0 0 0 vertex 1 0");
  // An 80-byte header followed by a 4-byte facet count with no facet data, 84 bytes in all.
  std::string counted = std::string(80, '\0') + std::string("\xff\xff\x00\x00", 4);
  write_file(dir / "counted.stl", counted);
  write_file(dir / "junk.step", "ISO-10303-21;\nnot really\n");
  // A vertex alone is a shape with no faces.
  hlm_host_test::write_step(dir / "point.step", BRepBuilderAPI_MakeVertex(gp_Pnt(1, 2, 3)).Shape());
  // A STEP file whose one root is a product without a shape.
  write_file(dir / "no_shape.step",
             "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\n"
             "FILE_NAME('n','2020-01-01T00:00:00',(''),(''),'','','');\n"
             "FILE_SCHEMA(('AUTOMOTIVE_DESIGN { 1 0 10303 214 1 1 1 1 }'));\nENDSEC;\nDATA;\n"
             "#1=APPLICATION_CONTEXT('automotive design');\n"
             "#2=PRODUCT_CONTEXT('',#1,'mechanical');\n"
             "#3=PRODUCT('P','P','',(#2));\nENDSEC;\nEND-ISO-10303-21;\n");
  // An empty compound, written as a valid BREP that holds no faces.
  BRep_Builder builder;
  TopoDS_Compound empty;
  builder.MakeCompound(empty);
  hlm_host_test::write_brep(dir / "empty.brep", empty);
  // Error texts name each file by its full path, so the expected texts are built from the
  // directory.
  const std::string d = dir.path() + "/";
  struct Case {
    std::string solid;
    std::string error;
  };
  const std::vector<Case> cases = {
      {R"({"name": "S", "stl": "cut.stl"})",
       "at /solids/0/stl: " + d + "cut.stl: line 2: expected a number, found the end of the file"},
      {R"({"name": "S", "stl": "counted.stl"})",
       "at /solids/0/stl: " + d +
           "counted.stl: declares 65535 facets, but its 84 bytes hold only 0"},
      {R"({"name": "S", "step": "junk.step"})",
       "at /solids/0/step: " + d + "junk.step: not a readable STEP file"},
      {R"({"name": "S", "step": "point.step"})",
       "at /solids/0/step: " + d + "point.step: the file holds no shape with faces"},
      {R"({"name": "S", "step": "no_shape.step"})",
       "at /solids/0/step: " + d + "no_shape.step: its 0 STEP roots transfer to no shape"},
      {R"({"name": "S", "brep": "empty.brep"})",
       "at /solids/0/brep: " + d + "empty.brep: the file holds no shape with faces"},
      {R"({"name": "S", "step": "point.step", "units": "inch"})",
       "at /solids/0/units: only BREP and STL files take units; a STEP file has its own"},
      {R"({"name": "S", "brep": "empty.brep", "units": "feet"})",
       "at /solids/0/units: expected \"metric\" or \"inch\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(load_error(document("metric", c.solid)), c.error) << c.solid;
    // A failed load leaves session().part empty.
    EXPECT_FALSE(session().part) << "a bad document leaves no part behind";
  }
}

TEST_F(SolidDocumentTest, BrepAndStlFilesMaySayTheirUnits) {
  // The box spans 10 x 20 x 30 in the file's own numbers.
  hlm_host_test::write_box_file("brep", dir / "box.brep");  // 10 x 20 x 30
  hlm_host_test::write_box_file("stl", dir / "plate.stl");  // up to 10, 20, 0
  ASSERT_EQ(load_error(document("inch", R"({"name": "AS_PART", "brep": "box.brep"},
      {"name": "IN_MM", "brep": "box.brep", "units": "metric"},
      {"name": "PLATE_MM", "stl": "plate.stl", "units": "metric"},
      {"name": "PLATE_IN", "stl": "plate.stl", "units": "inch"})")),
            "");
  // Gives the upper corner of a named solid's bounds.
  const auto high = [](const char* name) {
    return hlm::sim::solid_bounds(session().solids.at(hlm::sim::find(name))).second;
  };
  // With no units given, the file takes the part's units, so 30 stays 30.
  EXPECT_NEAR(high("AS_PART")[2], 30.0, 1e-9);
  // A metric file in an inch part is divided by 25.4, so 30 becomes about 1.1811.
  EXPECT_NEAR(high("IN_MM")[2], 30.0 / 25.4, 1e-9);
  EXPECT_NEAR(high("PLATE_MM")[1], 20.0 / 25.4, 1e-12);
  // Inch in an inch part is not converted at all, so the value compares exactly.
  EXPECT_EQ(high("PLATE_IN")[1], 20.0);
}

TEST_F(SolidDocumentTest, ASheetBodyIsHeldAndPickedAsASolidIs) {
  // A single 10 x 10 planar face is a sheet body, not a solid.
  hlm_host_test::write_step(dir / "skin.step",
                            BRepBuilderAPI_MakeFace(gp_Pln(), 0, 10, 0, 10).Shape());
  hlm_host_test::write_box_file("step", dir / "box.step");
  ASSERT_EQ(load_error(document("metric", R"({"name": "SKIN", "step": "skin.step"},
      {"name": "BOX", "step": "box.step"})")),
            "");
  EXPECT_TRUE(hlm::sim::is_sheet_body(hlm::sim::find("SKIN")));
  EXPECT_FALSE(hlm::sim::is_sheet_body(hlm::sim::find("BOX")));
  hlm_host_test::start_test_plugin();
  const std::string script =
      R"({"actions": [{"open_menu": "hlmtest.dlg", "close": "ok", "actions": [
          {"activate": "PICK", "select": ["BOX", "SKIN"]}]}]})";
  const hlm::sim::Script read = hlm::sim::parse_script(script, "run.json");
  ASSERT_EQ(read.actions.size(), 1u);
  ASSERT_TRUE(read.actions[0].dialog);
  ASSERT_EQ(read.actions[0].dialog->actions.size(), 1u);
  ASSERT_EQ(read.actions[0].dialog->actions[0].answers.size(), 1u);
  // The picked names come back as tags, in the order the script lists them.
  EXPECT_EQ(read.actions[0].dialog->actions[0].answers[0].objects,
            (std::vector<tag_t>{hlm::sim::find("BOX"), hlm::sim::find("SKIN")}));
}

}  // namespace
