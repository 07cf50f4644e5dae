// The toolpath file readers: the cutter-location source files and the G-code
// programs that the stand-in host's generation writes, in millimetres and in
// inches, read back to the operations, tools, coordinate systems and motion
// that went into them.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "host/toolpath_golden.h"
#include "readers/readers_test_util.h"
#include "readers/toolpath_file.h"

namespace {

using hlm::readers::LengthUnits;
using readers_test::expect_vec;
using readers_test::lines;

// The files of the stand-in host's toolpath output tests (toolpath_golden.h).
const std::string kProgramCls = lines(toolpath_golden::kProgramACls);

// Reads three files and checks each one only after it reads with no problems: the millimetre
// program, the same program written in inches, and a file that holds units but no operations.
TEST(ClsReader, ProgramGivesBackOperationsToolsSystemsAndMotion) {
  const auto result = hlm::readers::read_cls_file(kProgramCls, "program_a.cls");
  EXPECT_READS_CLEAN(result);
  const hlm::readers::ClsFile& cls = result.value;
  EXPECT_EQ(cls.units, LengthUnits::kMillimetre);
  // This is an ASSERT, not an EXPECT, so that indexing operations[0] to operations[3] below can
  // never run past the end when the count is wrong.
  ASSERT_EQ(cls.operations.size(), 4u);

  const hlm::readers::ClsOperation& rough = cls.operations[0];
  EXPECT_EQ(rough.name, "OP_ROUGH");
  EXPECT_EQ(rough.tool, "EM12");
  // Source lines count from 1. The broken-records test relies on the same rule, where text.size()
  // after the body is inserted is the number of the body's last line.
  EXPECT_EQ(rough.line, 2u);
  // tool_data is optional and is dereferenced just below. The lone file's NONE tool shows the case
  // where it is absent.
  ASSERT_TRUE(rough.tool_data);
  // The indices and values are checked exactly as the golden file holds them. The reader passes
  // the tool data through as plain numbers.
  EXPECT_EQ((*rough.tool_data)[0], 1);
  EXPECT_EQ((*rough.tool_data)[1], 12);
  EXPECT_EQ((*rough.tool_data)[12], 7);
  EXPECT_EQ((*rough.tool_data)[18], -939);
  // The load of tool 7 is a record of its own, two lines after the operation's start.
  EXPECT_EQ(rough.loaded_tool, 7);
  EXPECT_EQ(rough.loaded_tool_line, 4u);
  // X along +Y and Y along -X make a frame turned 90 degrees about Z, with its origin moved away
  // from zero.
  expect_vec(rough.msys.origin, {100, 0, 50});
  expect_vec(rough.msys.x_axis, {0, 1, 0});
  expect_vec(rough.msys.y_axis, {-1, 0, 0});
  // This must be an ASSERT because moves[1] is read right after.
  ASSERT_EQ(rough.moves.size(), 2u);
  expect_vec(rough.moves[1].position, {50.8, -12.7, 5});
  // Positions without RAPID or FEDRAT: feed moves without a rate.
  EXPECT_EQ(rough.moves[1].kind, hlm::readers::MoveKind::kFeed);
  EXPECT_FALSE(rough.moves[1].rate);

  EXPECT_EQ(cls.operations[1].loaded_tool, 0);
  EXPECT_EQ((*cls.operations[1].tool_data)[4], 118);
  // An operation with no motion is still listed, which keeps the four operations lined up with the
  // NC program's four.
  EXPECT_TRUE(cls.operations[2].moves.empty());
  const hlm::readers::ClsOperation& same_tool = cls.operations[3];
  // In the CLS file, the repeated tool still shows as loaded. The NC program writes no tool change
  // for it (see the check on operations[3] below).
  EXPECT_EQ(same_tool.loaded_tool, 7);
  // at() throws when no move exists, so the test fails instead of reading out of range.
  expect_vec(same_tool.moves.at(0).position, {1, -2, 3});

  // The lone file's single operation uses tool NONE, which yields neither tool data nor a loaded
  // tool.
  const auto lone = hlm::readers::read_cls_file(lines(toolpath_golden::kLoneCls), "lone.cls");
  EXPECT_READS_CLEAN(lone);
  ASSERT_EQ(lone.value.operations.size(), 1u);
  const hlm::readers::ClsOperation& probe = lone.value.operations[0];
  EXPECT_EQ(probe.tool, "NONE");
  EXPECT_FALSE(probe.tool_data);
  EXPECT_FALSE(probe.loaded_tool);
  expect_vec(probe.moves.at(0).position, {1, 2, 3});

  const auto inch =
      hlm::readers::read_cls_file(lines(toolpath_golden::kProgramAClsInch), "inch.cls");
  EXPECT_READS_CLEAN(inch);
  EXPECT_EQ(inch.value.units, LengthUnits::kInch);
  ASSERT_EQ(inch.value.operations.size(), 4u);
  // These are the first file's millimetre numbers divided by 25.4 and rounded to four places,
  // handed back as the file's own inches. For example 100/25.4 = 3.937, -12.7/25.4 = -0.5, and
  // 5/25.4 = 0.19685, which becomes 0.1969.
  expect_vec(inch.value.operations[0].msys.origin, {3.937, 0, 1.9685});
  expect_vec(inch.value.operations[0].moves.at(1).position, {2, -0.5, 0.1969});
  // The tool data is not converted.
  EXPECT_EQ((*inch.value.operations[0].tool_data)[1], 12);

  // A file without operations (the host refuses to write one) reads clean.
  const auto empty = hlm::readers::read_cls_file(lines({"UNITS/INCHES", "FINI"}), "empty.cls");
  EXPECT_READS_CLEAN(empty);
  EXPECT_EQ(empty.value.units, LengthUnits::kInch);
  EXPECT_TRUE(empty.value.operations.empty());
}

// Reads the NC program in millimetres and in inches, plus a program with no operations, and
// expects the same four operations as the CLS test.
TEST(NcProgramReader, ProgramGivesBackOperationsToolChangesAndMoves) {
  const auto result =
      hlm::readers::read_nc_program(lines(toolpath_golden::kProgramANc), "program_a.ptp");
  EXPECT_READS_CLEAN(result);
  const hlm::readers::NcProgram& nc = result.value;
  // The post name is taken from the program's "(POST ...)" comment line, as the empty program
  // below shows.
  EXPECT_EQ(nc.post, "MILL_3_AXIS");
  EXPECT_EQ(nc.units, LengthUnits::kMillimetre);
  ASSERT_EQ(nc.operations.size(), 4u);
  EXPECT_EQ(nc.operations[0].name, "OP_ROUGH");
  EXPECT_EQ(nc.operations[0].tool_change, 7);
  // The tool change is its own line, one later than in the CLS file, because the two files are
  // laid out differently.
  EXPECT_EQ(nc.operations[0].tool_change_line, 5u);
  ASSERT_EQ(nc.operations[0].moves.size(), 2u);
  // The NC program tells rapids from feeds by the G word, so the first move here is a rapid,
  // unlike the CLS file's bare positions.
  EXPECT_EQ(nc.operations[0].moves[0].kind, hlm::readers::MoveKind::kRapid);
  EXPECT_EQ(nc.operations[0].moves[1].kind, hlm::readers::MoveKind::kFeed);
  expect_vec(nc.operations[0].moves[1].position, {50.8, -12.7, 5});
  // This holds the value 0, meaning a change to tool 0, which is not the same as the empty
  // optional checked on operations[3].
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
  // These are the same inch numbers as the CLS inch file, because both files come from one
  // generation.
  expect_vec(inch.value.operations[0].moves.at(1).position, {2, -0.5, 0.1969});

  // A program without operations (the host refuses to write one) reads
  // clean, with the post named as the host names it.
  const auto empty = hlm::readers::read_nc_program(
      lines({"%", "(POST LATHE_2_AXIS)", "G90 G20", "M30", "%"}), "empty.ptp");
  EXPECT_READS_CLEAN(empty);
  EXPECT_EQ(empty.value.post, "LATHE_2_AXIS");
  // G20 selects inches in G-code, so the units come from the program's modal line even with no
  // motion.
  EXPECT_EQ(empty.value.units, LengthUnits::kInch);
  EXPECT_TRUE(empty.value.operations.empty());
}

// Every motion record, read back with its source line: the kind of each
// move, its rate, the arcs' centres, axes and radii, spindle and coolant.
TEST(ToolpathReaders, MotionRecordsComeBackWithTheirLines) {
  using hlm::readers::MoveKind;
  // Holds one row per move. Both readers are checked against the same row because the two files
  // describe one path. Only the source lines differ.
  struct Expected {
    MoveKind kind;
    hlm::readers::Vec3 end;
    std::optional<double> rate;
    // Lines are kept per file. A CLS arc is two records (CIRCLE, then its GOTO), while an NC arc
    // is one line.
    std::uint64_t cls_line, nc_line;
    std::optional<std::uint64_t> cls_arc_line;  // the CIRCLE record
  };
  // CLS lines step by two (7, 9, 11, ... 17) while NC lines run 7 to 12. Rapids report no rate,
  // while feeds and arcs report one.
  const Expected kMoves[] = {
      {MoveKind::kRapid, {10, 0, 5}, std::nullopt, 7, 7, std::nullopt},
      {MoveKind::kFeed, {10, 0, 0}, 100, 9, 8, std::nullopt},
      {MoveKind::kArc, {0, 10, 0}, 100, 11, 9, 10},
      {MoveKind::kArc, {0, 10, -2}, 100, 13, 10, 12},
      {MoveKind::kFeed, {0, 0, -2}, 200, 15, 11, std::nullopt},
      {MoveKind::kRapid, {0, 0, 5}, std::nullopt, 17, 12, std::nullopt},
  };
  const auto cls = hlm::readers::read_cls_file(lines(toolpath_golden::kMotionCls), "m.cls");
  const auto nc = hlm::readers::read_nc_program(lines(toolpath_golden::kMotionNc), "m.ptp");
  EXPECT_READS_CLEAN(cls);
  EXPECT_READS_CLEAN(nc);
  ASSERT_EQ(cls.value.operations.size(), 1u);
  ASSERT_EQ(nc.value.operations.size(), 1u);
  const auto& cls_moves = cls.value.operations[0].moves;
  const auto& nc_moves = nc.value.operations[0].moves;
  // Both lists are asserted to the table's length so that they can be indexed in lockstep below.
  ASSERT_EQ(cls_moves.size(), std::size(kMoves));
  ASSERT_EQ(nc_moves.size(), std::size(kMoves));
  for (std::size_t i = 0; i < std::size(kMoves); ++i) {
    SCOPED_TRACE("move " + std::to_string(i));
    const Expected& e = kMoves[i];
    // The same expectations are applied to the move from each reader.
    for (const auto* move : {&cls_moves[i], &nc_moves[i]}) {
      EXPECT_EQ(move->kind, e.kind);
      expect_vec(move->position, e.end);
      EXPECT_EQ(move->rate, e.rate);
      expect_vec(move->tool_axis, {0, 0, 1});
      // An arc description must exist exactly for kArc moves and be absent for every other kind.
      EXPECT_EQ(move->arc.has_value(), e.kind == MoveKind::kArc);
      if (move->arc) {
        // Both arcs share centre 0,0,0, axis +Z and radius 10. Their end points (0,10,0) and
        // (0,10,-2) both lie 10 from the Z axis.
        expect_vec(move->arc->centre, {0, 0, 0});
        expect_vec(move->arc->axis, {0, 0, 1});
        EXPECT_NEAR(move->arc->radius, 10, 1e-9);
      }
    }
    EXPECT_EQ(cls_moves[i].line, e.cls_line);
    EXPECT_EQ(nc_moves[i].line, e.nc_line);
    // Only the CLS arc has a line of its own. An NC arc reports the line of its move.
    if (e.cls_arc_line) {
      EXPECT_EQ(cls_moves[i].arc->line, *e.cls_arc_line);
    }
    if (nc_moves[i].arc) {
      EXPECT_EQ(nc_moves[i].arc->line, e.nc_line);
    }
  }
  // Loops over pointers to the two spindle lists so one set of checks covers both readers.
  for (const auto* op : {&cls.value.operations[0].spindle, &nc.value.operations[0].spindle}) {
    ASSERT_EQ(op->size(), 1u);
    EXPECT_EQ((*op)[0].speed, 1200);
    EXPECT_TRUE((*op)[0].clockwise);
    // before_move 0 places the spindle start ahead of the first move.
    EXPECT_EQ((*op)[0].before_move, 0u);
  }
  const auto& cls_coolant = cls.value.operations[0].coolant;
  const auto& nc_coolant = nc.value.operations[0].coolant;
  ASSERT_EQ(cls_coolant.size(), 2u);
  ASSERT_EQ(nc_coolant.size(), 2u);
  EXPECT_TRUE(cls_coolant[0].on && nc_coolant[0].on);
  EXPECT_FALSE(cls_coolant[1].on || nc_coolant[1].on);
  // before_move 6 equals the move count, so coolant goes off after the last of the six moves. Its
  // lines, 18 and 13, follow the last rapid in each file.
  EXPECT_EQ(cls_coolant[1].before_move, 6u);
  EXPECT_EQ(cls_coolant[1].line, 18u);
  EXPECT_EQ(nc_coolant[1].line, 13u);
}

// Broken motion records, one problem each at its line.
TEST(ToolpathReaders, BrokenMotionRecordsAreNamedAtTheirLine) {
  // cls chooses the reader and the matching head and end lines wrapped around body.
  struct Case {
    const char* what;
    bool cls;
    std::vector<std::string> body;  // after the head, before the end
    // Only a substring of the message is matched, so a case may give just its start.
    std::string problem;            // at the last body line
  };
  const Case kCases[] = {
      {"RAPID without its GOTO", true, {"RAPID", "FEDRAT/MMPM,5.0000"}, "RAPID at line 4 is not"},
      {"CIRCLE short", true, {"CIRCLE/0,0,0,0,0,1"}, "CIRCLE needs 7 numbers"},
      {"FEDRAT unit", true, {"FEDRAT/IPM,5.0000"}, "FEDRAT/IPM in a file of millimetres"},
      {"GOTO of 4", true, {"GOTO/1,2,3,4"}, "GOTO needs 3 numbers, or 6 with the tool axis"},
      {"SPINDL word", true, {"SPINDL/RPM,100,LEFT"}, "SPINDL needs RPM"},
      {"COOLNT word", true, {"COOLNT/MIST"}, "COOLNT needs ON or OFF"},
      {"arc without offsets",
       false,
       {"G0 X1.0000 Y0.0000 Z0.0000", "G2 X0.0000 Y1.0000 Z0.0000"},
       "an arc in G17 needs I and J"},
      {"arc first",
       false,
       {"G17 G3 X0.0000 Y1.0000 Z0.0000 I-1.0000 J0.0000"},
       "an arc needs a position before it"},
      {"rapid with a rate",
       false,
       {"G0 X1.0000 Y0.0000 Z0.0000 F5.0000"},
       "only a feed rate F<rate> may end"},
      {"G4", false, {"G4 X1.0000 Y0.0000 Z0.0000"}, "a move must read G0, G1, G2 or G3"},
      {"spindle word", false, {"S100.0000 M5"}, "a spindle line must read"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // The CLS head is three lines and the NC head is four, and both are valid on their own.
    std::vector<std::string> text =
        c.cls ? std::vector<std::string>{"UNITS/MM", "TOOL PATH/OP,TOOL,NONE",
                                         toolpath_golden::kAbsoluteMsys}
              : std::vector<std::string>{"%", "(POST MILL)", "G90 G21", "(OPERATION OP)"};
    text.insert(text.end(), c.body.begin(), c.body.end());
    // The count is taken after the body is added and before the end, so it is the 1-based line of
    // the last body line. For example, the CLS head of 3 plus "CIRCLE short" gives 4.
    const std::uint64_t line = text.size();
    if (c.cls) {
      // The end lines are valid and come after the measured line, so the single expected problem
      // is the body's.
      text.insert(text.end(), {"GOTO/0,0,0", "END-OF-PATH", "FINI"});
    } else {
      text.insert(text.end(), {"M30", "%"});
    }
    const auto problems = c.cls ? hlm::readers::read_cls_file(lines(text), "f").problems
                                : hlm::readers::read_nc_program(lines(text), "f").problems;
    std::string all;
    // Every message is gathered, so a wrong count prints all of them.
    for (const auto& problem : problems) all += problem.message() + "\n";
    ASSERT_EQ(problems.size(), 1u) << all;
    EXPECT_EQ(problems[0].line, line);
    EXPECT_NE(problems[0].text.find(c.problem), std::string::npos) << problems[0].text;
  }
}

}  // namespace
