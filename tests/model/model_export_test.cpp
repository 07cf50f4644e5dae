// Selecting solids, faceting them through the stand-in host and writing the
// model file; the WCS and MCS frame queries.
#include "model/model_export.h"
#include "session/host_state.h"

#include <gtest/gtest.h>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <STEPControl_Writer.hxx>

#include <filesystem>
#include <string>
#include <vector>

#include "model_formats/model_file_golden.h"
#include "model_formats/model_formats.h"
#include "model_formats/model_formats_test_util.h"
#include "plugin_test_util.h"
#include "sim.h"
#include "uf_facet.h"
#include "uf_ui.h"

using namespace hlm;

namespace {

using hlm_test::message_lines;
using hlm_test::read_file;
using hlm_test::ScopedCwd;
using hlm_test::TempDir;
using model_test::hex;
using model_test::unhex;
using Entries = std::vector<std::string>;

// Takes three vertices followed by their three vertex normals, in the order the triangle stores
// them.
hlm::sim::Triangle facet(Vec3 a, Vec3 b, Vec3 c, Vec3 na, Vec3 nb, Vec3 nc) {
  return hlm::sim::Triangle{{a, b, c}, {na, nb, nc}};
}

// Queues one answer for a selection dialog; with none queued, the dialog counts as cancelled (see
// the dismissed-selections test).
void answer_selection(std::vector<tag_t> objects, int response = UF_UI_OK) {
  hlm::sim::session().selection_answers.push_back({response, std::move(objects)});
}

// Coordinate 0 is absolute, 1 the operation's MCS and 2 the WCS, as the coordinate test's cases
// use them.
void set_options(int type, int format, int coordinate = 0) {
  set_output_file_type(type);
  set_output_file_format(format);
  set_output_file_coordinate(coordinate);
}

const std::string& kPolygonTextHeader = model_golden::kPolygonTextHead;
const std::string& kPolygonBinaryHeader = model_golden::kPolygonBinaryHead;
const std::string& kStlTitle = model_golden::kStlTitle;

// Every test starts from a part and two one-triangle solids: A lies in the XY plane facing +Z, B
// lies in the plane x = 2 facing +X.
class selectmodel : public hlm_test::FreshPluginTest {
 protected:
  void SetUp() override {
    FreshPluginTest::SetUp();
    hlm::sim::create_part("/parts/bracket.prt", 1);
    solid_a = hlm::sim::add_inline_solid(
        "A", {facet({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1})});
    solid_b = hlm::sim::add_inline_solid(
        "B", {facet({2, 0, 0.5}, {2, 1, 0.5}, {2, 0, 1.5}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0})});
  }

  // Selects the solids and writes the design model into the directory.
  int export_part(const std::vector<tag_t>& solids, const std::string& dir,
                  const std::string& base = "") {
    // The answer queued here is used by the dialog that selectModel opens.
    answer_selection(solids);
    return selectModel(ModelKind::kDesign, dir, base);
  }

  tag_t solid_a = NULL_TAG;
  tag_t solid_b = NULL_TAG;
};

// Only type 1 gives STL names, with a "_dsn"/"_stk" suffix before ".stl"; any other type gives
// ".dsn", ".stk" or ".fxt". An empty base falls back to HLMPart, HLMStock or HLMFixture.
TEST_F(selectmodel, model_file_names) {
  struct Case {
    int type;
    const char* base;
    ModelKind kind;
    const char* expected;
  };
  const Case cases[] = {
      {0, "", ModelKind::kDesign, "HLMPart.dsn"},
      {1, "", ModelKind::kDesign, "HLMPart_dsn.stl"},
      {1, "", ModelKind::kStock, "HLMStock_stk.stl"},
      {0, "", ModelKind::kFixture, "HLMFixture.fxt"},
      {0, "bracket", ModelKind::kDesign, "bracket.dsn"},
      {1, "bracket", ModelKind::kStock, "bracket_stk.stl"},
      {2, "bracket", ModelKind::kFixture, "bracket.fxt"},  // only 1 means STL
  };
  for (const Case& c : cases) {
    set_output_file_type(c.type);
    EXPECT_EQ(get_model_filename(c.base, c.kind), c.expected);
  }
  const std::string long_base(400, 'b');
  set_output_file_type(1);
  // A 400-character base comes back whole; the name is not cut to any buffer size.
  EXPECT_EQ(get_model_filename(long_base, ModelKind::kDesign), long_base + "_dsn.stl");
}

