// Faceting: facet requests and host defaults, STEP, BREP and STL solids,
// inline triangles, facet cycling, outward normals, and box zones.
#include <gtest/gtest.h>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepTools.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <STEPControl_Writer.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Pnt.hxx>

#include <cmath>
#include <string>
#include <vector>

#include "host_fixture.h"
#include "internal.h"
#include "sim.h"
#include "uf_facet.h"
#include "uf_part.h"

namespace {

using namespace hlm::sim;
using hlm_host_test::fail_message;
using hlm_host_test::HostTest;
using hlm_test::TempDir;

// kRadius and kHeight size the STEP cylinder. The side check measures each facet's distance from
// the z axis against kRadius, and the outward check puts its inside point at half of kHeight.
constexpr double kRadius = 10.0;
constexpr double kHeight = 20.0;

// Holds one facet as the host reports it. The counts are kept apart from the three slots, so a
// test can see a facet that reports fewer than three vertices while its slots still hold three
// entries.
struct Facet {
  int vertex_count = 0;
  int normal_count = 0;
  std::array<Vec3, 3> vertices{};
  std::array<Vec3, 3> normals{};
};

double dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Vec3 minus(const Vec3& a, const Vec3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
// The sign of this cross product against an outward direction tells the facet's winding.
Vec3 cross(const Vec3& a, const Vec3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
// Averages all three slots, dividing each term by three as it is added. It ignores vertex_count,
// so it assumes the facet is a full triangle.
Vec3 centroid(const Facet& f) {
  Vec3 c{};
  for (const Vec3& v : f.vertices) {
    for (int k = 0; k < 3; ++k) c[k] += v[k] / 3.0;
  }
  return c;
}

// Every facet of a model, read as the model exporter reads them.
std::vector<Facet> read_facets(tag_t model) {
  // Cycling starts from UF_FACET_NULL_FACET_ID, and each call moves id to the next facet. The walk
  // ends when the host hands back the null id.
  std::vector<Facet> facets;
  int id = UF_FACET_NULL_FACET_ID;
  while (true) {
    EXPECT_EQ(UF_FACET_cycle_facets(model, &id), 0);
    if (id == UF_FACET_NULL_FACET_ID) break;
    // The facet's position in the vector must equal its id, so later tests can index facets by id.
    EXPECT_EQ(id, static_cast<int>(facets.size())) << "ids count up from 0";
    Facet f;
    // These are zeroed first so that slots the host leaves unwritten read as 0 rather than as
    // garbage.
    double v[3][3] = {}, n[3][3] = {};
    EXPECT_EQ(UF_FACET_ask_vertices_of_facet(model, id, &f.vertex_count, v), 0);
    EXPECT_EQ(UF_FACET_ask_normals_of_facet(model, id, &f.normal_count, n), 0);
    for (int k = 0; k < 3; ++k) {
      f.vertices[k] = {v[k][0], v[k][1], v[k][2]};
      f.normals[k] = {n[k][0], n[k][1], n[k][2]};
    }
    facets.push_back(f);
  }
  return facets;
}

// Starts from the host defaults, so every field the test does not set keeps the host's value. A
// tolerance turns its flag on only when it is positive. For example, request(1.0, 0.0) enables a
// surface tolerance of 1.0 and leaves the curve flag off, though the 0.0 value is still written.
UF_FACET_parameters_t request(double surface, double curve) {
  UF_FACET_parameters_t p{};
  EXPECT_EQ(UF_FACET_ask_default_parameters(&p), 0);
  p.specify_surface_tolerance = surface > 0 ? TRUE : FALSE;
  p.surface_dist_tolerance = surface;
  p.specify_curve_tolerance = curve > 0 ? TRUE : FALSE;
  p.curve_dist_tolerance = curve;
  return p;
}

// The model starts as NULL_TAG and is returned whatever the status. The check only records a
// failure, so a failed call can hand back NULL_TAG to the caller.
tag_t facet(tag_t solid, UF_FACET_parameters_t p) {
  tag_t model = NULL_TAG;
  EXPECT_EQ(UF_FACET_facet_solid(solid, &p, &model), 0);
  return model;
}

class FacetTest : public HostTest {
 protected:
  // Each test gets a fresh part; the zone tests pass it as the part to put boxes around.
  void SetUp() override {
    HostTest::SetUp();
    part = create_part("/parts/bracket.prt", 1);
  }

  // The cylinder is built on the z axis with its base at the origin. It is written as a STEP file
  // in the test's temporary directory.
  std::string write_step_cylinder() {
    const TopoDS_Shape cylinder = BRepPrimAPI_MakeCylinder(kRadius, kHeight).Shape();
    STEPControl_Writer writer;
    EXPECT_EQ(writer.Transfer(cylinder, STEPControl_AsIs), IFSelect_RetDone);
    const std::string path = dir / "cylinder.step";
    EXPECT_EQ(writer.Write(path.c_str()), IFSelect_RetDone);
    return path;
  }

  // Builds a box from one corner and its three extents, and writes it in the BREP format of the
  // geometry kernel.
  std::string write_brep_box(const gp_Pnt& corner, double dx, double dy, double dz,
                             const std::string& name) {
    const std::string path = dir / name;
    EXPECT_TRUE(BRepTools::Write(BRepPrimAPI_MakeBox(corner, dx, dy, dz).Shape(), path.c_str()));
    return path;
  }

  tag_t part = NULL_TAG;
  TempDir dir;
};

// A surface tolerance of 1.0 gives the coarse mesh, and a curve tolerance of 0.01 alone gives the
// fine one.
TEST_F(FacetTest, StepCylinderFollowsTheRequestedTolerance) {
  const tag_t solid = add_file_solid("CYLINDER", SolidSource::kStep, write_step_cylinder());
  const std::vector<Facet> coarse = read_facets(facet(solid, request(1.0, 0.0)));
  const std::vector<Facet> fine = read_facets(facet(solid, request(0.0, 0.01)));
  ASSERT_GT(coarse.size(), 10u);
  // The finer tolerance must give more than twice as many facets.
  EXPECT_GT(fine.size(), 2 * coarse.size());
  // Facets of the side lie within the tolerance of the surface.
  for (const auto& [facets, tolerance] : {std::pair{&coarse, 1.0}, std::pair{&fine, 0.01}}) {
    int side = 0;
    for (const Facet& f : *facets) {
      EXPECT_EQ(f.vertex_count, 3);
      EXPECT_EQ(f.normal_count, 3);
      // The side's facets span the height; the caps' stay at one height.
      const bool on_side =
          f.vertices[0][2] != f.vertices[1][2] || f.vertices[0][2] != f.vertices[2][2];
      if (!on_side) continue;
      ++side;
      const Vec3 c = centroid(f);
      EXPECT_GE(std::hypot(c[0], c[1]), kRadius - tolerance * 1.001);
    }
    // This guards against the loop passing because it found no side facets at all.
    EXPECT_GT(side, 0);
  }
}

// The cylinder has radius 10 and height 20. The box spans -5 to 5 in x and y and 0 to 20 in z.
// Both contain the point (0, 0, 10).
TEST_F(FacetTest, FacetsAndNormalsPointOutward) {
  const tag_t cylinder = add_file_solid("CYLINDER", SolidSource::kStep, write_step_cylinder());
  const tag_t box = add_file_solid("BOX", SolidSource::kBrep,
                                   write_brep_box(gp_Pnt(-5, -5, 0), 10, 10, 20, "box.brep"));
  // Both solids are convex around (0, 0, 10): outward means away from it.
  const Vec3 inside{0, 0, kHeight / 2};
  for (const tag_t solid : {cylinder, box}) {
    const std::vector<Facet> facets = read_facets(facet(solid, request(0.1, 0.0)));
    ASSERT_FALSE(facets.empty());
    for (const Facet& f : facets) {
      const Vec3 out = minus(centroid(f), inside);
      // (v1 - v0) x (v2 - v0) points the way the vertices turn counter-clockwise. A positive dot
      // product with the outward offset means the facet is counter-clockwise seen from outside.
      const Vec3 winding =
          cross(minus(f.vertices[1], f.vertices[0]), minus(f.vertices[2], f.vertices[0]));
      EXPECT_GT(dot(winding, out), 0.0) << "facet of " << solid << " wound inward";
      for (int k = 0; k < 3; ++k) {
        // Each vertex normal must be of unit length to within 1e-9.
        EXPECT_NEAR(dot(f.normals[k], f.normals[k]), 1.0, 1e-9);
        EXPECT_GT(dot(f.normals[k], minus(f.vertices[k], inside)), 0.0)
            << "vertex normal of " << solid << " points inward";
      }
    }
  }
}

TEST_F(FacetTest, ToleranceFlagsChooseTheDeflection) {
  const tag_t solid = add_file_solid("CYLINDER", SolidSource::kStep, write_step_cylinder());
  // Asking twice with the same tolerances must return the same model tag, so the host reuses a
  // model it has already made.
  const tag_t smaller = facet(solid, request(0.05, 0.0));
  EXPECT_EQ(facet(solid, request(0.05, 0.0)), smaller) << "the same request, the same model";
  // With both flags on, a surface tolerance of 1.0 and a curve tolerance of 0.05 give the same
  // model as 0.05 alone.
  EXPECT_EQ(facet(solid, request(1.0, 0.05)), smaller) << "the smaller tolerance counts";
  // Both flags are off here, so the host picks its own default deflection.
  UF_FACET_parameters_t off = request(0.0, 0.0);
  const tag_t host_default = facet(solid, off);
  // Values are set with their flags left off. They must change nothing.
  off.surface_dist_tolerance = 0.05;
  off.curve_dist_tolerance = 0.05;
  EXPECT_EQ(facet(solid, off), host_default) << "tolerances without their flags are ignored";
  // The host default must differ from a deflection of 0.05.
  EXPECT_NE(host_default, smaller);
}

TEST_F(FacetTest, StlAndInlineSolidsAreTakenAsTheyAre) {
  const std::string stl = dir / "wedge.stl";
  // The ASCII STL holds two facets. Each facet's single normal must come back at all three of its
  // vertices.
  hlm_test::write_file(stl,
                       "solid wedge\n"
                       " facet normal 0 0 1\n  outer loop\n"
                       "   vertex 0 0 0\n   vertex 2 0 0\n   vertex 0 3 0\n"
                       "  endloop\n endfacet\n"
                       " facet normal 1 0 0\n  outer loop\n"
                       "   vertex 1 0 0\n   vertex 1 1 0\n   vertex 1 0 1\n"
                       "  endloop\n endfacet\n"
                       "endsolid wedge\n");
  const std::vector<Facet> from_stl =
      read_facets(facet(add_file_solid("WEDGE", SolidSource::kStl, stl), request(0.0, 0.0)));
  ASSERT_EQ(from_stl.size(), 2u);
  EXPECT_EQ(from_stl[0].vertices, (std::array<Vec3, 3>{{{0, 0, 0}, {2, 0, 0}, {0, 3, 0}}}));
  EXPECT_EQ(from_stl[0].normals, (std::array<Vec3, 3>{{{0, 0, 1}, {0, 0, 1}, {0, 0, 1}}}));
  EXPECT_EQ(from_stl[1].vertices, (std::array<Vec3, 3>{{{1, 0, 0}, {1, 1, 0}, {1, 0, 1}}}));
  EXPECT_EQ(from_stl[1].normals, (std::array<Vec3, 3>{{{1, 0, 0}, {1, 0, 0}, {1, 0, 0}}}));

  Triangle t;
  t.vertices = {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}};
  // The middle vertex normal (0, 0.6, 0.8) is of unit length and differs from the others, which
  // shows normals are passed per vertex, not per facet.
  t.normals = {{{0, 0, 1}, {0, 0.6, 0.8}, {0, 0, 1}}};
  // u differs from t only at its first vertex, so the three facets are t, u and t again.
  Triangle u = t;
  u.vertices[0] = {5, 5, 5};
  const tag_t inline_solid = add_inline_solid("PLATE", {t, u, t});
  // Marking facet 1 as bad makes it report two vertices. Its normal count and the facet after it
  // stay unchanged.
  session().solids.at(inline_solid).bad_facet = 1;
  const std::vector<Facet> from_inline = read_facets(facet(inline_solid, request(0.0, 0.0)));
  ASSERT_EQ(from_inline.size(), 3u);
  EXPECT_EQ(from_inline[0].vertices, t.vertices);
  EXPECT_EQ(from_inline[0].normals, t.normals);
  EXPECT_EQ(from_inline[1].vertex_count, 2) << "the bad facet seam";
  EXPECT_EQ(from_inline[1].normal_count, 3);
  EXPECT_EQ(from_inline[2].vertex_count, 3);
}

TEST_F(FacetTest, ModelsWalkedInTurnEachGiveTheirOwnFacets) {
  // The host keeps the model it found last: walking two models in turn, and
  // asking for one that does not exist between them, must not mix them up.
  Triangle t;
  t.vertices = {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}};
  t.normals = {{{0, 0, 1}, {0, 0, 1}, {0, 0, 1}}};
  Triangle far = t;
  for (Vec3& v : far.vertices) v[2] = 7.0;
  const tag_t near_model = facet(add_inline_solid("NEAR", {t, t}), request(0.0, 0.0));
  // The far triangles sit at z = 7, and this solid has three facets where the near one has two.
  const tag_t far_model = facet(add_inline_solid("FAR", {far, far, far}), request(0.0, 0.0));
  ASSERT_NE(near_model, far_model);
  // For ids 0 and 1 the test alternates between the two models. After each read it asks for a tag
  // that names no model, and that request must fail.
  for (int id = 0; id < 2; ++id) {
    for (const auto& [model, z] : {std::pair{near_model, 0.0}, std::pair{far_model, 7.0}}) {
      int count = 0;
      double v[3][3] = {};
      ASSERT_EQ(UF_FACET_ask_vertices_of_facet(model, id, &count, v), 0);
      // The z of the first vertex shows which model answered: 0 for the near one, 7 for the far
      // one.
      EXPECT_EQ(v[0][2], z) << "model " << model << ", facet " << id;
      double ignored[3][3] = {};
      EXPECT_NE(UF_FACET_ask_vertices_of_facet(model + 1000, id, &count, ignored), 0);
    }
  }
  int count = 0;
  double v[3][3] = {};
  // Id 2 exists only in the far model.
  EXPECT_EQ(UF_FACET_ask_vertices_of_facet(far_model, 2, &count, v), 0);
  EXPECT_NE(UF_FACET_ask_vertices_of_facet(near_model, 2, &count, v), 0)
      << "the first model has two facets";
}

TEST_F(FacetTest, HostDefaultsCanBeReadAndChanged) {
  UF_FACET_parameters_t p{};
  // Asking for the defaults must succeed even with a version value of -2 already in the struct.
  p.version = -2;
  ASSERT_EQ(UF_FACET_ask_default_parameters(&p), 0);
  // The host defaults are triangles, stored as doubles, with both tolerance flags off.
  EXPECT_EQ(p.max_facet_edges, 3);
  EXPECT_EQ(p.number_storage_type, UF_FACET_TYPE_DOUBLE);
  EXPECT_EQ(p.specify_surface_tolerance, FALSE);
  EXPECT_EQ(p.specify_curve_tolerance, FALSE);
  p.specify_surface_tolerance = TRUE;
  p.surface_dist_tolerance = 0.02;
  // A default that has been set must come back unchanged from the next ask.
  ASSERT_EQ(UF_FACET_set_default_parameters(&p), 0);
  UF_FACET_parameters_t again{};
  ASSERT_EQ(UF_FACET_ask_default_parameters(&again), 0);
  EXPECT_EQ(again.specify_surface_tolerance, TRUE);
  EXPECT_EQ(again.surface_dist_tolerance, 0.02);
  // A facet of at most two edges is rejected both when it is set as a default and when it is
  // passed to facet_solid.
  again.max_facet_edges = 2;
  EXPECT_EQ(UF_FACET_set_default_parameters(&again), kBadArgument);
  // The model is preset to 5 to show that a failed facet_solid writes NULL_TAG over it.
  tag_t model = 5;
  EXPECT_EQ(UF_FACET_facet_solid(add_inline_solid("S", {}), &again, &model), kBadArgument)
      << "the caller's arrays would be too small for a triangle";
  EXPECT_EQ(model, NULL_TAG);
}

TEST_F(FacetTest, SolidsThatCannotBeFacetedGiveNoModel) {
  // The solid points at a path that was never written.
  const tag_t missing = add_file_solid("GONE", SolidSource::kStep, dir / "gone.step");
  tag_t model = 5;
  UF_FACET_parameters_t p = request(0.0, 0.0);
  const int status = UF_FACET_facet_solid(missing, &p, &model);
  EXPECT_EQ(status, kFacetFailed);
  EXPECT_EQ(fail_message(status), "Cannot facet solid GONE: no file " + (dir / "gone.step"));
  EXPECT_EQ(model, NULL_TAG);
  // Cycling a null model fails, and it leaves id at the null value so a loop like read_facets
  // stops.
  int id = UF_FACET_NULL_FACET_ID;
  EXPECT_NE(UF_FACET_cycle_facets(model, &id), 0);
  EXPECT_EQ(id, UF_FACET_NULL_FACET_ID) << "a failed cycle ends the caller's loop";
  // A file that exists but is not STEP fails with the same status.
  const std::string junk = dir / "junk.step";
  hlm_test::write_file(junk, "not a step file\n");
  EXPECT_EQ(UF_FACET_facet_solid(add_file_solid("JUNK", SolidSource::kStep, junk), &p, &model),
            kFacetFailed);
}

TEST_F(FacetTest, OneBoxZoneEnclosesAllSolids) {
  // The box spans x 10 to 50, y 20 to 80 and z 30 to 110.
  add_file_solid("BOX", SolidSource::kBrep,
                 write_brep_box(gp_Pnt(10, 20, 30), 40, 60, 80, "box.brep"));
  Triangle t;
  // The tab lies within the box's y and z range but reaches x = 0, so only the lower x bound
  // moves.
  t.vertices = {{{0, 25, 40}, {5, 25, 40}, {5, 30, 40}}};
  add_inline_solid("TAB", {t});
  const int divisions[3] = {1, 1, 1};
  tag_t* zones = nullptr;
  int count = 0;
  ASSERT_EQ(
      UF_FLTR_auto_create_box_zones(part, "hlmstock", divisions, TRUE, FALSE, 0.0, &zones, &count),
      0);
  ASSERT_EQ(count, 1);
  char name[UF_MAX_NAME_BUFSIZE] = "";
  double centre[3], half[3], axes[9];
  ASSERT_EQ(UF_FLTR_ask_box_zone(zones[0], name, centre, half, axes), 0);
  // A zone is named from the given prefix followed by a 1-based index.
  EXPECT_STREQ(name, "hlmstock1");
  // x from 0 (the tab) to 50, y 20 to 80, z 30 to 110.
  const double expected_centre[3] = {25, 50, 70}, expected_half[3] = {25, 30, 40};
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(centre[k], expected_centre[k], 1e-6) << k;
    EXPECT_NEAR(half[k], expected_half[k], 1e-6) << k;
  }
  // The zone's axes must be exactly the identity, so the box is aligned with the part's axes.
  EXPECT_EQ(std::vector<double>(axes, axes + 9),
            std::vector<double>(kIdentity9.begin(), kIdentity9.end()));
  ASSERT_EQ(UF_OBJ_delete_object(zones[0]), 0);
  // Once the zone is deleted, its tag no longer answers.
  EXPECT_EQ(UF_FLTR_ask_box_zone(zones[0], name, centre, half, axes), kUnknownObject);
  UF_free(zones);
}

