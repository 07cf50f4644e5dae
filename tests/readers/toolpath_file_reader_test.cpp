// The toolpath file readers: the cutter-location source files and the G-code
// programs that the stand-in host's generation writes, in millimetres and in
// inches, read back to the operations, tools, coordinate systems and motion
// that went into them.
#include <gtest/gtest.h>

#include <string>

#include "host/toolpath_golden.h"
#include "readers/readers_test_util.h"
#include "readers/toolpath_file.h"

namespace {

using hlm::readers::LengthUnits;
using readers_test::expect_vec;
using readers_test::lines;

// The files of the stand-in host's toolpath output tests (toolpath_golden.h).
const std::string kProgramCls = lines(toolpath_golden::kProgramACls);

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
  const hlm::readers::ClsOperation& same_tool = cls.operations[3];
  EXPECT_EQ(same_tool.loaded_tool, 7);
  expect_vec(same_tool.positions.at(0), {1, -2, 3});

  const auto lone = hlm::readers::read_cls_file(lines(toolpath_golden::kLoneCls), "lone.cls");
  EXPECT_READS_CLEAN(lone);
  ASSERT_EQ(lone.value.operations.size(), 1u);
  const hlm::readers::ClsOperation& probe = lone.value.operations[0];
  EXPECT_EQ(probe.tool, "NONE");
  EXPECT_FALSE(probe.tool_data);
  EXPECT_FALSE(probe.loaded_tool);
  expect_vec(probe.positions.at(0), {1, 2, 3});

  const auto inch =
      hlm::readers::read_cls_file(lines(toolpath_golden::kProgramAClsInch), "inch.cls");
  EXPECT_READS_CLEAN(inch);
  EXPECT_EQ(inch.value.units, LengthUnits::kInch);
  ASSERT_EQ(inch.value.operations.size(), 4u);
  expect_vec(inch.value.operations[0].msys.origin, {3.937, 0, 1.9685});
  expect_vec(inch.value.operations[0].positions.at(1), {2, -0.5, 0.1969});
  // The tool data is not converted.
  EXPECT_EQ((*inch.value.operations[0].tool_data)[1], 12);

  // A file without operations (the host refuses to write one) reads clean.
  const auto empty = hlm::readers::read_cls_file(lines({"UNITS/INCHES", "FINI"}), "empty.cls");
  EXPECT_READS_CLEAN(empty);
  EXPECT_EQ(empty.value.units, LengthUnits::kInch);
  EXPECT_TRUE(empty.value.operations.empty());
}

TEST(NcProgramReader, ProgramGivesBackOperationsToolChangesAndMoves) {
  const auto result =
      hlm::readers::read_nc_program(lines(toolpath_golden::kProgramANc), "program_a.ptp");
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

  const auto inch =
      hlm::readers::read_nc_program(lines(toolpath_golden::kProgramANcInch), "inch.ptp");
  EXPECT_READS_CLEAN(inch);
  EXPECT_EQ(inch.value.post, "MILL_3_AXIS");
  EXPECT_EQ(inch.value.units, LengthUnits::kInch);
  ASSERT_EQ(inch.value.operations.size(), 4u);
  expect_vec(inch.value.operations[0].moves.at(1).position, {2, -0.5, 0.1969});

  // A program without operations (the host refuses to write one) reads
  // clean, with the post named as the host names it.
  const auto empty = hlm::readers::read_nc_program(
      lines({"%", "(POST LATHE_2_AXIS)", "G90 G20", "M30", "%"}), "empty.ptp");
  EXPECT_READS_CLEAN(empty);
  EXPECT_EQ(empty.value.post, "LATHE_2_AXIS");
  EXPECT_EQ(empty.value.units, LengthUnits::kInch);
  EXPECT_TRUE(empty.value.operations.empty());
}

}  // namespace
