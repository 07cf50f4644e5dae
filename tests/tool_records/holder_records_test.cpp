// The holder records: the HOLDER section of the turning kinds.
#include <gtest/gtest.h>

#include <string>

#include "tool_records/tool_record.h"
#include "tool_records/tool_records_test_util.h"

using namespace hlm;

namespace {

using tools_test::lines;
using tools_test::tool_row;

std::string holder_block(const std::string& lengths, const std::string& origin) {
  return lines({"\tHOLDER {", "\t\tASSEMBLY {", "\t\t\tBLOCK {",
                "\t\t\t\tLENGTHS (" + lengths + ")", "\t\t\t\tORIGIN (" + origin + ")", "\t\t\t}",
                "\t\t}", "\t}"});
}

TEST(HolderRecords, OnlyTurningKindsHaveAHolder) {
  for (double kind : {1.0, 2.0, 7.0, 8.0, 6.0, 0.0, -939.0}) {
    const ToolRecord tool = tool_row("M", {{0, kind}, {1, 10}, {3, 20}, {4, 25}, {13, 12}});
    EXPECT_EQ(printHolder(tool), "") << "kind " << kind;
  }
  for (double kind : {3.0, 4.0, 5.0, 301.0, 302.0, 401.0, 501.0, 502.0}) {
    const ToolRecord tool = tool_row("T", {{0, kind}, {1, 4}, {2, 20}, {3, 12}, {14, 15}});
    EXPECT_EQ(printHolder(tool).rfind("\tHOLDER {\n\t\tASSEMBLY {\n\t\t\tBLOCK {\n", 0), 0u)
        << "kind " << kind;
  }
}

TEST(HolderRecords, ButtonInsertHandSelector) {
  ToolRecord button = tool_row("BTN", {{0, 301}, {1, 0.8}, {2, 1}, {3, 20}, {4, 25}, {13, 12}});
  EXPECT_EQ(printHolder(button),
            holder_block("25.000000,20.000000,12.000000", "-0.800000,-12.000000,0"));
  button.p[2] = 0;
  EXPECT_EQ(printHolder(button),
            holder_block("25.000000,20.000000,12.000000", "-0.800000,12.000000,0"));
}

TEST(HolderRecords, StandardInsertSharesTheInsertAngles) {
  // h = 30 and s = 50 degrees as in the insert's own record:
  // K = 12.7 + 0.8 cos 50 / sin 30 = 13.728460,
  // B = (12.7 sin 30 + 0.8 cos 50) * 4 / cos 20 * cos(90 - 30 - 20) = 22.383087,
  // Q = K tan 20 = 4.996751; lengths p13, B, p4 - Q; origin K - B / 2, -p13
  // (p2 = 1), Q.
  const ToolRecord size_from_p3 =
      tool_row("SI3", {{0, 3}, {1, 0.8}, {2, 1}, {3, 12.7}, {4, 32}, {5, 10}, {6, 20}, {13, 20}});
  EXPECT_EQ(printHolder(size_from_p3),
            holder_block("20.000000,22.383087,27.003249", "2.536917,-20.000000,4.996751"));
  // Kind 302 with both angles 0: h = s = 45, B = 2 (R + r) = 24.45 with
  // R = 15 - 6.35 / 2, K = R + r, so the block starts at K - B / 2 = 0; Q = 0.
  const ToolRecord size_from_p14 =
      tool_row("SI302", {{0, 302}, {1, 0.4}, {2, 0}, {3, 6.35}, {4, 32}, {13, 20}, {14, 15}});
  EXPECT_EQ(printHolder(size_from_p14),
            holder_block("20.000000,24.450000,32.000000", "0.000000,20.000000,0.000000"));
}

TEST(HolderRecords, GrooveInsert) {
  // Upright insert (theta = 0), W = 4, L = 20: the block's origin is the
  // far corner (x3, L) = (-2, 20).
  ToolRecord upright = tool_row(
      "G1", {{0, 4}, {1, 4}, {2, 20}, {3, 1}, {4, 0.4}, {5, 0.2}, {6, 25}, {7, 30}, {8, 0}});
  EXPECT_EQ(printHolder(upright),
            holder_block("25.000000,0.400000,30.000000", "-2.000000,0,20.000000"));
  // Tilted by 30 degrees: the origin is (L, x3) and (L, x2) turned by theta,
  // L sin 30 + x3 cos 30 = 18.141154 and L cos 30 - x2 sin 30 = 21.947601,
  // with x2 = -9.254185 and x3 = 9.400595 from the insert's profile.
  ToolRecord tilted = tool_row(
      "G2", {{0, 401}, {1, 4}, {2, 20}, {3, 2}, {4, 0.4}, {5, 0.2}, {6, 25}, {7, 30}, {8, 30}});
  EXPECT_EQ(printHolder(tilted),
            holder_block("25.000000,0.400000,30.000000", "18.141154,0,21.947601"));
  // The second length is the width over 10 whatever else the row holds.
  for (double width : {4.0, 7.5, 12.0}) {
    ToolRecord tool = tilted;
    tool.p[1] = width;
    tool.p[6] = 3 * width;
    const std::string text = printHolder(tool);
    EXPECT_NE(text.find("\t\t\t\tLENGTHS (" + tools_test::f6(3 * width) + "," +
                        tools_test::f6(width / 10) + ",30.000000)\n"),
              std::string::npos)
        << text;
  }
}

TEST(HolderRecords, ThreadInserts) {
  const ToolRecord sharp =
      tool_row("T5", {{0, 5}, {1, 3}, {3, 16}, {4, 20}, {14, 2.5}, {15, 1}, {16, 0.5}, {17, 0.2}});
  const std::string expected =
      holder_block("16.000000,16.000000,20.000000", "-1.000000,0,3.000000");
  EXPECT_EQ(printHolder(sharp), expected);
  ToolRecord flat = sharp;
  flat.p[0] = 502;
  EXPECT_EQ(printHolder(flat), expected);
  // The round tip's holder sits lower by the tip radius.
  ToolRecord round = sharp;
  round.p[0] = 501;
  EXPECT_EQ(printHolder(round),
            holder_block("16.000000,16.000000,20.000000", "-1.000000,0,2.800000"));
}

}  // namespace
