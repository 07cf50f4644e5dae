// Where a toolpath file's moves land: an export of moves given in a turned
// and moved MCS, read back as the verifier reads it (the toolpath file, then
// its ORIENT entry of the user file), gives the points the part document
// meant, in both toolpath formats.
#include <gtest/gtest.h>

#include <array>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>
#include <vector>

#include "hlmhost_process.h"
#include "readers/toolpath_file.h"
#include "readers/toolpath_placement.h"
#include "readers/user_file_reader.h"
#include "verify/verify_test_util.h"

namespace {

using hlm::readers::Vec3;
using hlm_test::Outcome;
using json = nlohmann::json;

// MCS_TURNED: origin (100, 50, 20), its X along +Y, its Y along +Z, so its
// Z along +X.
const Vec3 kOrigin{100, 50, 20};
// The rows are MCS_TURNED's X, Y and Z axes in part coordinates. Z is X × Y, and (0,1,0) × (0,0,1)
// = (1,0,0).
const std::array<Vec3, 3> kAxes{{{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}};

// A local point becomes the origin plus each local coordinate times its axis. For example, (3, 7,
// 10) gives (100,50,20) + 3·(0,1,0) + 7·(0,0,1) + 10·(1,0,0) = (110, 53, 27).
Vec3 in_part(const Vec3& local) {
  Vec3 p = kOrigin;
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 3; ++k) p[k] += local[i] * kAxes[i][k];
  return p;
}

// The moves in MCS_TURNED: a rapid, a feed and a quarter arc about (2, 3, 4)
// in its XY plane.
const std::vector<Vec3> kLocal = {{3, 7, 10}, {5, 3, 4}, {2, 6, 4}};
// The arc starts at (5,3,4) and ends at (2,6,4). Both points are 3 from the centre, at offsets
// (3,0,0) and (0,3,0), which makes a counterclockwise quarter turn about local +Z.
const Vec3 kArcCentre{2, 3, 4};

// The part document has two coordinate systems, a one-triangle solid BLOCK and one tool. The
// program SECOND_SETUP is selected in the navigator. Its only operation uses geometry TURNED, so
// the motion is given in MCS_TURNED coordinates.
json part() {
  json motion = json::array();
  motion.push_back({{"rapid", kLocal[0]}});
  motion.push_back({{"feed", kLocal[1]}, {"rate", 500}});
  motion.push_back(
      {{"arc", kLocal[2]}, {"center", kArcCentre}, {"normal", {0, 0, 1}}, {"clockwise", false}});
  return {
      {"part", {{"name", "/parts/frame.prt"}, {"units", "metric"}}},
      {"coordinate_systems",
       {{{"name", "MCS_MAIN"}, {"origin", {0, 0, 0}}, {"x_axis", {1, 0, 0}}, {"y_axis", {0, 1, 0}}},
        {{"name", "MCS_TURNED"}, {"origin", kOrigin}, {"x_axis", kAxes[0]}, {"y_axis", kAxes[1]}}}},
      {"solids",
       {{{"name", "BLOCK"},
         {"triangles", {{{"vertices", {{90, 40, 0}, {130, 40, 0}, {90, 80, 0}}}}}}}}},
      {"cam",
       {{"post_names", {"MILL_3_AXIS"}},
        {"tools",
         {{{"name", "EM_10"},
           {"kind", 1},
           {"diameter", 10},
           {"lower_radius", 0},
           {"length", 75},
           {"flute_length", 30},
           {"teeth", 4},
           {"tool_number", 1}}}},
        {"geometry",
         {{{"group", "MAIN"}, {"csys", "MCS_MAIN"}},
          {{"group", "TURNED"}, {"csys", "MCS_TURNED"}}}},
        {"programs",
         {{{"program", "SECOND_SETUP"},
           {"members",
            {{{"operation", "OP"},
              {"tool", "EM_10"},
              {"geometry", "TURNED"},
              {"motion", motion}}}}}}},
        {"navigator_selection", {"SECOND_SETUP"}}}}};
}

class ToolpathFrameTest : public ::testing::Test {
 protected:
  // run_in sets dir_ as the working directory, so the relative paths in export_as ("part.json",
  // "out") resolve inside it.
  void SetUp() override {
    hlm_test::use_source_kit(process_, dir_ / "torvane.log");
    process_.run_in(dir_.path());
    hlm_test::write_file(dir_ / "part.json", part().dump(1));
  }

