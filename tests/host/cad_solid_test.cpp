// STEP and BREP solids as a CAM engineer's own files: brought into the
// part's units, meshed with the tolerance the dialog shows, the same on one
// core and on two, vertex normals that agree with their facets at poles,
// sheet bodies told from solids, faces the mesher skipped reported, and
// requests that would run away refused. Every solid is made in the test.
#include <gtest/gtest.h>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRep_Builder.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Shell.hxx>
#include <gp_Pln.hxx>

#include <cmath>
#include <string>
#include <vector>

#include "host_fixture.h"
#include "internal.h"
#include "sim.h"
#include "solid_files.h"
#include "solid_store.h"
#include "uf_facet.h"

namespace {

using namespace hlm::sim;
using hlm_host_test::fail_message;
using hlm_host_test::HostTest;
using hlm_host_test::write_brep;
using hlm_host_test::write_step;
using hlm_test::TempDir;

// One triangle of a facet model: its three corners and the normal the host gives at each.
struct Facet {
  std::array<Vec3, 3> vertices{};
  std::array<Vec3, 3> normals{};
};

// Plain three-component vector arithmetic for the winding and orientation checks below.
double dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Vec3 minus(const Vec3& a, const Vec3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Vec3 cross(const Vec3& a, const Vec3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// A tolerance of 0 turns off the surface tolerance flag, so the host falls back to its own
// default; any positive value is passed through as the distance tolerance.
UF_FACET_parameters_t request(double tolerance) {
  UF_FACET_parameters_t p{};
  EXPECT_EQ(UF_FACET_ask_default_parameters(&p), 0);
  p.specify_surface_tolerance = tolerance > 0 ? TRUE : FALSE;
  p.surface_dist_tolerance = tolerance;
  return p;
}

// The facet model's facets, or the failure status.
int facets_of(tag_t solid, double tolerance, std::vector<Facet>& facets) {
  // Returns the faceting status at once, leaving `facets` as it was, when the solid cannot be
  // faceted.
  UF_FACET_parameters_t p = request(tolerance);
  tag_t model = NULL_TAG;
  if (int status = UF_FACET_facet_solid(solid, &p, &model)) return status;
  facets.clear();
  // Cycling starts from the null id and ends when the host hands it back, which visits every facet
  // in the model's own order.
  for (int id = UF_FACET_NULL_FACET_ID;;) {
    EXPECT_EQ(UF_FACET_cycle_facets(model, &id), 0);
    if (id == UF_FACET_NULL_FACET_ID) break;
    Facet f;
    double v[3][3], n[3][3];
    int count = 0;
    // Only three corners are copied; every facet is taken to be a triangle.
    EXPECT_EQ(UF_FACET_ask_vertices_of_facet(model, id, &count, v), 0);
    EXPECT_EQ(UF_FACET_ask_normals_of_facet(model, id, &count, n), 0);
    for (int k = 0; k < 3; ++k) {
      f.vertices[k] = {v[k][0], v[k][1], v[k][2]};
      f.normals[k] = {n[k][0], n[k][1], n[k][2]};
    }
    facets.push_back(f);
  }
  return 0;
}

// For checks that expect faceting to succeed: a failure is reported with the host's message, and
// the result is then empty.
std::vector<Facet> facets_of(tag_t solid, double tolerance) {
  std::vector<Facet> facets;
  EXPECT_EQ(facets_of(solid, tolerance, facets), 0) << fail_message(kFacetFailed);
  return facets;
}

// Bounds start at plus and minus 1e300, so an empty facet list gives low above high rather than a
// zero box.
std::pair<Vec3, Vec3> bounds_of(const std::vector<Facet>& facets) {
  Vec3 low{1e300, 1e300, 1e300}, high{-1e300, -1e300, -1e300};
  for (const Facet& f : facets) {
    for (const Vec3& v : f.vertices) {
      for (int k = 0; k < 3; ++k) {
        low[k] = std::min(low[k], v[k]);
        high[k] = std::max(high[k], v[k]);
      }
    }
  }
  return {low, high};
}

// Each fixture owns a temporary folder, which outlives reset() within a test, so a file written
// once can be added again.
class CadSolidTest : public HostTest {
 protected:
  // Writes the shape as a STEP file in `unit` and adds it to the session as a file-backed solid;
  // the file is read only when the solid is faceted.
  tag_t step_solid(const std::string& name, const TopoDS_Shape& shape, const char* unit = "MM") {
    const std::string path = dir / (name + ".step");
    write_step(path, shape, unit);
    return add_file_solid(name, SolidSource::kStep, path);
  }
  tag_t brep_solid(const std::string& name, const TopoDS_Shape& shape) {
    const std::string path = dir / (name + ".brep");
    write_brep(path, shape);
    return add_file_solid(name, SolidSource::kBrep, path);
  }
  TempDir dir;
};

// Part units 2 is inches and 1 millimetres: a 25.4 mm edge must come out as 1.0 in an inch part
// and 25.4 in a metric part, whichever unit the file was written in.
TEST_F(CadSolidTest, SolidsComeInThePartsUnits) {
  // A 25.4 mm cube written in millimetres and a 2-inch cube written in
  // inches, in an inch part and in a metric part.
  const TopoDS_Shape mm_cube = BRepPrimAPI_MakeBox(25.4, 25.4, 25.4).Shape();
  struct Case {
    int part_units;
    const char* step_unit;
    double expected_edge;
  };
  for (const Case& c :
       {Case{2, "MM", 1.0}, Case{1, "MM", 25.4}, Case{1, "INCH", 25.4}, Case{2, "INCH", 1.0}}) {
    reset();
    create_part("/p.prt", c.part_units);
    // Written in the file's unit: the same 25.4 mm edge either way.
    const double written = std::string(c.step_unit) == "INCH" ? 1.0 : 25.4;
    const tag_t solid =
        step_solid("CUBE", BRepPrimAPI_MakeBox(written, written, written).Shape(), c.step_unit);
    // Tolerance 0 uses the default; a cube's bounds do not depend on the mesh density.
    const auto [low, high] = bounds_of(facets_of(solid, 0.0));
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(low[k], 0.0, 1e-9) << c.part_units << c.step_unit;
      EXPECT_NEAR(high[k], c.expected_edge, 1e-9) << c.part_units << c.step_unit;
    }
  }
  // BREP and STL files are in the part's units unless the solid says.
  reset();
  create_part("/p.prt", 2);
  const tag_t as_part = brep_solid("AS_PART", mm_cube);
  const tag_t in_mm = brep_solid("IN_MM", mm_cube);
  // With file_units set to 1 the BREP is read as millimetres, so 25.4 shrinks to 1.0 in this inch
  // part; without it the numbers are taken as inches.
  session().solids.at(in_mm).file_units = 1;
  EXPECT_NEAR(bounds_of(facets_of(as_part, 0.0)).second[0], 25.4, 1e-9);
  EXPECT_NEAR(bounds_of(facets_of(in_mm, 0.0)).second[0], 1.0, 1e-9);
  const std::string stl = dir / "plate.stl";
  hlm_test::write_file(stl,
                       "solid p\nfacet outer loop vertex 0 0 0 vertex 254 0 0 vertex 0 127 0 "
                       "endloop endfacet\nendsolid p\n");
  // The STL corners 254 and 127, marked as millimetres, become 10 and 5 inches.
  const tag_t plate = add_file_solid("PLATE", SolidSource::kStl, stl);
  session().solids.at(plate).file_units = 1;
  EXPECT_EQ(facets_of(plate, 0.0)[0].vertices[1], (Vec3{10.0, 0, 0}));
  EXPECT_EQ(facets_of(plate, 0.0)[0].vertices[2], (Vec3{0, 5.0, 0}));
}

// The default must be 0.1 mm in a metric part and 0.005 inch in an inch part: the same mesh as
// asking for those values explicitly.
TEST_F(CadSolidTest, DefaultToleranceIsTheDialogsDefaultForThePartsUnits) {
  const TopoDS_Shape cylinder = BRepPrimAPI_MakeCylinder(50.0, 20.0).Shape();
  create_part("/metric.prt", 1);
  const tag_t metric = step_solid("CYL", cylinder);
  EXPECT_EQ(facets_of(metric, 0.0).size(), facets_of(metric, 0.1).size());
  // A coarser tolerance gives fewer triangles, which shows the tolerance actually reaches the
  // mesher.
  EXPECT_LT(facets_of(metric, 0.5).size(), facets_of(metric, 0.1).size());
  reset();
  create_part("/inch.prt", 2);
  const tag_t inch = step_solid("CYL", cylinder);
  const std::size_t inch_default = facets_of(inch, 0.0).size();
  EXPECT_EQ(inch_default, facets_of(inch, 0.005).size());
  EXPECT_NE(inch_default, facets_of(inch, 0.0005).size())
      << "the inch default is 0.005 inch, not 0.005 mm";
}

// A box with six spheres and six cones gives enough faces (over 1000 triangles) for parallel
// meshing to split the work; the two meshes must match facet for facet, in order.
TEST_F(CadSolidTest, OneCoreAndTwoGiveTheSameMesh) {
  create_part("/p.prt", 1);
  TopoDS_Shape part = BRepPrimAPI_MakeBox(gp_Pnt(-40, -40, 0), 80, 80, 30).Shape();
  BRep_Builder builder;
  TopoDS_Compound pieces;
  builder.MakeCompound(pieces);
  builder.Add(pieces, part);
  for (int i = 0; i < 6; ++i) {
    builder.Add(pieces, BRepPrimAPI_MakeSphere(gp_Pnt(i * 20.0 - 50, 0, 40), 8.0).Shape());
    builder.Add(pieces, BRepPrimAPI_MakeCone(gp_Ax2(gp_Pnt(i * 20.0 - 50, 30, 30), gp_Dir(0, 0, 1)),
                                             6.0, 1.0, 12.0)
                            .Shape());
  }
  const tag_t solid = step_solid("PIECES", pieces);
  set_parallel_meshing(false);
  const std::vector<Facet> one = facets_of(solid, 0.05);
  // The mesh's own bounds, which two cores gather in pieces.
  const auto one_box = solid_facets(session().solids.at(solid), 0.05)->bounds();
  reset();
  create_part("/p.prt", 1);
  // Re-added after reset() from the file written above, so the second mesh is built from identical
  // input.
  const tag_t again = add_file_solid("PIECES", SolidSource::kStep, dir / "PIECES.step");
  set_parallel_meshing(true);
  const std::vector<Facet> two = facets_of(again, 0.05);
  ASSERT_GT(one.size(), 1000u);
  ASSERT_EQ(one.size(), two.size());
  EXPECT_EQ(bounds_of(one), bounds_of(two));
  EXPECT_EQ(one_box, solid_facets(session().solids.at(again), 0.05)->bounds());
  EXPECT_EQ(one_box, bounds_of(one));
  for (std::size_t i = 0; i < one.size(); ++i) {
    ASSERT_EQ(one[i].vertices, two[i].vertices) << i;
    ASSERT_EQ(one[i].normals, two[i].normals) << i;
  }
}

// For each facet, the box's six planes are checked to see which hold all three corners: exactly
// one must, its winding must point away from the box, and every vertex normal must be that face's
// axis direction.
TEST_F(CadSolidTest, EveryFacetLiesOnOneFaceAndPointsOut) {
  // The six faces of a box go one after another into one mesh, each face's
  // facets pointing at its own nodes; on one core and on two.
  create_part("/p.prt", 1);
  const Vec3 low{-10, -20, -5}, high{10, 20, 5};
  // Each pass adds a new solid under its own name to the same part, with parallel meshing set
  // before faceting.
  for (bool parallel : {false, true}) {
    set_parallel_meshing(parallel);
    const tag_t box = step_solid(
        parallel ? "BOX2" : "BOX1",
        BRepPrimAPI_MakeBox(gp_Pnt(low[0], low[1], low[2]), gp_Pnt(high[0], high[1], high[2]))
            .Shape());
    const std::vector<Facet> facets = facets_of(box, 0.01);
    ASSERT_GE(facets.size(), 12u);
    for (std::size_t i = 0; i < facets.size(); ++i) {
      const Facet& f = facets[i];
      const Vec3 winding =
          cross(minus(f.vertices[1], f.vertices[0]), minus(f.vertices[2], f.vertices[0]));
      int faces_holding = 0;
      for (int k = 0; k < 3; ++k) {
        for (const double side : {-1.0, 1.0}) {
          const double plane = side < 0 ? low[k] : high[k];
          bool on_plane = true;
          for (const Vec3& v : f.vertices) on_plane = on_plane && std::abs(v[k] - plane) < 1e-9;
          if (!on_plane) continue;
          ++faces_holding;
          // The winding's component along the face's axis has the side's sign, e.g. positive on
          // the top face z=5.
          EXPECT_GT(winding[k] * side, 0.0) << "facet " << i << " wound inward";
          for (const Vec3& n : f.normals) EXPECT_NEAR(n[k], side, 1e-12) << "facet " << i;
        }
      }
      EXPECT_EQ(faces_holding, 1) << "facet " << i << " is not on one face of the box"
                                  << (parallel ? " (two cores)" : "");
    }
  }
}

// On a sphere centred at the origin, every vertex normal must be unit length and point outward,
// including where the mesher collapses triangles at the poles.
TEST_F(CadSolidTest, VertexNormalsAgreeWithTheirFacetsAtPoles) {
  create_part("/p.prt", 1);
  const double radius = 25.0;
  for (double tolerance : {0.5, 0.1, 0.01}) {
    // The part is rebuilt at the end of each pass, so the name BALL can be used again.
    const tag_t sphere = step_solid("BALL", BRepPrimAPI_MakeSphere(radius).Shape());
    const std::vector<Facet> facets = facets_of(sphere, tolerance);
    ASSERT_GT(facets.size(), 100u);
    int near_poles = 0;
    for (const Facet& f : facets) {
      const Vec3 winding =
          cross(minus(f.vertices[1], f.vertices[0]), minus(f.vertices[2], f.vertices[0]));
      // Facets without area meet at the poles; they point out all the same.
      const bool has_area = dot(winding, winding) > 0.0;
      for (int k = 0; k < 3; ++k) {
        const Vec3& n = f.normals[k];
        EXPECT_NEAR(dot(n, n), 1.0, 1e-9);
        if (has_area) {
          EXPECT_GT(dot(n, winding), 0.0) << "a vertex normal against its facet at " << tolerance;
        } else {
          // A facet without area has no winding, so the outward check compares the normal with the
          // vertex's position instead.
          EXPECT_GT(dot(n, f.vertices[k]), 0.0) << "an inward normal at a pole at " << tolerance;
        }
        // Away from the poles the normal is the sphere's own.
        const Vec3& v = f.vertices[k];
        // Within 0.1% of the radius of a pole (|z| > 24.975) the normal need not be radial;
        // elsewhere n·v/r must be 1.
        if (std::abs(v[2]) > radius * 0.999) {
          ++near_poles;
          continue;
        }
        EXPECT_NEAR(dot(n, v) / radius, 1.0, 1e-6) << tolerance;
      }
    }
    EXPECT_GT(near_poles, 0) << "the mesh reaches the poles";
    reset();
    create_part("/p.prt", 1);
  }
}

// A single planar face and a box with one face missing are both sheet bodies; the full box is a
// solid.
TEST_F(CadSolidTest, SheetBodiesAreToldFromSolidsAndPickedAsBodies) {
  create_part("/p.prt", 1);
  const TopoDS_Shape face = BRepBuilderAPI_MakeFace(gp_Pln(), 0, 10, 0, 10).Shape();
  // An open shell: a box without its top.
  BRep_Builder builder;
  TopoDS_Shell open_box;
  builder.MakeShell(open_box);
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(10, 10, 10).Shape();
  int kept = 0;
  // The counter advances with the explorer, so only the first five of the box's six faces go into
  // the shell.
  for (TopExp_Explorer faces(box, TopAbs_FACE); faces.More(); faces.Next(), ++kept) {
    if (kept < 5) builder.Add(open_box, faces.Current());
  }
  const tag_t sheet = step_solid("SKIN", face);
  const tag_t shell = brep_solid("OPEN_BOX", open_box);
  const tag_t solid = brep_solid("BOX", box);
  EXPECT_TRUE(is_sheet_body(sheet));
  EXPECT_TRUE(is_sheet_body(shell));
  EXPECT_FALSE(is_sheet_body(solid));
  // A sheet is faceted as it is, an open mesh, and the log says so.
  EXPECT_EQ(facets_of(sheet, 0.0).size(), 2u);
  ASSERT_FALSE(session().ui.empty());
  EXPECT_EQ(session().ui.back().kind, "log");
  EXPECT_EQ(session().ui.back().text, "Solid SKIN is a sheet body: faceted as an open surface");
  // The queued answer plays the user's pick of all three bodies, in this order.
  session().selection_answers.push_back({UF_UI_OK, {sheet, solid, shell}});
  int response = 0, count = 0;
  tag_t* picked = nullptr;
  const auto solids_only = [](UF_UI_selection_p_t select, void*) {
    UF_UI_mask_t mask = {UF_solid_type, 0, 0};
    return UF_UI_set_sel_mask(select, UF_UI_SEL_MASK_CLEAR_AND_ENABLE_SPECIFIC, 1, &mask);
  };
  ASSERT_EQ(UF_UI_select_with_class_dialog("Select", "Select", UF_UI_SEL_SCOPE_WORK_PART_AND_OCC,
                                           solids_only, nullptr, &response, &count, &picked),
            0);
  // The body filter offers sheets and solids alike, as a host's does.
  ASSERT_EQ(count, 3);
  // Even with the mask set to solids only, the sheet and the shell come back in the order they
  // were picked.
  EXPECT_EQ(std::vector<tag_t>(picked, picked + count), (std::vector<tag_t>{sheet, solid, shell}));
  UF_free(picked);
}

// The wire joins three points without closing, so the face built on it has an open boundary.
TEST_F(CadSolidTest, FacesTheMesherSkipsAreReportedAndTheRestKept) {
  create_part("/p.prt", 1);
  // A box beside a face whose boundary is open: the mesher leaves it out.
  BRepBuilderAPI_MakePolygon open_wire(gp_Pnt(0, 0, -5), gp_Pnt(4, 0, -5), gp_Pnt(4, 4, -5));
  const TopoDS_Shape open_face =
      BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(0, 0, -5), gp_Dir(0, 0, 1)), open_wire.Wire()).Shape();
  BRep_Builder builder;
  TopoDS_Compound both;
  builder.MakeCompound(both);
  builder.Add(both, BRepPrimAPI_MakeBox(10, 10, 10).Shape());
  builder.Add(both, open_face);
  const tag_t partial = brep_solid("HALF_MESHED", both);
  // The box's twelve triangles are written; the user is told of the face.
  std::vector<Facet> facets;
  ASSERT_EQ(facets_of(partial, 0.0, facets), 0);
  // The box's six faces give twelve triangles; together with the open face that makes the 7 faces
  // named in the message.
  EXPECT_EQ(facets.size(), 12u);
  EXPECT_EQ(
      hlm_test::message_lines(),
      std::vector<std::string>{"Faceting error|Solid HALF_MESHED: 1 of 7 faces could not be meshed "
                               "and are left out of its facets"});
  // A solid of which nothing could be meshed gives no model.
  const tag_t nothing = brep_solid("OPEN", open_face);
  UF_FACET_parameters_t p = request(0.0);
  // Starts as a non-null tag so the check below shows the failing call sets the model to NULL_TAG.
  tag_t model = 5;
  const int status = UF_FACET_facet_solid(nothing, &p, &model);
  EXPECT_EQ(status, kFacetFailed);
  EXPECT_EQ(model, NULL_TAG);
  EXPECT_EQ(fail_message(status),
            "Cannot facet solid OPEN: the mesher gave no triangles for any of its 1 faces");
}