// Type 1 selects STL and any other type selects polygon; format 0 selects text and any other
// value, 7 or -1 included, selects binary.
TEST_F(selectmodel, format_codes_from_type_and_format) {
  struct Case {
    int type, format, code;
  };
  for (const Case c : {Case{0, 0, kPolygonText}, Case{0, 1, kPolygonBinary},
                       Case{0, 7, kPolygonBinary}, Case{1, 0, kStlText}, Case{1, 1, kStlBinary},
                       Case{1, -1, kStlBinary}, Case{3, 0, kPolygonText}}) {
    set_options(c.type, c.format);
    EXPECT_EQ(get_model_file_format(), c.code) << c.type << " " << c.format;
  }
}

// The solids are picked B then A, and every format writes B's triangle first, so the output
// follows selection order and not creation order.
TEST_F(selectmodel, two_solids_in_selection_order_in_each_format) {
  struct Case {
    int type, format;
    const char* file;
    std::string expected;
    bool text;
  };
  const Case cases[] = {
      {0, 0, "HLMPart.dsn",
       kPolygonTextHeader + "3\n"
                            "2.000000 0.000000 0.500000\n"
                            "2.000000 1.000000 0.500000\n"
                            "2.000000 0.000000 1.500000\n"
                            "1.000000 0.000000 0.000000\n"
                            "1.000000 0.000000 0.000000\n"
                            "1.000000 0.000000 0.000000\n"
                            "3\n"
                            "0.000000 0.000000 0.000000\n"
                            "1.000000 0.000000 0.000000\n"
                            "0.000000 1.000000 0.000000\n"
                            "0.000000 0.000000 1.000000\n"
                            "0.000000 0.000000 1.000000\n"
                            "0.000000 0.000000 1.000000\n",
       true},
      {0, 1, "HLMPart.dsn",
       kPolygonBinaryHeader +
           unhex("03"
                 "40 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 3F E0 00 00 00 00 00 00"
                 "40 00 00 00 00 00 00 00 3F F0 00 00 00 00 00 00 3F E0 00 00 00 00 00 00"
                 "40 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 3F F8 00 00 00 00 00 00"
                 "3F F0 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
                 "3F F0 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
                 "3F F0 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
                 "03"
                 "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
                 "3F F0 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
                 "00 00 00 00 00 00 00 00 3F F0 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
                 "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 3F F0 00 00 00 00 00 00"
                 "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 3F F0 00 00 00 00 00 00"
                 "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 3F F0 00 00 00 00 00 00"),
       false},
      {1, 0, "HLMPart_dsn.stl",
       "solid part_name\n"
       "   facet normal 1.000000 0.000000 0.000000\n"
       "      outer loop\n"
       "         vertex 2.000000 0.000000 0.500000\n"
       "         vertex 2.000000 1.000000 0.500000\n"
       "         vertex 2.000000 0.000000 1.500000\n"
       "      endloop\n"
       "   endfacet\n"
       "   facet normal 0.000000 0.000000 1.000000\n"
       "      outer loop\n"
       "         vertex 0.000000 0.000000 0.000000\n"
       "         vertex 1.000000 0.000000 0.000000\n"
       "         vertex 0.000000 1.000000 0.000000\n"
       "      endloop\n"
       "   endfacet\n"
       "endsolid\n",
       true},
      {1, 1, "HLMPart_dsn.stl",
       kStlTitle + unhex("02 00 00 00"
                         "00 00 80 3F 00 00 00 00 00 00 00 00"
                         "00 00 00 40 00 00 00 00 00 00 00 3F"
                         "00 00 00 40 00 00 80 3F 00 00 00 3F"
                         "00 00 00 40 00 00 00 00 00 00 C0 3F"
                         "00 00"
                         "00 00 00 00 00 00 00 00 00 00 80 3F"
                         "00 00 00 00 00 00 00 00 00 00 00 00"
                         "00 00 80 3F 00 00 00 00 00 00 00 00"
                         "00 00 00 00 00 00 80 3F 00 00 00 00"
                         "00 00"),
       false},
  };
  // In the polygon text, each triangle is a vertex count followed by its vertices and then its
  // normals, each with six decimals.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + std::string(c.text ? " text" : " binary"));
    TempDir dir;
    set_options(c.type, c.format);
    // A return of 0 means the export succeeded and the file is in place.
    ASSERT_EQ(export_part({solid_b, solid_a}, dir.path()), 0);
    const std::string written = read_file(dir / c.file);
    if (c.text) {
      EXPECT_EQ(written, c.expected);
    } else {
      // Binary files are compared through hex, so a mismatch prints readable bytes.
      EXPECT_EQ(hex(written), hex(c.expected));
    }
    // Only the final file remains in the folder; no temporary is left behind.
    EXPECT_EQ(dir.entries(), Entries{c.file});
    // The stored design-model name becomes the full path that was written.
    EXPECT_EQ(get_model_file_name(ModelKind::kDesign), dir / c.file);
    // The picked solids' highlighting is undone once the export ends.
    EXPECT_EQ(hlm::sim::highlight_state(solid_a), 0);
    EXPECT_EQ(hlm::sim::highlight_state(solid_b), 0);
    EXPECT_TRUE(message_lines().empty());
  }
}

