// The cutter records: the exact lines of every kind's cutter text.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "test_util.h"
#include "tool_records/tool_library_golden.h"
#include "tool_records/tool_record.h"
#include "tool_records/tool_records_test_util.h"

using namespace hlm;

namespace {

using hlm_test::lines_of;
using tools_test::f6;
using tools_test::lines;
using tools_test::tool_row;

// The cutter's gauge line, or "" when it has none.
std::string gauge_line(const std::string& cutter) {
  for (const std::string& line : lines_of(cutter)) {
    if (line.rfind("\tGAGEPOINT_OFFSET", 0) == 0) return line;
  }
  return "";
}

TEST(CutterRecords, DrillWithSevenParameters) {
  ToolRecord drill = tool_row(
      "DRILL_10", {{0, 2}, {1, 10}, {2, 0}, {3, 50}, {4, 118}, {5, 30}, {6, 2}, {8, -939}});
  EXPECT_EQ(printCutter(drill, 1),
            lines({"TOOLID \"DRILL_10\" {", "\tUNITS MILLIMETER", "\tZEPHRAN_DESCRIPTION DRILL_10",
                   "\tZEPHRAN_TEETH 2", "\tTOOLTYPE MILLING", "\tSTACK YES",
                   "\tGAGEPOINT_OFFSET (0, 0, 50.000000)", "\tCUTTER {",
                   "\t\tFLUTE_LENGTH 30.000000", "\t\tASSEMBLY {",
                   "\t\t\tSTANDARD (10.000000,0.000000,0.0,5.000000,31.000000,0.0,50.000000)",
                   "\t\t}", "\t}"}));
  EXPECT_EQ(drill.teeth, 2);
}

TEST(CutterRecords, TenParameterCutterCorrectsItsRadii) {
  // Lower radius p2 <= 0 clears p2, p13, p14; upper radius p15 <= 0 clears
  // p15, p16, p17; no flute line for p6 = 0; gauge from the length p3.
  ToolRecord cleared = tool_row("EM12", {{0, 1},
                                         {1, 12},
                                         {2, -1},
                                         {3, 75},
                                         {4, 5},
                                         {5, 6},
                                         {6, 0},
                                         {7, 4},
                                         {8, -939},
                                         {13, 1.5},
                                         {14, 2},
                                         {15, -1},
                                         {16, 3},
                                         {17, 4}});
  EXPECT_EQ(
      printCutter(cleared, 2),
      lines({"TOOLID \"EM12\" {", "\tUNITS INCH", "\tZEPHRAN_DESCRIPTION EM12", "\tZEPHRAN_TEETH 4",
             "\tTOOLTYPE MILLING", "\tSTACK YES", "\tGAGEPOINT_OFFSET (0, 0, 75.000000)",
             "\tCUTTER {", "\t\tASSEMBLY {", "\t\t\tCUTTER_TYPE \"10 PARAMETER\"",
             "\t\t\tSTANDARD (12.000000,0.000000,0.000000,0.000000,6.000000,5.000000,"
             "75.000000,0.000000,0.000000,0.000000)",
             "\t\t}", "\t}"}));
  // A kept lower radius keeps p13; a negative p14 alone becomes 0; the
  // upper radius and its values stay; the record's own row is not changed.
  ToolRecord kept = tool_row("EM12R", {{0, 1},
                                       {1, 12},
                                       {2, 2},
                                       {3, 75},
                                       {4, 5},
                                       {5, 6},
                                       {6, 30},
                                       {8, 80},
                                       {13, 1.5},
                                       {14, -3},
                                       {15, 0.5},
                                       {16, 7},
                                       {17, 8}});
  EXPECT_EQ(
      printCutter(kept, 1),
      lines({"TOOLID \"EM12R\" {", "\tUNITS MILLIMETER", "\tTOOLTYPE MILLING", "\tSTACK YES",
             "\tGAGEPOINT_OFFSET (0, 0, 80.000000)", "\tCUTTER {", "\t\tFLUTE_LENGTH 30.000000",
             "\t\tASSEMBLY {", "\t\t\tCUTTER_TYPE \"10 PARAMETER\"",
             "\t\t\tSTANDARD (12.000000,2.000000,1.500000,0.000000,6.000000,5.000000,"
             "75.000000,0.500000,7.000000,8.000000)",
             "\t\t}", "\t}"}));
  EXPECT_EQ(kept.p[14], -3);
  EXPECT_EQ(cleared.p[13], 1.5);
}

TEST(CutterRecords, HeadNamesUnitsAndTeeth) {
  struct Case {
    const char* name;
    int units;
    const char* head;
  };
  // A name is escaped the same way in the TOOLID and ZEPHRAN lines.
  const Case cases[] = {
      {"EM10", 1, "TOOLID \"EM10\" {\n\tUNITS MILLIMETER\n"},
      {"EM10", 2, "TOOLID \"EM10\" {\n\tUNITS INCH\n"},
      {"EM10", 0, "TOOLID \"EM10\" {\n\tUNITS INCH\n"},
      {"A\"B\\C\tD", 1, "TOOLID \"A\\\"B\\\\C\\tD\" {\n\tUNITS MILLIMETER\n"},
  };
  for (const Case& c : cases) {
    ToolRecord tool = tool_row(c.name, {{0, 6}, {9, 4}});
    EXPECT_EQ(printCutter(tool, c.units), c.head) << c.name << " units " << c.units;
  }
  ToolRecord quoted = tool_row("A\"B", {{0, 2}, {6, 3}});
  const std::string text = printCutter(quoted, 1);
  EXPECT_NE(text.find("\tZEPHRAN_DESCRIPTION A\\\"B\n\tZEPHRAN_TEETH 3\n"), std::string::npos)
      << text;
}

TEST(CutterRecords, TeethCountComesFromTheKindsPosition) {
  struct Case {
    int kind;
    int position;
  };
  const Case cases[] = {{1, 7},   {8, 7},   {2, 6},   {3, 9},   {4, 9},   {5, 9},  {7, 9},
                        {301, 9}, {302, 9}, {401, 9}, {501, 9}, {502, 9}, {6, -1}, {0, -1}};
  for (const Case& c : cases) {
    ToolParams p{};
    p[0] = c.kind;
    // Every other position holds a different count, so a wrong one shows.
    for (int i = 1; i < kToolParams; ++i) p[i] = 20 + i;
    if (c.position > 0) p[c.position] = 5.7;
    const ToolRecord tool = make_tool_record("T", p);
    const std::string text = printCutter(tool, 1);
    const int expected = c.position > 0 ? 5 : 0;
    EXPECT_EQ(tool.teeth, expected) << "kind " << c.kind;
    EXPECT_EQ(text.find("\tZEPHRAN_TEETH 5\n") != std::string::npos, expected > 0)
        << "kind " << c.kind;
  }
  // A count that is not positive writes no ZEPHRAN lines but is kept.
  ToolRecord unset = tool_row("T", {{0, 3}, {9, -939}});
  EXPECT_EQ(printCutter(unset, 1).find("ZEPHRAN"), std::string::npos);
  EXPECT_EQ(unset.teeth, -939);
}

TEST(CutterRecords, UnsupportedKindWritesOnlyTheHead) {
  for (double kind : {6.0, 0.0, -939.0, 9.0, 303.0, 1e300}) {
    ToolRecord tool = tool_row("X6", {{0, kind}, {7, 4}, {9, 4}, {6, 4}});
    EXPECT_EQ(printCutter(tool, 1), lines({"TOOLID \"X6\" {", "\tUNITS MILLIMETER"}))
        << "kind " << kind;
  }
  // The fraction of p0 is dropped: 2.9 is a 7-parameter cutter.
  ToolRecord fraction = tool_row("F", {{0, 2.9}, {3, 10}});
  EXPECT_NE(printCutter(fraction, 1).find("\tTOOLTYPE MILLING\n"), std::string::npos);
}

TEST(CutterRecords, MillingGaugeFallsBackToTheDefaultLength) {
  struct Case {
    int kind;
    int gauge;
    int length;
  };
  const Case cases[] = {{1, 8, 3}, {2, 8, 3}, {7, 11, 5}, {8, 9, 4}};
  for (const Case& c : cases) {
    ToolRecord tool =
        tool_row("M", {{0, c.kind}, {1, 20}, {2, 30}, {3, 2}, {4, 40}, {5, 60}, {6, 25}, {7, 10}});
    tool.p[c.gauge] = 123.25;
    tool.p[c.length] = 60;
    EXPECT_EQ(gauge_line(printCutter(tool, 1)), "\tGAGEPOINT_OFFSET (0, 0, 123.250000)")
        << "kind " << c.kind;
    tool.p[c.gauge] = -939;
    EXPECT_EQ(gauge_line(printCutter(tool, 1)), "\tGAGEPOINT_OFFSET (0, 0, 60.000000)")
        << "kind " << c.kind;
  }
}

TEST(CutterRecords, TurningGaugeNeedsBothCoordinates) {
  struct Case {
    int kind;
    int x;
    int z;
  };
  const Case cases[] = {{301, 8, 7},  {3, 8, 7}, {302, 8, 7}, {4, 10, 9},
                        {401, 10, 9}, {5, 9, 8}, {501, 9, 8}, {502, 9, 8}};
  for (const Case& c : cases) {
    ToolRecord tool = tool_row("T", {{0, c.kind}, {1, 4}, {2, 20}, {3, 12}, {14, 15}});
    tool.p[c.x] = 21.5;
    tool.p[c.z] = 33.25;
    EXPECT_EQ(gauge_line(printCutter(tool, 1)), "\tGAGEPOINT_OFFSET (21.500000, 0, 33.250000)")
        << "kind " << c.kind;
    tool.p[c.x] = -939;
    EXPECT_EQ(gauge_line(printCutter(tool, 1)), "") << "kind " << c.kind << " without x";
    tool.p[c.x] = 21.5;
    tool.p[c.z] = -939;
    EXPECT_EQ(gauge_line(printCutter(tool, 1)), "") << "kind " << c.kind << " without z";
  }
}

TEST(CutterRecords, BarrelProfile) {
  const double D = 20, R = 30, r1 = 2, r2 = 3, L = 60, F = 25, Y = 10, S = 16;
  ToolRecord barrel = tool_row("BARREL", {{0, 7},
                                          {1, D},
                                          {2, R},
                                          {3, r1},
                                          {4, r2},
                                          {5, L},
                                          {6, F},
                                          {7, Y},
                                          {8, S},
                                          {9, 3},
                                          {11, -939}});
  // The profile worked out as geometry: the corner arcs touch the barrel arc
  // from inside, so their centres lie at R - r from the barrel centre, and
  // each tangent point is where the ray from the barrel centre through the
  // corner centre meets the barrel.
  struct Point {
    double x, z;
  };
  const Point barrel_centre{D / 2 - R, Y};
  auto corner_centre = [&](double r, double height) {
    const double dz = height - barrel_centre.z;
    return Point{barrel_centre.x + std::sqrt((R - r) * (R - r) - dz * dz), height};
  };
  auto tangent_point = [&](Point c) {
    const double dx = c.x - barrel_centre.x, dz = c.z - barrel_centre.z;
    const double d = std::hypot(dx, dz);
    return Point{barrel_centre.x + R * dx / d, barrel_centre.z + R * dz / d};
  };
  const Point lower = corner_centre(r1, r1), upper = corner_centre(r2, F - r2);
  const Point t1 = tangent_point(lower), t2 = tangent_point(upper);
  // The tangent points lie on the corner arcs as well.
  ASSERT_NEAR(std::hypot(t1.x - lower.x, t1.z - lower.z), r1, 1e-12);
  ASSERT_NEAR(std::hypot(t2.x - upper.x, t2.z - upper.z), r2, 1e-12);

  EXPECT_EQ(printCutter(barrel, 1),
            "TOOLID \"BARREL\" {\n"
            "\tUNITS MILLIMETER\n"
            "\tZEPHRAN_DESCRIPTION BARREL\n"
            "\tZEPHRAN_TEETH 3\n"
            "\tTOOLTYPE MILLING\n"
            "\tSTACK YES\n"
            "\tGAGEPOINT_OFFSET (0, 0, 60.000000)\n"
            "\tCUTTER {\n"
            "\t\tFLUTE_LENGTH 25.000000\n"
            "\t\tASSEMBLY {\n"
            "\t\t\tSOR {\n"
            "\t\t\t\tPTS { (0,0) (" +
                f6(lower.x) +
                ",0) }\n"
                "\t\t\t\tARC (" +
                f6(lower.x) +
                ",2.000000,2.000000)\n"
                "\t\t\t\tPTS { (" +
                f6(t1.x) + "," + f6(t1.z) +
                ") }\n"
                "\t\t\t\tARC (-20.000000,10.000000,30.000000)\n"
                "\t\t\t\tPTS { (" +
                f6(t2.x) + "," + f6(t2.z) +
                ") }\n"
                "\t\t\t\tARC (" +
                f6(upper.x) +
                ",22.000000,3.000000)\n"
                "\t\t\t\tPTS { (" +
                f6(upper.x) +
                ",25.000000)}\n"
                "\t\t\t\tPTS { (8.000000,25.000000) (8.000000,60.000000) (0,60.000000)}\n"
                "\t\t\t}\n"
                "\t\t}\n"
                "\t}\n");
  // The corner centres worked out by hand: sqrt(720) - 20 and sqrt(585) - 20.
  EXPECT_EQ(f6(lower.x), "6.832816");
  EXPECT_EQ(f6(upper.x), "4.186773");
}

TEST(CutterRecords, ProfileWithTwoCornerRadii) {
  ToolRecord rounded = tool_row(
      "BULL", {{0, 8}, {1, 10}, {2, 1}, {3, 2}, {4, 50}, {5, 20}, {6, 8}, {7, 4}, {9, -939}});
  EXPECT_EQ(printCutter(rounded, 1), tools_golden::kBullCutter);
  ToolRecord flat = tool_row("FLAT", {{0, 8}, {1, 10}, {4, 50}, {5, 0}, {6, 8}, {9, 45}});
  EXPECT_EQ(
      printCutter(flat, 1),
      lines({"TOOLID \"FLAT\" {", "\tUNITS MILLIMETER", "\tTOOLTYPE MILLING", "\tSTACK YES",
             "\tGAGEPOINT_OFFSET (0, 0, 45.000000)", "\tCUTTER {", "\t\tASSEMBLY {", "\t\t\tSOR {",
             "\t\t\t\tPTS { (0,0) (5.000000,0) }", "\t\t\t\tPTS {(5.000000,0.000000) }",
             "\t\t\t\tPTS { (4.000000,0.000000) (4.000000,50.000000) (0,50.000000) }", "\t\t\t}",
             "\t\t}", "\t}"}));
}

TEST(CutterRecords, ButtonInsert) {
  ToolRecord button = tool_row("BTN", {{0, 301}, {1, 0.8}, {7, 10}, {8, 20}});
  EXPECT_EQ(printCutter(button, 1),
            lines({"TOOLID \"BTN\" {", "\tUNITS MILLIMETER", "\tTOOLTYPE TURNING", "\tSTACK NO",
                   "\tGAGEPOINT_OFFSET (20.000000, 0, 10.000000)", "\tCUTTER {", "\t\tASSEMBLY {",
                   "\t\t\tCUTTER_TYPE \"BUTTON INSERT\"",
                   "\t\tSTANDARD (1.600000,0,0,0,0,-90,0) THICKNESS (0.080000)", "\t\t}", "\t}"}));
}

TEST(CutterRecords, StandardInsert) {
  // p5 = 10 and p6 = 20 make the insert angles h = (90 - 20 - 10) / 2 = 30
  // and s = 30 + 20 = 50 degrees; K = 12.7 + 0.8 cos 50 / sin 30 and
  // P = K cos 30 / cos 20 - 0.8 / sin 30 + 0.8 = 11.852217.
  ToolRecord size_from_p3 = tool_row("SI3", {{0, 3},
                                             {1, 0.8},
                                             {2, 1},
                                             {3, 12.7},
                                             {4, 32},
                                             {5, 10},
                                             {6, 20},
                                             {7, 40},
                                             {8, 30},
                                             {9, 1},
                                             {13, 20}});
  EXPECT_EQ(printCutter(size_from_p3, 1),
            lines({"TOOLID \"SI3\" {", "\tUNITS MILLIMETER", "\tZEPHRAN_DESCRIPTION SI3",
                   "\tZEPHRAN_TEETH 1", "\tTOOLTYPE TURNING", "\tSTACK NO",
                   "\tGAGEPOINT_OFFSET (30.000000, 0, 40.000000)", "\tCUTTER {", "\t\tASSEMBLY {",
                   "\t\t\tSTANDARD (1.600000,0,0,0,50.000000,30.000000,11.852217) THICKNESS "
                   "(0.080000)",
                   "\t\t}", "\t}"}));
  // Kind 302 sizes the insert from p14 - p3 / 2 = 11.825; with both angles 0
  // h = s = 45 degrees, K = R + r and P = K cos 45 - r / sin 45 + r.
  ToolRecord size_from_p14 = tool_row(
      "SI302", {{0, 302}, {1, 0.4}, {3, 6.35}, {4, 32}, {7, 40}, {8, 30}, {13, 20}, {14, 15}});
  EXPECT_EQ(printCutter(size_from_p14, 1),
            lines({"TOOLID \"SI302\" {", "\tUNITS MILLIMETER", "\tTOOLTYPE TURNING", "\tSTACK NO",
                   "\tGAGEPOINT_OFFSET (30.000000, 0, 40.000000)", "\tCUTTER {", "\t\tASSEMBLY {",
                   "\t\t\tSTANDARD (0.800000,0,0,0,45.000000,45.000000,8.478695) THICKNESS "
                   "(0.040000)",
                   "\t\t}", "\t}"}));
}

// The groove insert's sweep between its head and its closing lines.
std::string groove_text(const std::string& name, const std::string& driven_point,
                        std::initializer_list<std::string_view> sweep) {
  std::string text = lines({"TOOLID \"" + name + "\" {", "\tUNITS MILLIMETER",
                            "\tZEPHRAN_DESCRIPTION " + name, "\tZEPHRAN_TEETH 2"});
  if (!driven_point.empty()) text += driven_point + "\n";
  text += lines({"\tTOOLTYPE TURNING", "\tSTACK NO", "\tGAGEPOINT_OFFSET (5.000000, 0, 2.000000)",
                 "\tCUTTER {", "\t\tASSEMBLY {", "\t\t\tSWEEP {"});
  text += lines(sweep);
  text += lines({"\t\t\t}", "\t\t}", "\t}"});
  return text;
}

TEST(CutterRecords, GrooveInsert) {
  // W = 4, L = 20, corner radii 0.4 (p4) and 0.2 (p5), gauge x 5, z 2.
  // Side selector 1: r1 = p5, r2 = p4; driven point 1 sits at the r2 corner.
  ToolRecord first_side = tool_row(
      "G1",
      {{0, 4}, {1, 4}, {2, 20}, {3, 1}, {4, 0.4}, {5, 0.2}, {8, 0}, {9, 2}, {10, 5}, {18, 1}});
  EXPECT_EQ(
      printCutter(first_side, 1),
      groove_text("G1", "\tDRIVENPOINT_OFFSET (-1.600000,0,0.400000)",
                  {"\t\t\tPTS { (0,0) (0,1.800000) }", "\t\t\tARC (0.200000,1.800000,0.200000)",
                   "\t\t\tPTS { (0.200000,2.000000) (20.000000,2.000000) (20.000000,-2.000000) "
                   "(0.400000,-2.000000) }",
                   "\t\t\tARC (0.400000,-1.600000,0.400000)", "\t\t\tPTS { (0,-1.600000) (0,0) }",
                   "\t\t\tZLIMITS (0,0)",
                   "\t\t\tXAXIS (0.000000,0,1.000000) ZAXIS (-1.000000,0,0.000000)"}));
  // Any other side selector: r1 = p4, r2 = p5; driven point 3 sits at the r1
  // corner.
  ToolRecord other_side = tool_row(
      "G3",
      {{0, 4}, {1, 4}, {2, 20}, {3, 0}, {4, 0.4}, {5, 0.2}, {8, 0}, {9, 2}, {10, 5}, {18, 3}});
  EXPECT_EQ(
      printCutter(other_side, 1),
      groove_text("G3", "\tDRIVENPOINT_OFFSET (1.600000,0,0.400000)",
                  {"\t\t\tPTS { (0,0) (0,1.600000) }", "\t\t\tARC (0.400000,1.600000,0.400000)",
                   "\t\t\tPTS { (0.400000,2.000000) (20.000000,2.000000) (20.000000,-2.000000) "
                   "(0.200000,-2.000000) }",
                   "\t\t\tARC (0.200000,-1.800000,0.200000)", "\t\t\tPTS { (0,-1.800000) (0,0) }",
                   "\t\t\tZLIMITS (0,0)",
                   "\t\t\tXAXIS (0.000000,0,1.000000) ZAXIS (-1.000000,0,0.000000)"}));
  // A tilted insert (theta = 30) of kind 401 with driven point 2: no offset
  // line. The corner tangent points turn with theta: z1 = r1 + r1 sin 30,
  // x1 = 1.6 + 0.4 cos 30, and the sides run to L with slope tan 30.
  ToolRecord tilted = tool_row(
      "G2",
      {{0, 401}, {1, 4}, {2, 20}, {3, 2}, {4, 0.4}, {5, 0.2}, {8, 30}, {9, 2}, {10, 5}, {18, 2}});
  EXPECT_EQ(
      printCutter(tilted, 1),
      groove_text("G2", "",
                  {"\t\t\tPTS { (0,0) (0,1.600000) }", "\t\t\tARC (0.400000,1.600000,0.400000)",
                   "\t\t\tPTS { (0.600000,1.946410) (20.000000,-9.254185) (20.000000,9.400595) "
                   "(0.300000,-1.973205) }",
                   "\t\t\tARC (0.200000,-1.800000,0.200000)", "\t\t\tPTS { (0,-1.800000) (0,0) }",
                   "\t\t\tZLIMITS (0,0)",
                   "\t\t\tXAXIS (0.500000,0,0.866025) ZAXIS (-0.866025,0,0.500000)"}));
}

TEST(CutterRecords, GrooveDrivenPointTurnsWithTheInsert) {
  // The corner point turned by theta = 30 degrees: (1.6 + 0.4i) e^(i 30) for
  // driven point 1 (x negated), (1.6 + 0.4i) e^(-i 30) for driven point 3.
  struct Case {
    double side;
    double selector;
    const char* line;
  };
  const Case cases[] = {{1, 1, "\tDRIVENPOINT_OFFSET (-1.185641,0,1.146410)"},
                        {0, 3, "\tDRIVENPOINT_OFFSET (1.585641,0,-0.453590)"},
                        {1, 0, "\tTOOLTYPE TURNING"},
                        {1, 2, "\tTOOLTYPE TURNING"}};
  for (const Case& c : cases) {
    ToolRecord tool = tool_row(
        "G", {{0, 4}, {1, 4}, {2, 20}, {3, c.side}, {4, 0.4}, {5, 0.2}, {8, 30}, {18, c.selector}});
    EXPECT_EQ(lines_of(printCutter(tool, 1)).at(2), c.line) << "selector " << c.selector;
  }
}

TEST(CutterRecords, ThreadInserts) {
  // Height 3, flanks of 30 degrees, p14 = 2.5 and p15 = 1 give T = 1.5 and
  // T tan 30 = 0.866025; the a5 flank rises to 1 tan 30 = 0.577350.
  struct Case {
    int kind;
    std::pair<int, double> extra;
    std::vector<std::string> between;
  };
  const Case cases[] = {
      {5,
       {16, 0},
       {"\t\t\tPTS { (0,0) (1.500000,0.866025) (1.500000,3.000000) (-1.000000,3.000000) "
        "(-1.000000,0.577350) }",
        "\t\t\tPTS { (0,0) }"}},
      // Tip radius 0.2: the flanks leave the arc at (0.2 sin 30, -0.2 cos 30)
      // and its mirror; the top lies lower by 0.2.
      {501,
       {17, 0.2},
       {"\t\t\tPTS { (0.100000,-0.173205) (1.500000,0.635085) (1.500000,2.800000) "
        "(-1.000000,2.800000) (-1.000000,0.346410) }",
        "\t\t\tPTS { (-0.100000,-0.173205) }", "\t\t\tARC (0,0,0.200000)",
        "\t\t\tPTS { (0.100000,-0.173205) }"}},
      // Flat tip 0.5 wide: the a6 flank rises over T - w = 1.
      {502,
       {16, 0.5},
       {"\t\t\tPTS { (0,0) (0.500000,0.000000) (1.500000,0.577350) (1.500000,3.000000) "
        "(-1.000000,3.000000) }",
        "\t\t\tPTS { (-1.000000,0.577350) (0,0) }"}},
  };
  for (const Case& c : cases) {
    ToolRecord tool = tool_row(
        "THR",
        {{0, c.kind}, {1, 3}, {5, 30}, {6, 30}, {8, 1}, {9, 2}, {14, 2.5}, {15, 1}, c.extra});
    std::string expected = lines(
        {"TOOLID \"THR\" {", "\tUNITS MILLIMETER", "\tZEPHRAN_DESCRIPTION THR", "\tZEPHRAN_TEETH 2",
         "\tTOOLTYPE TURNING", "\tSTACK NO", "\tGAGEPOINT_OFFSET (2.000000, 0, 1.000000)",
         "\tCUTTER {", "\t\tASSEMBLY {", "\t\t\tSWEEP {"});
    for (const std::string& line : c.between) expected += line + "\n";
    expected += lines({"\t\t\tZLIMITS (0,0)", "\t\t\t}", "\t\t}", "\t}"});
    EXPECT_EQ(printCutter(tool, 1), expected) << "kind " << c.kind;
  }
}

TEST(CutterRecords, TextHasNoLengthLimit) {
  // A name of 132 quotes escapes to 264 characters and a number of 1e300
  // prints 308 digits: both are written whole.
  const std::string quotes(132, '"');
  std::string escaped;
  for (int i = 0; i < 132; ++i) escaped += "\\\"";
  ToolRecord tool = tool_row(quotes, {{0, 2}, {1, 1e300}, {3, 1e300}, {6, 2}, {8, -939}});
  const std::string text = printCutter(tool, 1);
  EXPECT_EQ(lines_of(text).at(0), "TOOLID \"" + escaped + "\" {");
  EXPECT_EQ(lines_of(text).at(2), "\tZEPHRAN_DESCRIPTION " + escaped);
  EXPECT_EQ(gauge_line(text), "\tGAGEPOINT_OFFSET (0, 0, " + f6(1e300) + ")");
  EXPECT_EQ(f6(1e300).size(), 301u + 7u);
}

}  // namespace