// A limit of 0 triangles makes every request fail, and the failure message carries the estimate
// after "about ", which is read back as a number.
TEST_F(CadSolidTest, RunawayRequestsAndTinyTolerances) {
  create_part("/p.prt", 1);
  const tag_t sphere = step_solid("BALL", BRepPrimAPI_MakeSphere(100.0).Shape());
  const tag_t rod = step_solid("ROD", BRepPrimAPI_MakeCylinder(1.0, 200.0).Shape());
  // The estimate is of the right size: within a factor of four of the mesh.
  for (double tolerance : {1.0, 0.1}) {
    const double made = static_cast<double>(facets_of(sphere, tolerance).size());
    const double estimate = [&] {
      host_state().triangle_limit = 0.0;
      std::vector<Facet> none;
      UF_FACET_parameters_t p = request(tolerance / 1.0000001);
      tag_t model = NULL_TAG;
      EXPECT_EQ(UF_FACET_facet_solid(sphere, &p, &model), kFacetFailed);
      const std::string text = fail_message(kFacetFailed);
      const auto about = text.find("about ");
      return std::stod(text.substr(about + 6));
    }();
    // The limit is restored before comparing, so later faceting in this loop works normally.
    host_state().triangle_limit = 20e6;
    EXPECT_GT(estimate, made / 4) << tolerance;
    EXPECT_LT(estimate, made * 4) << tolerance;
  }
  // With room for only 1000 triangles, a 0.001 tolerance on a radius-100 sphere must be refused,
  // with the estimate and the limit named in the message.
  host_state().triangle_limit = 1000;
  std::vector<Facet> facets;
  EXPECT_EQ(facets_of(sphere, 0.001, facets), kFacetFailed);
  const std::string text = fail_message(kFacetFailed);
  EXPECT_EQ(text.rfind("Cannot facet solid BALL: at the tolerance 0.001 it would give about ", 0),
            0u)
      << text;
  EXPECT_NE(text.find(" triangles, more than the 1000 a facet model may hold"), std::string::npos)
      << text;

  // A tolerance below a millionth of the solid's diagonal is raised to it.
  host_state().triangle_limit = 20e6;
  const std::size_t tiny = facets_of(rod, 1e-9).size();
  ASSERT_EQ(hlm_test::messages().size(), 1u);
  EXPECT_EQ(hlm_test::messages()[0].title, "Faceting");
  const std::string said = hlm_test::messages()[0].text;
  const std::string prefix =
      "The tolerance 1e-09 for solid ROD is below 1e-06 of its size; the tolerance used is ";
  ASSERT_EQ(said.rfind(prefix, 0), 0u) << said;
  const double used = std::stod(said.substr(prefix.size()));
  EXPECT_NEAR(used, 1e-6 * std::sqrt(2 * 2 + 2 * 2 + 200 * 200), 1e-9);
  // Asking for the raised tolerance directly gives the same mesh.
  EXPECT_EQ(tiny, facets_of(rod, used).size());
}

}  // namespace