TEST_F(selectmodel, output_directory_with_and_without_separator) {
  TempDir dir;
  for (const std::string& given : {dir.path(), dir.path() + "/"}) {
    // Clearing the stored name before each pass shows that every export sets it again.
    set_model_file_name(ModelKind::kStock, "");
    answer_selection({solid_a});
    ASSERT_EQ(selectModel(ModelKind::kStock, given, "bracket"), 0);
    // Whether or not the directory ends in a separator, the path comes out with a single '/'
    // before the name.
    EXPECT_EQ(get_model_file_name(ModelKind::kStock), dir / "bracket.stk");
  }
  EXPECT_EQ(dir.entries(), Entries{"bracket.stk"});

  // Without a directory the name is used as it is, in the working directory.
  int result = -1;
  {
    ScopedCwd cwd(dir.path());
    answer_selection({solid_a});
    // With no directory and no base, the fallback name is written in the working folder and stored
    // as it is, relative.
    result = selectModel(ModelKind::kFixture, "", "");
  }
  EXPECT_EQ(result, 0);
  EXPECT_EQ(get_model_file_name(ModelKind::kFixture), "HLMFixture.fxt");
  EXPECT_EQ(dir.entries(), (Entries{"HLMFixture.fxt", "bracket.stk"}));
}

TEST_F(selectmodel, paths_longer_than_the_host_buffers_work) {
  TempDir dir;
  std::string deep = dir.path();
  while (deep.size() < 300) deep += "/" + std::string(50, 'd');
  std::filesystem::create_directories(deep);
  const std::string base(120, 'm');
  ASSERT_EQ(export_part({solid_a}, deep, base), 0);
  EXPECT_EQ(get_model_file_name(ModelKind::kDesign), deep + "/" + base + ".dsn");
  EXPECT_TRUE(std::filesystem::exists(deep + "/" + base + ".dsn"));
}

