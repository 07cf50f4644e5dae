// The toolpath file readers: the cutter-location source file and the G-code
// program that the stand-in host's generation writes, read back to the
// operations, tools, coordinate systems and motion that went into them.
#include <gtest/gtest.h>

#include <string>

#include "readers/readers_test_util.h"
#include "readers/toolpath_file.h"

namespace {

using hlm::readers::LengthUnits;
using readers_test::expect_vec;
using readers_test::lines;

// PROGRAM_A of the generation tests: OP_ROUGH (EM12, kind 1, number 7, in
// MCS_MILL at (100, 0, 50) turned about Z), OP_DRILL (DR5, kind 2, no
// number, absolute), OP_FINISH (EM12, no motion).
const std::string kEm12Data =
    "TLDATA/1,12.0000,1.0000,60.0000,0.0000,0.0000,40.0000,4.0000,-939.0000,0.0000,0.0000,"
    "0.0000,7.0000,-939.0000,-939.0000,-939.0000,-939.0000,-939.0000,-939.0000";
const std::string kMillMsys =
    "MSYS/100.0000,0.0000,50.0000,0.0000000,1.0000000,0.0000000,-1.0000000,0.0000000,0.0000000";

const std::string kProgramCls = lines({
    "UNITS/MM",
    "TOOL PATH/OP_ROUGH,TOOL,EM12",
    kEm12Data,
    "LOADTL/7",
    kMillMsys,
    "GOTO/25.4000,0.0000,5.0000",
    "GOTO/50.8000,-12.7000,5.0000",
    "END-OF-PATH",
    "TOOL PATH/OP_DRILL,TOOL,DR5",
    "TLDATA/2,5.0000,0.0000,40.0000,118.0000,20.0000,2.0000,-939.0000,-939.0000,-939.0000,"
    "-939.0000,-939.0000,-939.0000,-939.0000,-939.0000,-939.0000,-939.0000,-939.0000,-939.0000",
    "LOADTL/0",
    "MSYS/0.0000,0.0000,0.0000,1.0000000,0.0000000,0.0000000,0.0000000,1.0000000,0.0000000",
    "GOTO/0.0000,0.0000,2.5400",
    "END-OF-PATH",
    "TOOL PATH/OP_FINISH,TOOL,EM12",
    kEm12Data,
    "LOADTL/7",
    kMillMsys,
    "END-OF-PATH",
    "TOOL PATH/OP_PROBE,TOOL,NONE",
    "MSYS/0.0000,0.0000,0.0000,1.0000000,0.0000000,0.0000000,0.0000000,1.0000000,0.0000000",
    "GOTO/1.0000,2.0000,3.0000",
    "END-OF-PATH",
    "FINI",
});

TEST(ClsReader, ProgramGivesBackOperationsToolsSystemsAndMotion) {
  const auto result = hlm::readers::read_cls_file(kProgramCls, "program_a.cls");
  EXPECT_READS_CLEAN(result);
  const hlm::readers::ClsFile& cls = result.value;
  EXPECT_EQ(cls.units, LengthUnits::kMillimetre);
  ASSERT_EQ(cls.operations.size(), 4u);

  const hlm::readers::ClsOperation& rough = cls.operations[0];
  EXPECT_EQ(rough.name, "OP_ROUGH");
  EXPECT_EQ(rough.tool, "EM12");
  EXPECT_EQ(rough.line, 2u);
  ASSERT_TRUE(rough.tool_data);
  EXPECT_EQ((*rough.tool_data)[0], 1);
  EXPECT_EQ((*rough.tool_data)[1], 12);
  EXPECT_EQ((*rough.tool_data)[12], 7);
  EXPECT_EQ((*rough.tool_data)[18], -939);
  EXPECT_EQ(rough.loaded_tool, 7);
  EXPECT_EQ(rough.loaded_tool_line, 4u);
  expect_vec(rough.msys.origin, {100, 0, 50});
  expect_vec(rough.msys.x_axis, {0, 1, 0});
  expect_vec(rough.msys.y_axis, {-1, 0, 0});
  ASSERT_EQ(rough.positions.size(), 2u);
  expect_vec(rough.positions[1], {50.8, -12.7, 5});

  EXPECT_EQ(cls.operations[1].loaded_tool, 0);
  EXPECT_EQ((*cls.operations[1].tool_data)[4], 118);
  EXPECT_TRUE(cls.operations[2].positions.empty());
  const hlm::readers::ClsOperation& probe = cls.operations[3];
  EXPECT_EQ(probe.tool, "NONE");
  EXPECT_FALSE(probe.tool_data);
  EXPECT_FALSE(probe.loaded_tool);
  expect_vec(probe.positions.at(0), {1, 2, 3});

  const auto inch = hlm::readers::read_cls_file(lines({"UNITS/INCHES", "FINI"}), "empty.cls");
  EXPECT_READS_CLEAN(inch);
  EXPECT_EQ(inch.value.units, LengthUnits::kInch);
  EXPECT_TRUE(inch.value.operations.empty());
}

TEST(NcProgramReader, ProgramGivesBackOperationsToolChangesAndMoves) {
  const auto result = hlm::readers::read_nc_program(lines({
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
                                                        "(OPERATION OP_SAME_TOOL)",
                                                        "G0 X1.0000 Y-2.0000 Z3.0000",
                                                        "M30",
                                                        "%",
                                                    }),
                                                    "program_a.ptp");
  EXPECT_READS_CLEAN(result);
  const hlm::readers::NcProgram& nc = result.value;
  EXPECT_EQ(nc.post, "MILL_3_AXIS");
  EXPECT_EQ(nc.units, LengthUnits::kMillimetre);
  ASSERT_EQ(nc.operations.size(), 4u);
  EXPECT_EQ(nc.operations[0].name, "OP_ROUGH");
  EXPECT_EQ(nc.operations[0].tool_change, 7);
  EXPECT_EQ(nc.operations[0].tool_change_line, 5u);
  ASSERT_EQ(nc.operations[0].moves.size(), 2u);
  EXPECT_TRUE(nc.operations[0].moves[0].rapid);
  EXPECT_FALSE(nc.operations[0].moves[1].rapid);
  expect_vec(nc.operations[0].moves[1].position, {50.8, -12.7, 5});
  EXPECT_EQ(nc.operations[1].tool_change, 0);
  EXPECT_TRUE(nc.operations[2].moves.empty());
  // The same tool again: no tool change is written.
  EXPECT_FALSE(nc.operations[3].tool_change);

  const auto inch = hlm::readers::read_nc_program(
      lines({"%", "(POST LATHE 2 AXIS)", "G90 G20", "M30", "%"}), "inch.ptp");
  EXPECT_READS_CLEAN(inch);
  EXPECT_EQ(inch.value.post, "LATHE 2 AXIS");
  EXPECT_EQ(inch.value.units, LengthUnits::kInch);
}

}  // namespace
