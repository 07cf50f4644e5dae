// Toolpath output: the cutter-location source file and the NC program of a
// group's operations, unit conversion and the failures of both.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "host_fixture.h"
#include "internal.h"
#include "sim.h"
#include "uf_cam.h"

namespace {

using namespace hlm::sim;
using hlm_host_test::CamTest;
using hlm_host_test::fail_message;
using hlm_test::read_lines;
using hlm_test::TempDir;
using Lines = std::vector<std::string>;

std::array<double, 19> params(std::initializer_list<double> values) {
  std::array<double, 19> row;
  row.fill(kNotSet);
  std::copy(values.begin(), values.end(), row.begin());
  return row;
}

// PROGRAM_A: OP_ROUGH (EM12, MCS_MILL), SUB (OP_DRILL (DR5, no geometry)),
// OP_FINISH (EM12, MCS_MILL, no motion).
class OutputTest : public CamTest {
 protected:
  void SetUp() override {
    CamTest::SetUp();
    session().cam.post_names = {"MILL_3_AXIS", "LATHE_2_AXIS"};
    const tag_t mcs = add_csys("MCS", {0, 1, 0, -1, 0, 0, 0, 0, 1}, {100, 0, 50});
    const tag_t mill = add_geometry_group(geometry_root, "MCS_MILL", mcs);
    // Kind 1 keeps its number in p12, kind 2 in p11.
    const tag_t em12 = add_tool("EM12", params({1, 12, 1, 60, 0, 0, 40, 4, kNotSet, 0, 0, 0, 7}));
    const tag_t dr5 = add_tool("DR5", params({2, 5, 0, 40, 118, 20, 2}));
    group = add_program_group(root, "PROGRAM_A");
    add_operation(group, "OP_ROUGH", em12, mill, {{25.4, 0, 5}, {50.8, -12.7, 5}});
    const tag_t sub = add_program_group(group, "SUB");
    add_operation(sub, "OP_DRILL", dr5, NULL_TAG, {{0, 0, 2.54}});
    add_operation(group, "OP_FINISH", em12, mill);
    setup = session().cam.setup;
  }