// Worked WCS case: vertex (9, 20, 31) minus the origin (10, 20, 30) is (-1, 0, 1); dotted with the
// rows (0, 1, 0), (-1, 0, 0) and (0, 0, 1) it gives (0, 1, 1). Normal (0, 1, 0) rotates to (1, 0,
// 0) and is not shifted.
TEST_F(selectmodel, vertices_and_normals_in_the_chosen_coordinate_system) {
  // A WCS turned 90 degrees about Z at (10, 20, 30), and an MCS at (5, 0, 0).
  const tag_t wcs = hlm::sim::add_csys("WCS1", {0, 1, 0, -1, 0, 0, 0, 0, 1}, {10, 20, 30});
  hlm::sim::set_wcs(wcs);
  hlm::sim::init_cam();
  const tag_t mcs = hlm::sim::add_csys("MCS1", hlm::sim::kIdentity9, {5, 0, 0});
  const tag_t geometry =
      hlm::sim::add_geometry_group(hlm::sim::session().cam.geometry_root, "MCS_MILL", mcs);
  const tag_t operation =
      hlm::sim::add_operation(hlm::sim::session().cam.program_root, "ROUGH", NULL_TAG, geometry);
  const tag_t solid = hlm::sim::add_inline_solid(
      "C", {facet({10, 20, 30}, {10, 21, 30}, {9, 20, 31}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1})});
  const std::string absolute =
      "10.000000 20.000000 30.000000\n10.000000 21.000000 30.000000\n"
      "9.000000 20.000000 31.000000\n0.000000 1.000000 0.000000\n"
      "-1.000000 0.000000 0.000000\n0.000000 0.000000 1.000000\n";
  struct Case {
    const char* what;
    int coordinate;
    bool operation_selected;
    std::string records;
  };
  // The MCS has an identity rotation, so only its origin shifts the vertices: 10 - 5 = 5 in x,
  // with the normals unchanged. Without a navigator selection the MCS frame is the identity, so
  // the output equals absolute.
  const Case cases[] = {
      {"absolute", 0, true, absolute},
      {"MCS without a navigator selection", 1, false, absolute},
      {"MCS of the selected operation", 1, true,
       "5.000000 20.000000 30.000000\n5.000000 21.000000 30.000000\n"
       "4.000000 20.000000 31.000000\n0.000000 1.000000 0.000000\n"
       "-1.000000 0.000000 0.000000\n0.000000 0.000000 1.000000\n"},
      {"WCS", 2, false,
       "0.000000 0.000000 0.000000\n1.000000 0.000000 0.000000\n"
       "0.000000 1.000000 1.000000\n1.000000 0.000000 0.000000\n"
       "0.000000 1.000000 0.000000\n0.000000 0.000000 1.000000\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    set_options(0, 0, c.coordinate);
    // Cleared every time so an operation selected by an earlier case does not carry over.
    hlm::sim::session().cam.navigator_selection.clear();
    if (c.operation_selected) hlm::sim::session().cam.navigator_selection = {operation};
    ASSERT_EQ(export_part({solid}, dir.path()), 0);
    EXPECT_EQ(read_file(dir / "HLMPart.dsn"), kPolygonTextHeader + "3\n" + c.records);
  }
  EXPECT_TRUE(message_lines().empty());
}

// Triangles of a binary STL file, from its count field.
std::uint32_t stl_count(const std::string& path) {
  // A binary STL file holds an 80-byte title, a 4-byte little-endian count at offset 80, then 50
  // bytes per triangle. The loop reads bytes 83 down to 80, so byte 80 ends up lowest, and the
  // size check catches missing or extra records.
  const std::string bytes = read_file(path);
  EXPECT_GE(bytes.size(), 84u);
  if (bytes.size() < 84) return 0;
  std::uint32_t count = 0;
  for (int i = 3; i >= 0; --i) count = count << 8 | static_cast<unsigned char>(bytes[80 + i]);
  EXPECT_EQ(bytes.size(), 84u + 50u * count);
  return count;
}

// Counts the facets the host makes with its current default parameters, stepping from the null id
// until the host returns the null id again or a nonzero status.
int facet_count_with_host_defaults(tag_t solid) {
  UF_FACET_parameters_t request{};
  EXPECT_EQ(UF_FACET_ask_default_parameters(&request), 0);
  tag_t model = NULL_TAG;
  EXPECT_EQ(UF_FACET_facet_solid(solid, &request, &model), 0);
  int count = 0;
  for (int id = UF_FACET_NULL_FACET_ID;
       UF_FACET_cycle_facets(model, &id) == 0 && id != UF_FACET_NULL_FACET_ID;) {
    ++count;
  }
  return count;
}