TEST_F(FacetTest, DividedBoxZonesWithClearance) {
  add_file_solid("BOX", SolidSource::kBrep,
                 write_brep_box(gp_Pnt(0, 0, 0), 40, 20, 10, "box.brep"));
  const int divisions[3] = {2, 1, 1};
  tag_t* zones = nullptr;
  int count = 0;
  ASSERT_EQ(
      UF_FLTR_auto_create_box_zones(part, "zone", divisions, TRUE, FALSE, 5.0, &zones, &count), 0);
  ASSERT_EQ(count, 2);
  // Grown to x -5 to 45, y -5 to 25, z -5 to 15, then halved along x.
  const double expected_x[2] = {7.5, 32.5};
  for (int i = 0; i < 2; ++i) {
    char name[UF_MAX_NAME_BUFSIZE] = "";
    double centre[3], half[3], axes[9];
    ASSERT_EQ(UF_FLTR_ask_box_zone(zones[i], name, centre, half, axes), 0);
    EXPECT_EQ(std::string(name), "zone" + std::to_string(i + 1));
    EXPECT_NEAR(centre[0], expected_x[i], 1e-6);
    EXPECT_NEAR(centre[1], 10, 1e-6);
    EXPECT_NEAR(centre[2], 5, 1e-6);
    EXPECT_NEAR(half[0], 12.5, 1e-6);
    EXPECT_NEAR(half[1], 15, 1e-6);
    EXPECT_NEAR(half[2], 10, 1e-6);
  }
  UF_free(zones);
}

TEST_F(FacetTest, BoxZonesNeedSolids) {
  const int divisions[3] = {1, 1, 1};
  // The outputs are preset to stale values to show that the failure resets them to nullptr and 0.
  tag_t stale = 99;
  tag_t* zones = &stale;
  int count = 7;
  const int status =
      UF_FLTR_auto_create_box_zones(part, "hlmstock", divisions, TRUE, FALSE, 0.0, &zones, &count);
  EXPECT_EQ(status, kNoSolids);
  EXPECT_EQ(fail_message(status), "The part has no solids to put a box around");
  EXPECT_EQ(zones, nullptr);
  EXPECT_EQ(count, 0);
  add_inline_solid("S", {Triangle{}});
  // Once a solid exists, a division count of zero on any axis is rejected as a bad argument, and
  // no zone is left in the session.
  const int bad[3] = {1, 0, 1};
  EXPECT_EQ(UF_FLTR_auto_create_box_zones(part, "hlmstock", bad, TRUE, FALSE, 0.0, &zones, &count),
            kBadArgument);
  EXPECT_TRUE(session().zones.empty());
}

}  // namespace