  tag_t group = NULL_TAG;
  tag_t setup = NULL_TAG;
  TempDir dir;
};

TEST_F(OutputTest, ClsfHoldsTheOperationsInGroupOrder) {
  const std::string file = dir / "program_a.cls";
  ASSERT_EQ(UF_SETUP_generate_clsf(setup, group, "CLSF_STANDARD", file.c_str(), 1), 0);
  const std::string em12_data =
      "TLDATA/1,12.0000,1.0000,60.0000,0.0000,0.0000,40.0000,4.0000,-939.0000,0.0000,0.0000,"
      "0.0000,7.0000,-939.0000,-939.0000,-939.0000,-939.0000,-939.0000,-939.0000";
  const std::string mill_msys =
      "MSYS/100.0000,0.0000,50.0000,0.0000000,1.0000000,0.0000000,"
      "-1.0000000,0.0000000,0.0000000";
  EXPECT_EQ(read_lines(file),
            (Lines{
                "UNITS/MM",
                "TOOL PATH/OP_ROUGH,TOOL,EM12",
                em12_data,
                "LOADTL/7",
                mill_msys,
                "GOTO/25.4000,0.0000,5.0000",
                "GOTO/50.8000,-12.7000,5.0000",
                "END-OF-PATH",
                "TOOL PATH/OP_DRILL,TOOL,DR5",
                "TLDATA/2,5.0000,0.0000,40.0000,118.0000,20.0000,2.0000,-939.0000,-939.0000,"
                "-939.0000,-939.0000,-939.0000,-939.0000,-939.0000,-939.0000,-939.0000,-939.0000,"
                "-939.0000,-939.0000",
                "LOADTL/0",
                "MSYS/0.0000,0.0000,0.0000,1.0000000,0.0000000,0.0000000,0.0000000,1.0000000,"
                "0.0000000",
                "GOTO/0.0000,0.0000,2.5400",
                "END-OF-PATH",
                "TOOL PATH/OP_FINISH,TOOL,EM12",
                em12_data,
                "LOADTL/7",
                mill_msys,
                "END-OF-PATH",
                "FINI",
            }));
  EXPECT_EQ(dir.entries(), Lines{"program_a.cls"}) << "no temporary file is left";
}

TEST_F(OutputTest, OperationWithoutToolHasNoToolData) {
  const tag_t lone = add_program_group(root, "LONE");
  add_operation(lone, "OP_PROBE", NULL_TAG, NULL_TAG, {{1, 2, 3}});
  const std::string file = dir / "lone.cls";
  ASSERT_EQ(UF_SETUP_generate_clsf(setup, lone, "CLSF_STANDARD", file.c_str(), 1), 0);
  EXPECT_EQ(read_lines(file),
            (Lines{"UNITS/MM", "TOOL PATH/OP_PROBE,TOOL,NONE",
                   "MSYS/0.0000,0.0000,0.0000,1.0000000,0.0000000,0.0000000,0.0000000,1.0000000,"
                   "0.0000000",
                   "GOTO/1.0000,2.0000,3.0000", "END-OF-PATH", "FINI"}));
}

TEST_F(OutputTest, NcProgramForAKnownPost) {
  const std::string file = dir / "program_a.ptp";
  ASSERT_EQ(UF_SETUP_generate_program(setup, group, "MILL_3_AXIS", file.c_str(), 1), 0);
  EXPECT_EQ(read_lines(file), (Lines{
                                  "%",
                                  "(POST MILL_3_AXIS)",
                                  "G90 G21",
                                  "(OPERATION OP_ROUGH)",
                                  "T7 M6",
                                  "G0 X25.4000 Y0.0000 Z5.0000",
                                  "G1 X50.8000 Y-12.7000 Z5.0000",
                                  "(OPERATION OP_DRILL)",
                                  "T0 M6",
                                  "G0 X0.0000 Y0.0000 Z2.5400",
                                  "(OPERATION OP_FINISH)",
                                  "T7 M6",
                                  "M30",
                                  "%",
                              }));
}

TEST_F(OutputTest, PositionsAreConvertedToTheOutputUnits) {
  const std::string metric_to_inch = dir / "inch.ptp";
  ASSERT_EQ(UF_SETUP_generate_program(setup, group, "MILL_3_AXIS", metric_to_inch.c_str(), 0), 0);
  const Lines inch = read_lines(metric_to_inch);
  ASSERT_GE(inch.size(), 7u);
  EXPECT_EQ(inch[2], "G90 G20");
  EXPECT_EQ(inch[5], "G0 X1.0000 Y0.0000 Z0.1969");
  EXPECT_EQ(inch[6], "G1 X2.0000 Y-0.5000 Z0.1969");

  session().part->units = 2;
  const std::string inch_to_metric = dir / "metric.cls";
  ASSERT_EQ(UF_SETUP_generate_clsf(setup, group, "CLSF_STANDARD", inch_to_metric.c_str(), 1), 0);
  const Lines metric = read_lines(inch_to_metric);
  ASSERT_GE(metric.size(), 6u);
  EXPECT_EQ(metric[4],
            "MSYS/2540.0000,0.0000,1270.0000,0.0000000,1.0000000,0.0000000,"
            "-1.0000000,0.0000000,0.0000000");
  EXPECT_EQ(metric[5], "GOTO/645.1600,0.0000,127.0000");
}

TEST_F(OutputTest, FailedGenerationsWriteNothingAndSayWhy) {
  const std::string existing = dir / "kept.cls";
  hlm_test::write_file(existing, "old\n");
  const tag_t empty = add_program_group(root, "EMPTY");
  const std::string missing_dir = dir / "no/such/dir/out.cls";
  struct Case {
    const char* what;
    int status;
    std::string text;
    std::function<int()> call;
  };
  const std::vector<Case> cases = {
      {"unknown post", kUnknownPost, "No post-processor named FANUC_5X",
       [&] { return UF_SETUP_generate_program(setup, group, "FANUC_5X", existing.c_str(), 1); }},
      {"unknown format", kUnknownClsfFormat, "Unknown CLSF format CLSF_ISO",
       [&] { return UF_SETUP_generate_clsf(setup, group, "CLSF_ISO", existing.c_str(), 1); }},
      {"empty group", kNothingToOutput, "Group EMPTY has no operations",
       [&] { return UF_SETUP_generate_clsf(setup, empty, "CLSF_STANDARD", existing.c_str(), 1); }},
      {"output units", kBadArgument, "Output units 2 are not 0 or 1",
       [&] { return UF_SETUP_generate_clsf(setup, group, "CLSF_STANDARD", existing.c_str(), 2); }},
      {"not the setup", kUnknownObject, "Object " + std::to_string(group) + " is not the CAM setup",
       [&] { return UF_SETUP_generate_clsf(group, group, "CLSF_STANDARD", existing.c_str(), 1); }},
      {"unwritable directory", kCannotWrite,
       "Cannot write file " + missing_dir + ": No such file or directory",
       [&] {
         return UF_SETUP_generate_clsf(setup, group, "CLSF_STANDARD", missing_dir.c_str(), 1);
       }},
      {"path is a directory", kCannotWrite, "Cannot write file " + dir.path() + ": Is a directory",
       [&] {
         return UF_SETUP_generate_program(setup, group, "MILL_3_AXIS", dir.path().c_str(), 1);
       }},
  };
  for (const Case& c : cases) {
    const int status = c.call();
    EXPECT_EQ(status, c.status) << c.what;
    EXPECT_EQ(fail_message(status), c.text) << c.what;
  }
  EXPECT_EQ(read_lines(existing), Lines{"old"}) << "a failed generation leaves the file alone";
  EXPECT_EQ(dir.entries(), Lines{"kept.cls"}) << "and leaves no temporary file";
}

TEST_F(OutputTest, GenerationNeedsTheCamSession) {
  session().cam.initialized = false;
  const std::string file = dir / "out.cls";
  EXPECT_EQ(UF_SETUP_generate_clsf(setup, group, "CLSF_STANDARD", file.c_str(), 1),
            kCamNotInitialized);
  EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