// Tolerance 0 leaves the host's distance tolerances off and gives the host-default triangle count.
// Tolerances 1.0 and 0.01 become the host's defaults, and the finer one must give more than twice
// the coarse one's triangles.
TEST_F(selectmodel, model_tolerance_drives_the_faceting) {
  TempDir dir;
  // A cylinder of radius 10 and height 20.
  const std::string step = HLM_SOURCE_ROOT "/tests/model/cylinder.step";
  const tag_t cylinder = hlm::sim::add_file_solid("cylinder", hlm::sim::SolidSource::kStep, step);
  set_options(1, 1);
  // A host default the request must carry through untouched.
  UF_FACET_parameters_t defaults{};
  ASSERT_EQ(UF_FACET_ask_default_parameters(&defaults), 0);
  defaults.surface_angular_tolerance = 0.3;
  ASSERT_EQ(UF_FACET_set_default_parameters(&defaults), 0);

  // Tolerance 0: the host's own distance tolerances stay in force.
  answer_selection({cylinder});
  ASSERT_EQ(selectModel(ModelKind::kStock, dir.path(), "default"), 0);
  UF_FACET_parameters_t after{};
  ASSERT_EQ(UF_FACET_ask_default_parameters(&after), 0);
  EXPECT_FALSE(after.specify_surface_tolerance);
  EXPECT_FALSE(after.specify_curve_tolerance);
  EXPECT_EQ(stl_count(dir / "default_stk.stl"),
            static_cast<std::uint32_t>(facet_count_with_host_defaults(cylinder)));

  std::uint32_t counts[2] = {};
  const double tolerances[2] = {1.0, 0.01};
  for (int i = 0; i < 2; ++i) {
    // The tolerance is kept per model kind; only the stock model's tolerance is set here.
    set_output_file_tolerance(ModelKind::kStock, tolerances[i]);
    answer_selection({cylinder});
    const std::string base = "tol" + std::to_string(i);
    ASSERT_EQ(selectModel(ModelKind::kStock, dir.path(), base), 0);
    counts[i] = stl_count(dir / (base + "_stk.stl"));
    // The request became the host's default: tolerance on, 3 edges, doubles.
    ASSERT_EQ(UF_FACET_ask_default_parameters(&after), 0);
    EXPECT_TRUE(after.specify_surface_tolerance);
    EXPECT_TRUE(after.specify_curve_tolerance);
    EXPECT_EQ(after.surface_dist_tolerance, tolerances[i]);
    EXPECT_EQ(after.curve_dist_tolerance, tolerances[i]);
    EXPECT_EQ(after.max_facet_edges, 3);
    EXPECT_EQ(after.number_storage_type, UF_FACET_TYPE_DOUBLE);
    EXPECT_EQ(after.surface_angular_tolerance, 0.3);
  }
  EXPECT_GT(counts[0], 0u);
  EXPECT_GT(counts[1], 2 * counts[0]) << "coarse " << counts[0] << ", fine " << counts[1];
}

