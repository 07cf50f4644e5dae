// The tool library reader: the files the tool library writer produces read
// back to the values that went into them, for every kind of cutter and
// holder.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "readers/readers_test_util.h"
#include "readers/tool_library_reader.h"
#include "tool_records/tool_library_golden.h"

namespace {

using hlm::readers::LengthUnits;
using hlm::readers::Point2;
using hlm::readers::Profile;
using hlm::readers::ProfileStep;
using hlm::readers::read_tool_library;
using hlm::readers::ToolEntry;
using hlm::readers::ToolType;
using readers_test::expect_vec;
using readers_test::lines;

const std::string kHead = lines({"HALMOR Tool Library File", "Version-5.2", ""});

// The writer's frame around one tool's cutter text and holder text.
std::string tool_file(const std::string& cutter, const std::string& holder = "") {
  // The cutter text ends in a line feed, so the added one leaves a blank line. With no holder a
  // second blank line follows, then the closing brace of TOOLID, which the cutter text leaves
  // open.
  return kHead + cutter + "\n" + holder + "\n}\n";
}

// One expected profile line: points, or an arc (centre, radius).
struct Step {
  // Filled for a points step; left empty for an arc.
  std::vector<Point2> points;
  // Set only for an arc; whether it is set decides whether expect_steps checks an arc or points.
  std::optional<Point2> centre;
  // Radius of the arc; not looked at for a points step.
  double radius = 0;
};

// Builds an expected points step with no centre.
Step pts(std::vector<Point2> points) { return {std::move(points), std::nullopt, 0}; }
// Builds an expected arc with centre (a, b) and radius r, and no points.
Step arc(double a, double b, double r) { return {{}, Point2{a, b}, r}; }

// Compares a read profile step by step with the expected list within 5e-7, half a unit in the
// sixth decimal the files print. This lets exact values such as sqrt(720) - 20 = 6.8328157 match
// the written 6.832816.
void expect_steps(const Profile& profile, const std::vector<Step>& expected) {
  // Asserts the count first, so the loop below never indexes past the read steps.
  ASSERT_EQ(profile.steps.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // Tags every failure inside the loop with the step index.
    SCOPED_TRACE(testing::Message() << "step " << i);
    const ProfileStep& s = profile.steps[i];
    if (expected[i].centre) {
      // ASSERT stops on a wrong kind, since comparing a centre and radius of a points step would
      // mean nothing.
      ASSERT_EQ(s.kind, ProfileStep::Kind::kArc);
      EXPECT_NEAR(s.centre.first, expected[i].centre->first, 5e-7);
      EXPECT_NEAR(s.centre.second, expected[i].centre->second, 5e-7);
      EXPECT_NEAR(s.radius, expected[i].radius, 5e-7);
    } else {
      ASSERT_EQ(s.kind, ProfileStep::Kind::kPoints);
      // Point counts must match before the points are compared pairwise.
      ASSERT_EQ(s.points.size(), expected[i].points.size());
      for (std::size_t k = 0; k < s.points.size(); ++k) {
        EXPECT_NEAR(s.points[k].first, expected[i].points[k].first, 5e-7) << "point " << k;
        EXPECT_NEAR(s.points[k].second, expected[i].points[k].second, 5e-7) << "point " << k;
      }
    }
  }
}

using tools_golden::kTwoToolFile;

// Reads the two-tool golden file, a milling drill and a turning button insert, and checks the
// fields each tool carries.
TEST(ToolLibraryReader, TwoToolFileGivesBackBothRecords) {
  const auto result = read_tool_library(kTwoToolFile, "part.tls");
  EXPECT_READS_CLEAN(result);
  EXPECT_EQ(result.value.version, "5.2");
  ASSERT_EQ(result.value.tools.size(), 2u);

  const ToolEntry& drill = result.value.tools[0];
  EXPECT_EQ(drill.name, "DRILL_10");
  // The line of the TOOLID, the first line after the three-line head.
  EXPECT_EQ(drill.line, 4u);
  EXPECT_EQ(drill.units, LengthUnits::kMillimetre);
  EXPECT_EQ(drill.zephran_description, "DRILL_10");
  EXPECT_EQ(drill.teeth, 2);
  EXPECT_EQ(drill.type, ToolType::kMilling);
  EXPECT_EQ(drill.stack, true);
  ASSERT_TRUE(drill.gauge_point);
  expect_vec(*drill.gauge_point, {0, 0, 50});
  // The line of the GAGEPOINT_OFFSET within the file, kept next to the value.
  EXPECT_EQ(drill.gauge_line, 10u);
  ASSERT_TRUE(drill.cutter);
  EXPECT_EQ(drill.cutter->flute_length, 30.0);
  // The drill has no CUTTER_TYPE line, so its type stays empty.
  EXPECT_FALSE(drill.cutter->cutter_type);
  ASSERT_TRUE(drill.cutter->standard);
  // p1, p2, 0, p1 / 2, 90 - p4 / 2, 0, p3.
  EXPECT_EQ(drill.cutter->standard->values, (std::vector<double>{10, 0, 0, 5, 31, 0, 50}));
  EXPECT_FALSE(drill.cutter->standard->thickness);
  // The drill has no HOLDER section, so holder stays empty.
  EXPECT_FALSE(drill.holder);

  const ToolEntry& button = result.value.tools[1];
  EXPECT_EQ(button.name, "BTN");
  // The button has no teeth count, so the optional is empty rather than zero.
  EXPECT_FALSE(button.teeth);
  EXPECT_EQ(button.type, ToolType::kTurning);
  EXPECT_EQ(button.stack, false);
  expect_vec(*button.gauge_point, {20, 0, 10});
  EXPECT_EQ(button.cutter->cutter_type, "BUTTON INSERT");
  // Seven values, one of them -90. The optional thickness comes from THICKNESS on the same line.
  EXPECT_EQ(button.cutter->standard->values, (std::vector<double>{1.6, 0, 0, 0, 0, -90, 0}));
  EXPECT_EQ(button.cutter->standard->thickness, 0.08);
  ASSERT_TRUE(button.holder);
  // The holder's lengths and origin come from the BLOCK's LENGTHS and ORIGIN lines.
  expect_vec(button.holder->lengths, {25, 20, 12});
  expect_vec(button.holder->origin, {-0.8, -12, 0});
}

// A tool with only a name and UNITS reads clean: everything past the identification is optional
// and stays empty.
TEST(ToolLibraryReader, UnsupportedKindHasOnlyItsIdentification) {
  const auto result = read_tool_library(lines({"HALMOR Tool Library File", "Version-5.2", "",
                                               "TOOLID \"ODD_6\" {", "\tUNITS INCH", "", "", "}"}),
                                        "odd.tls");
  EXPECT_READS_CLEAN(result);
  ASSERT_EQ(result.value.tools.size(), 1u);
  const ToolEntry& odd = result.value.tools[0];
  EXPECT_EQ(odd.name, "ODD_6");
  EXPECT_EQ(odd.units, LengthUnits::kInch);
  // No TOOLTYPE line, so type is empty rather than a default kind.
  EXPECT_FALSE(odd.type);
  EXPECT_FALSE(odd.cutter);
  EXPECT_FALSE(odd.gauge_point);
}

// Each escape in the TOOLID name turns back into its character: A\"B\\C\tD in the file gives A,
// quote, B, backslash, C, tab, D.
TEST(ToolLibraryReader, EscapedNamesReadBackToTheToolsName) {
  // The writer escapes quote, backslash and tab in both lines.
  const auto result = read_tool_library(
      tool_file(lines({"TOOLID \"A\\\"B\\\\C\\tD\" {", "\tUNITS MILLIMETER",
                       "\tZEPHRAN_DESCRIPTION A\\\"B\\\\C\\tD", "\tZEPHRAN_TEETH 3"})),
      "names.tls");
  EXPECT_READS_CLEAN(result);
  ASSERT_EQ(result.value.tools.size(), 1u);
  EXPECT_EQ(result.value.tools[0].name, "A\"B\\C\tD");
  // ZEPHRAN_TEETH 3 after the escaped description still reads, so the escaped line does not derail
  // the lines after it.
  EXPECT_EQ(result.value.tools[0].teeth, 3);
}

// A ten-value STANDARD, the other length the reader accepts besides seven, with the values kept in
// file order.
TEST(ToolLibraryReader, TenParameterCutter) {
  // p1 12, p2 2, p13 1.5, p14 0 (cleared from -3), p5 6, p4 5, p3 75, p15
  // 0.5, p16 7, p17 8; flute length p6 30; gauge p8 80.
  const auto result = read_tool_library(
      tool_file(
          lines({"TOOLID \"EM12R\" {", "\tUNITS MILLIMETER", "\tTOOLTYPE MILLING", "\tSTACK YES",
                 "\tGAGEPOINT_OFFSET (0, 0, 80.000000)", "\tCUTTER {", "\t\tFLUTE_LENGTH 30.000000",
                 "\t\tASSEMBLY {", "\t\t\tCUTTER_TYPE \"10 PARAMETER\"",
                 "\t\t\tSTANDARD (12.000000,2.000000,1.500000,0.000000,6.000000,5.000000,"
                 "75.000000,0.500000,7.000000,8.000000)",
                 "\t\t}", "\t}"})),
      "em.tls");
  EXPECT_READS_CLEAN(result);
  const ToolEntry& tool = result.value.tools.at(0);
  // The quotes around the CUTTER_TYPE value are not part of the value.
  EXPECT_EQ(tool.cutter->cutter_type, "10 PARAMETER");
  EXPECT_EQ(tool.cutter->standard->values,
            (std::vector<double>{12, 2, 1.5, 0, 6, 5, 75, 0.5, 7, 8}));
  expect_vec(*tool.gauge_point, {0, 0, 80});
}

// Profiles made of PTS and ARC lines read back in file order, one step per line.
TEST(ToolLibraryReader, SorProfilesOfTheBarrelAndTwoRadiusCutters) {
  // Barrel: D 20, R 30, r1 2, r2 3, L 60, F 25, Y 10, S 16; the corner
  // centres sqrt(720) - 20 and sqrt(585) - 20, the tangent points 30 from
  // the barrel centre (-20, 10) on the rays through them.
  const double x1 = std::sqrt(720.0) - 20, x2 = std::sqrt(585.0) - 20;
  const auto barrel = read_tool_library(
      tool_file(lines({"TOOLID \"BARREL\" {",
                       "\tUNITS MILLIMETER",
                       "\tZEPHRAN_DESCRIPTION BARREL",
                       "\tZEPHRAN_TEETH 3",
                       "\tTOOLTYPE MILLING",
                       "\tSTACK YES",
                       "\tGAGEPOINT_OFFSET (0, 0, 60.000000)",
                       "\tCUTTER {",
                       "\t\tFLUTE_LENGTH 25.000000",
                       "\t\tASSEMBLY {",
                       "\t\t\tSOR {",
                       "\t\t\t\tPTS { (0,0) (6.832816,0) }",
                       "\t\t\t\tARC (6.832816,2.000000,2.000000)",
                       "\t\t\t\tPTS { (8.749445,1.428571) }",
                       "\t\t\t\tARC (-20.000000,10.000000,30.000000)",
                       "\t\t\t\tPTS { (6.874192,23.333333) }",
                       "\t\t\t\tARC (4.186773,22.000000,3.000000)",
                       "\t\t\t\tPTS { (4.186773,25.000000)}",
                       "\t\t\t\tPTS { (8.000000,25.000000) (8.000000,60.000000) (0,60.000000)}",
                       "\t\t\t}",
                       "\t\t}",
                       "\t}"})),
      "barrel.tls");
  EXPECT_READS_CLEAN(barrel);
  // The profile belongs to the cutter shape, next to the flute length.
  const hlm::readers::CutterShape& sor = *barrel.value.tools.at(0).cutter;
  EXPECT_EQ(sor.flute_length, 25.0);
  ASSERT_TRUE(sor.profile);
  EXPECT_EQ(sor.profile->kind, Profile::Kind::kSor);
  // Eight steps: two PTS lines in a row, (x2, 25) and then the three-point line, stay separate
  // steps and are not merged. A PTS line ending ")}" with no space before the brace reads like the
  // others.
  expect_steps(*sor.profile, {pts({{0, 0}, {x1, 0}}), arc(x1, 2, 2), pts({{8.749445, 1.428571}}),
                              arc(-20, 10, 30), pts({{6.874192, 23.333333}}), arc(x2, 22, 3),
                              pts({{x2, 25}}), pts({{8, 25}, {8, 60}, {0, 60}})});

  // Two corner radii (D 10, r1 1, r2 2, L 50, F 20, S 8), with the lines'
  // own spacing "PTS {(" and "(x,z)}".
  const auto bull = read_tool_library(tool_file(tools_golden::kBullCutter), "bull.tls");
  // The bull cutter's own spacing reads without a problem.
  EXPECT_READS_CLEAN(bull);
  // Seven steps; the lone-point lines (5, 1) and (5, 18) stay separate steps.
  expect_steps(*bull.value.tools.at(0).cutter->profile,
               {pts({{0, 0}, {4, 0}}), arc(4, 1, 1), pts({{5, 1}}), pts({{5, 18}}), arc(3, 18, 2),
                pts({{3, 20}}), pts({{4, 20}, {4, 50}, {0, 50}})});
}

// A turning insert with a THICKNESS after its seven-value STANDARD and a holder BLOCK after the
// cutter.
TEST(ToolLibraryReader, StandardInsertWithItsHolder) {
  // Kind 3 with r 0.8, R 12.7, p5 10, p6 20: the insert angles 50 and 30, P
  // 11.852217; its holder block and origin.
  const auto result = read_tool_library(
      tool_file(
          lines({"TOOLID \"SI3\" {", "\tUNITS MILLIMETER", "\tZEPHRAN_DESCRIPTION SI3",
                 "\tZEPHRAN_TEETH 1", "\tTOOLTYPE TURNING", "\tSTACK NO",
                 "\tGAGEPOINT_OFFSET (30.000000, 0, 40.000000)", "\tCUTTER {", "\t\tASSEMBLY {",
                 "\t\t\tSTANDARD (1.600000,0,0,0,50.000000,30.000000,11.852217) THICKNESS "
                 "(0.080000)",
                 "\t\t}", "\t}"}),
          lines({"\tHOLDER {", "\t\tASSEMBLY {", "\t\t\tBLOCK {",
                 "\t\t\t\tLENGTHS (20.000000,22.383087,27.003249)",
                 "\t\t\t\tORIGIN (2.536917,-20.000000,4.996751)", "\t\t\t}", "\t\t}", "\t}"})),
      "si3.tls");
  EXPECT_READS_CLEAN(result);
  const ToolEntry& tool = result.value.tools.at(0);
  // An exact double comparison, since the values are read from the same decimal text the literals
  // hold.
  EXPECT_EQ(tool.cutter->standard->values, (std::vector<double>{1.6, 0, 0, 0, 50, 30, 11.852217}));
  EXPECT_EQ(tool.cutter->standard->thickness, 0.08);
  expect_vec(tool.holder->lengths, {20, 22.383087, 27.003249});
  expect_vec(tool.holder->origin, {2.536917, -20, 4.996751});
}

// SWEEP profiles of turning inserts, with the extra lines a sweep carries: ZLIMITS and the
// optional XAXIS and ZAXIS.
TEST(ToolLibraryReader, SweepProfilesOfGrooveAndThreadInserts) {
  // DRIVENPOINT_OFFSET and the ZEPHRAN lines come before TOOLTYPE here, and the SWEEP lines sit
  // one tab shallower than the SOR lines above.
  const std::string groove_head =
      lines({"TOOLID \"G1\" {", "\tUNITS MILLIMETER", "\tZEPHRAN_DESCRIPTION G1",
             "\tZEPHRAN_TEETH 2", "\tDRIVENPOINT_OFFSET (-1.600000,0,0.400000)",
             "\tTOOLTYPE TURNING", "\tSTACK NO", "\tGAGEPOINT_OFFSET (5.000000, 0, 2.000000)",
             "\tCUTTER {", "\t\tASSEMBLY {", "\t\t\tSWEEP {"});
  const std::string sweep_tail = lines({"\t\t\t}", "\t\t}", "\t}"});
  const std::string holder =
      lines({"\tHOLDER {", "\t\tASSEMBLY {", "\t\t\tBLOCK {",
             "\t\t\t\tLENGTHS (25.000000,0.400000,30.000000)",
             "\t\t\t\tORIGIN (-2.000000,0,20.000000)", "\t\t\t}", "\t\t}", "\t}"});
  const auto groove = read_tool_library(
      tool_file(
          groove_head +
              lines({"\t\t\tPTS { (0,0) (0,1.800000) }", "\t\t\tARC (0.200000,1.800000,0.200000)",
                     "\t\t\tPTS { (0.200000,2.000000) (20.000000,2.000000) "
                     "(20.000000,-2.000000) (0.400000,-2.000000) }",
                     "\t\t\tARC (0.400000,-1.600000,0.400000)", "\t\t\tPTS { (0,-1.600000) (0,0) }",
                     "\t\t\tZLIMITS (0,0)",
                     "\t\t\tXAXIS (0.000000,0,1.000000) ZAXIS (-1.000000,0,0.000000)"}) +
              sweep_tail,
          holder),
      "groove.tls");
  EXPECT_READS_CLEAN(groove);
  const ToolEntry& g = groove.value.tools.at(0);
  // The driven point is read from DRIVENPOINT_OFFSET.
  expect_vec(*g.driven_point, {-1.6, 0, 0.4});
  const Profile& outline = *g.cutter->profile;
  EXPECT_EQ(outline.kind, Profile::Kind::kSweep);
  expect_steps(outline, {pts({{0, 0}, {0, 1.8}}), arc(0.2, 1.8, 0.2),
                         pts({{0.2, 2}, {20, 2}, {20, -2}, {0.4, -2}}), arc(0.4, -1.6, 0.4),
                         pts({{0, -1.6}, {0, 0}})});
  // ZLIMITS (0,0) reads as an exact pair.
  EXPECT_EQ(outline.z_limits, (Point2{0, 0}));
  // XAXIS and ZAXIS share one line, and both are read.
  expect_vec(*outline.x_axis, {0, 0, 1});
  expect_vec(*outline.z_axis, {-1, 0, 0});
  // The holder is read after a SWEEP cutter just as after a STANDARD one.
  expect_vec(g.holder->origin, {-2, 0, 20});

  // Round-tip thread insert (kind 501): a point, the tip arc about the
  // origin, and the point where the flank leaves it.
  const auto thread = read_tool_library(
      tool_file(lines({"TOOLID \"THR\" {", "\tUNITS MILLIMETER", "\tZEPHRAN_DESCRIPTION THR",
                       "\tZEPHRAN_TEETH 2", "\tTOOLTYPE TURNING", "\tSTACK NO",
                       "\tGAGEPOINT_OFFSET (2.000000, 0, 1.000000)", "\tCUTTER {", "\t\tASSEMBLY {",
                       "\t\t\tSWEEP {",
                       "\t\t\tPTS { (0.100000,-0.173205) (1.500000,0.635085) (1.500000,2.800000) "
                       "(-1.000000,2.800000) (-1.000000,0.346410) }",
                       "\t\t\tPTS { (-0.100000,-0.173205) }", "\t\t\tARC (0,0,0.200000)",
                       "\t\t\tPTS { (0.100000,-0.173205) }", "\t\t\tZLIMITS (0,0)", "\t\t\t}",
                       "\t\t}", "\t}"}),
                lines({"\tHOLDER {", "\t\tASSEMBLY {", "\t\t\tBLOCK {",
                       "\t\t\t\tLENGTHS (16.000000,16.000000,20.000000)",
                       "\t\t\t\tORIGIN (-1.000000,0,2.800000)", "\t\t\t}", "\t\t}", "\t}"})),
      "thread.tls");
  EXPECT_READS_CLEAN(thread);
  const Profile& tip = *thread.value.tools.at(0).cutter->profile;
  // Four steps: the five-point outline, the lone point where the tip arc starts, the arc about the
  // origin with radius 0.2, and the point where the arc ends, which is the outline's first point
  // again.
  expect_steps(tip, {pts({{0.1, -0.173205}, {1.5, 0.635085}, {1.5, 2.8}, {-1, 2.8}, {-1, 0.34641}}),
                     pts({{-0.1, -0.173205}}), arc(0, 0, 0.2), pts({{0.1, -0.173205}})});
  // No XAXIS line in the thread sweep, so x_axis stays empty.
  EXPECT_FALSE(tip.x_axis);
}

}  // namespace