  // The base name is "p", so the user file is written to out/p.usr, which is where the test reads
  // it.
  Outcome export_as(const std::string& type) const {
    return process_.run({"run", "part.json", "--plugin", HLM_PLUGIN_LIBRARY, "--no-save",
                         "--output-dir", "out", "--create-output-dir", "--base-name", "p",
                         "--design", "BLOCK", "--toolpaths", "SECOND_SETUP", "--toolpath-type",
                         type});
  }

  hlm_test::TempDir dir_;
  hlm_test::Process process_;
};

// Each coordinate is checked on its own to within 1e-9. The label names the move and the axis
// index.
void expect_near(const Vec3& got, const Vec3& wanted, const std::string& what) {
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], wanted[k], 1e-9) << what << " [" << k << "]";
}

TEST_F(ToolpathFrameTest, MovesOfATurnedMcsLandWhereThePartDocumentPutThem) {
  // Both formats export the same document into the same directory. Each pass reads only the files
  // its own run wrote.
  for (const std::string type : {"apt", "gcode"}) {
    SCOPED_TRACE(type);
    const Outcome run = export_as(type);
    ASSERT_EQ(run.status, 0) << run.err << run.out;
    const auto user =
        hlm::readers::read_user_file(hlm_test::read_file(dir_ / "out/p.usr"), "p.usr");
    // The streamed message, which calls front(), is built only when the assertion fails, that is,
    // when problems is not empty.
    ASSERT_TRUE(user.problems.empty()) << user.problems.front().message();
    ASSERT_EQ(user.value.toolpaths.size(), 1u);
    const hlm::readers::ToolpathFileEntry& entry = user.value.toolpaths[0];
    // The ORIENT name is looked up among the user file's coordinate systems. An empty result means
    // the name matched none of them.
    const auto orient = hlm::readers::orient_placement(entry.orient, user.value);
    ASSERT_TRUE(orient) << "ORIENT " << entry.orient << " names no coordinate system";
    const std::string text = hlm_test::read_file(dir_ / entry.file);

    std::vector<hlm::readers::ToolpathMove> moves;
    // G-code keeps this ORIENT placement as it is. APT replaces it below.
    hlm::readers::Placement placement = *orient;
    if (type == "apt") {
      EXPECT_EQ(entry.orient, "Current") << "the MSYS places a cutter-location file";
      const auto cls = hlm::readers::read_cls_file(text, entry.file);
      ASSERT_TRUE(cls.problems.empty()) << cls.problems.front().message();
      ASSERT_EQ(cls.value.operations.size(), 1u);
      moves = cls.value.operations[0].moves;
      // A cutter-location file carries its own MSYS per operation. That frame is composed inside
      // the ORIENT placement, here "Current".
      placement = hlm::readers::msys_placement(cls.value.operations[0].msys).within(*orient);
    } else {
      EXPECT_EQ(entry.orient, "TURNED") << "G-code is tied to its MCS by name";
      const auto nc = hlm::readers::read_nc_program(text, entry.file);
      ASSERT_TRUE(nc.problems.empty()) << nc.problems.front().message();
      ASSERT_EQ(nc.value.operations.size(), 1u);
      moves = nc.value.operations[0].moves;
    }
    ASSERT_EQ(moves.size(), kLocal.size());
    for (std::size_t i = 0; i < moves.size(); ++i) {
      expect_near(placement.point_in_part(moves[i].position), in_part(kLocal[i]),
                  "move " + std::to_string(i));
    }
    // The third move must carry arc data before its centre and axis are dereferenced.
    ASSERT_TRUE(moves[2].arc);
    expect_near(placement.point_in_part(moves[2].arc->centre), in_part(kArcCentre), "arc centre");
    // A direction is rotated but not moved, so the local normal (0,0,1) maps to MCS Z, which is
    // kAxes[2] = (1,0,0).
    expect_near(placement.direction_in_part(moves[2].arc->axis), kAxes[2], "arc axis");
  }
}

}  // namespace