// Cancel, an error response, a failed selection call or no queued answer all return 1; Back and OK
// with nothing picked return 0. In every case the earlier file, the folder and the stored name
// stay as they were, and no message is shown.
TEST_F(selectmodel, dismissed_and_failed_selections_touch_no_file) {
  struct Case {
    const char* what;
    int expected;
    void (*prepare)(tag_t solid);
  };
  const Case cases[] = {
      {"no answer: cancelled", 1, [](tag_t) {}},
      {"cancel", 1, [](tag_t s) { answer_selection({s}, UF_UI_CANCEL); }},
      {"error response", 1, [](tag_t s) { answer_selection({s}, UF_UI_ERROR); }},
      {"back", 0, [](tag_t s) { answer_selection({s}, UF_UI_BACK); }},
      {"OK with nothing picked", 0, [](tag_t) { answer_selection({}); }},
      {"selection call fails", 1,
       [](tag_t s) {
         answer_selection({s});
         hlm::sim::fail_call("UF_UI_select_with_class_dialog", 77);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    hlm_test::write_file(dir / "HLMPart.dsn", "earlier");
    set_model_file_name(ModelKind::kDesign, (dir / "HLMPart.dsn"));
    // Drops any queued answer, so the no-answer case really finds none and each case sees only its
    // own.
    hlm::sim::session().selection_answers.clear();
    c.prepare(solid_a);
    EXPECT_EQ(selectModel(ModelKind::kDesign, dir.path(), ""), c.expected);
    EXPECT_EQ(read_file(dir / "HLMPart.dsn"), "earlier");
    EXPECT_EQ(dir.entries(), Entries{"HLMPart.dsn"});
    EXPECT_EQ(get_model_file_name(ModelKind::kDesign), dir / "HLMPart.dsn");
    EXPECT_TRUE(message_lines().empty());
  }
}

TEST_F(selectmodel, only_solids_can_be_picked) {
  TempDir dir;
  const tag_t csys = hlm::sim::add_csys("NOT_A_SOLID", hlm::sim::kIdentity9, {0, 0, 0});
  // The coordinate system is filtered out of the selection, so the export counts as an empty OK:
  // return 0 and no file.
  EXPECT_EQ(export_part({csys}, dir.path()), 0);  // the filter leaves nothing picked
  EXPECT_TRUE(dir.entries().empty());
  EXPECT_EQ(initProc(nullptr, nullptr), 0) << "no selection dialog is open";
}

TEST_F(selectmodel, failed_exports_keep_the_earlier_model_file) {
  auto bad = hlm::sim::add_inline_solid(
      "BAD", {facet({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}),
              facet({0, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0})});
  // Marks the solid so that its faceting returns the incorrect data the facet_error message
  // reports.
  hlm::sim::session().solids.at(bad).bad_facet = 1;
  const std::string facet_error =
      "Error!!!|Incorrect data returned from UG. Torvane model could not be created";
  const std::string file_error = "Error!!!|Could not open TORVANE model file";
  // Solids the host cannot facet, or that give no triangles: the host's text
  // names the solid; nothing replaces the earlier model.
  const TempDir solids;
  // gone.step is never written into the solids folder, so faceting this solid finds no file.
  const tag_t gone =
      hlm::sim::add_file_solid("GONE", hlm::sim::SolidSource::kStep, solids / "gone.step");
  const tag_t empty = hlm::sim::add_inline_solid("EMPTY", {});
  struct Case {
    const char* what;
    int type, format;
    std::vector<tag_t> solids;
    // The room handed to simulate_full_disk_after; nullopt leaves the disk unlimited.
    std::optional<std::uint64_t> disk_room;
    std::string message;
  };
  const Case cases[] = {
      {"bad facet, polygon text", 0, 0, {solid_a, bad}, std::nullopt, facet_error},
      {"bad facet, binary STL", 1, 1, {solid_a, bad}, std::nullopt, facet_error},
      {"disk full", 0, 0, {solid_a, solid_b}, 40, file_error},
      {"unreadable solid after a good one",
       1,
       1,
       {solid_a, gone},
       std::nullopt,
       "Error!!!|Cannot facet solid GONE: no file " + (solids / "gone.step")},
      {"solid without triangles",
       1,
       0,
       {empty},
       std::nullopt,
       "Error!!!|Cannot facet solid EMPTY: it has no triangles"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    hlm::sim::session().ui.clear();
    set_options(c.type, c.format);
    TempDir dir;
    // The earlier file takes the name this case's type and format would produce, so a failed
    // export would have to replace it to touch it.
    const std::string earlier = dir / get_model_filename("", ModelKind::kDesign);
    hlm_test::write_file(earlier, "earlier");
    set_model_file_name(ModelKind::kDesign, earlier);
    simulate_full_disk_after(c.disk_room);
    EXPECT_EQ(export_part(c.solids, dir.path()), 1);
    // Lifted right after the export so the case's own reads and the next case's writes are not cut
    // short.
    simulate_full_disk_after(std::nullopt);
    // Exactly one message window for each failure, holding the title and text given for the case.
    EXPECT_EQ(message_lines(), Entries{c.message});
    EXPECT_EQ(read_file(earlier), "earlier");
    // Only the earlier file is left; the partial output is gone.
    EXPECT_EQ(dir.entries().size(), 1u) << "no partial file is left";
    EXPECT_EQ(get_model_file_name(ModelKind::kDesign), earlier);
    // Highlighting is undone even when the export fails.
    for (tag_t solid : c.solids) EXPECT_EQ(hlm::sim::highlight_state(solid), 0);
  }

  // A directory that does not exist: nothing can be opened.
  hlm::sim::session().ui.clear();
  // The stored name points nowhere real; a failed export must leave it exactly as it was set.
  set_model_file_name(ModelKind::kDesign, "/earlier/HLMPart.dsn");
  TempDir dir;
  EXPECT_EQ(export_part({solid_a}, dir / "missing"), 1);
  EXPECT_EQ(message_lines(), Entries{file_error});
  EXPECT_EQ(get_model_file_name(ModelKind::kDesign), "/earlier/HLMPart.dsn");
  EXPECT_EQ(hlm::sim::highlight_state(solid_a), 0);
  EXPECT_TRUE(dir.entries().empty());
}

// A Frame holds the nine matrix values followed by the origin. For NULL_TAG, get_mcs_matrix uses
// the navigator's selected operation, or the identity when nothing is selected.
TEST_F(selectmodel, frame_queries) {
  const tag_t wcs = hlm::sim::add_csys("WCS1", {0, 1, 0, -1, 0, 0, 0, 0, 1}, {10, 20, 30});
  hlm::sim::set_wcs(wcs);
  EXPECT_EQ(get_wcs_matrix(), (Frame{0, 1, 0, -1, 0, 0, 0, 0, 1, 10, 20, 30}));

  hlm::sim::init_cam();
  const tag_t mcs = hlm::sim::add_csys("MCS1", {0, 0, 1, 1, 0, 0, 0, 1, 0}, {1, 2, 3});
  const tag_t geometry =
      hlm::sim::add_geometry_group(hlm::sim::session().cam.geometry_root, "MCS_MILL", mcs);
  const tag_t operation =
      hlm::sim::add_operation(hlm::sim::session().cam.program_root, "ROUGH", NULL_TAG, geometry);
  const Frame mcs_frame{0, 0, 1, 1, 0, 0, 0, 1, 0, 1, 2, 3};
  EXPECT_EQ(get_mcs_matrix(operation), mcs_frame);
  EXPECT_EQ(get_mcs_matrix(NULL_TAG), kIdentityFrame);  // nothing selected in the navigator
  hlm::sim::session().cam.navigator_selection = {operation};
  EXPECT_EQ(get_mcs_matrix(NULL_TAG), mcs_frame);
  EXPECT_TRUE(message_lines().empty());

  // Failing host calls leave the frame as far as it was filled.
  hlm::sim::fail_call("UF_CSYS_ask_wcs", 5);
  EXPECT_EQ(get_wcs_matrix(), kIdentityFrame);
  hlm::sim::fail_call("UF_PARAM_ask_tag_value", 5);
  EXPECT_EQ(get_mcs_matrix(operation), kIdentityFrame);
  hlm::sim::fail_call("UF_CSYS_ask_matrix_values", 5);
  // When only the matrix query fails, the origin (1, 2, 3) has already been filled while the
  // rotation stays the identity.
  EXPECT_EQ(get_mcs_matrix(operation), (Frame{1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 2, 3}));
  EXPECT_EQ(message_lines().size(), 6u) << "each failure is reported with two windows";
}

}  // namespace
