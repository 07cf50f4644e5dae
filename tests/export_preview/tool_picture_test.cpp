// Tool pictures as a person sees them: every tool kind's record, written by
// the tool library's own writers and read back, drawn at a known scale and
// rendered by rsvg-convert; the cutter's drawn extent matches the record's
// dimensions within a pixel, turning tools show their holder, the gauge
// point is marked, and the picture holds no script.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

#include "export_preview/rendered_picture.h"
#include "export_preview/tool_picture.h"
#include "readers/tool_library_reader.h"
#include "test_util.h"
#include "tool_records/tool_record.h"

namespace {

using hlm_test::TempDir;
using preview_test::colour;
using preview_test::pixels_of;
using preview_test::render;

struct KindCase {
  const char* name;
  std::initializer_list<std::pair<int, double>> params;  // p0 and the set positions
  double pixels_per_unit;
  double width;   // the cutter's extent across (diameter, or insert X), in units
  double height;  // along the tool (length, or insert Z); 0: not measured
};

// The shapes of the examples' tools and of the part document's manual.
const KindCase kKinds[] = {
    {"10-parameter end mill",
     {{0, 1}, {1, 12}, {2, 2}, {3, 75}, {4, 0}, {5, 0}, {6, 30}, {7, 4}},
     6,
     12,
     75},
    {"7-parameter drill", {{0, 2}, {1, 10}, {2, 0}, {3, 50}, {4, 118}, {5, 30}, {6, 2}}, 8, 10, 50},
    {"barrel",
     {{0, 7}, {1, 20}, {2, 100}, {3, 2}, {4, 2}, {5, 60}, {6, 40}, {7, 20}, {8, 16}, {9, 4}},
     6,
     20,
     60},
    {"two corner radii",
     {{0, 8}, {1, 10}, {2, 1}, {3, 0.5}, {4, 60}, {5, 25}, {6, 10}, {7, 3}},
     8,
     10,
     60},
    {"button insert",
     {{0, 301}, {1, 3}, {2, 0}, {3, 20}, {4, 100}, {7, 0}, {8, 0}, {9, 1}, {13, 10}},
     20,
     6,
     6},
    {"standard insert",
     {{0, 3},
      {1, 0.8},
      {2, 1},
      {3, 12.7},
      {4, 100},
      {5, 5},
      {6, 80},
      {7, 0},
      {8, 0},
      {9, 1},
      {13, 20}},
     4,
     0,
     0},
    {"standard insert sized from p14",
     {{0, 302},
      {1, 0.4},
      {2, 1},
      {3, 3},
      {4, 100},
      {5, 5},
      {6, 55},
      {7, 0},
      {8, 0},
      {9, 1},
      {13, 20},
      {14, 15.5}},
     4,
     0,
     0},
    {"groove insert",
     {{0, 4},
      {1, 3},
      {2, 8},
      {3, 1},
      {4, 0.2},
      {5, 0.2},
      {6, 100},
      {7, 20},
      {8, 0},
      {9, 1},
      {10, 0},
      {18, 1}},
     20,
     3,
     8},
    {"groove insert 401",
     {{0, 401},
      {1, 4},
      {2, 10},
      {3, 0},
      {4, 0.4},
      {5, 0.2},
      {6, 100},
      {7, 20},
      {8, 0},
      {9, 1},
      {10, 0},
      {18, 3}},
     20,
     4,
     10},
    {"sharp thread insert",
     {{0, 5}, {1, 2}, {3, 20}, {4, 100}, {5, 30}, {6, 30}, {8, 1}, {9, 0}, {14, 2}, {15, 1.5}},
     50,
     2,
     2},
    {"round thread insert",
     {{0, 501},
      {1, 2},
      {3, 20},
      {4, 100},
      {5, 30},
      {6, 30},
      {8, 1},
      {9, 0},
      {14, 2},
      {15, 1.5},
      {17, 0.2}},
     50,
     2,
     2},
    {"flat thread insert",
     {{0, 502},
      {1, 2},
      {3, 20},
      {4, 100},
      {5, 30},
      {6, 30},
      {8, 1},
      {9, 0},
      {14, 2},
      {15, 1.5},
      {16, 0.3}},
     50,
     2,
     2},
};

// The tool's block as the tool library writes it, read back.
hlm::readers::ToolEntry written_and_read(const KindCase& kind) {
  hlm::ToolRecord tool;
  tool.name = kind.name;
  tool.p.fill(hlm::kParamNotSet);
  for (const auto& [position, value] : kind.params) tool.p[position] = value;
  const std::string text = "HALMOR Tool Library File\nVersion-5.2\n\n" + hlm::printCutter(tool, 1) +
                           "\n" + hlm::printHolder(tool) + "\n}\n";
  const auto library = hlm::readers::read_tool_library(text, "kinds.tls");
  EXPECT_TRUE(library.ok()) << library.problems.front().message();
  EXPECT_EQ(library.value.tools.size(), 1u);
  return library.value.tools.empty() ? hlm::readers::ToolEntry{} : library.value.tools.front();
}

TEST(ToolPicture, EveryKindIsDrawnToScaleWithItsHolderAndGaugePoint) {
  TempDir dir;
  for (const KindCase& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    const hlm::readers::ToolEntry tool = written_and_read(kind);
    const std::string svg = hlm::preview::tool_picture_svg(tool, {kind.pixels_per_unit});
    EXPECT_THAT(svg, testing::Not(testing::HasSubstr("<script")));
    EXPECT_THAT(svg, testing::HasSubstr("<g id=\"gauge-point\">"));
    hlm_test::write_file(dir / "tool.svg", svg);
    const auto picture = render(dir / "tool.svg", dir / "tool.png");
    ASSERT_TRUE(picture);
    EXPECT_GT(preview_test::inked_pixels(*picture), 1000);
    // A pixel counts as the cutter's when it is at least half covered.
    const auto cutter = pixels_of(*picture, colour(hlm::preview::kCutterColour));
    EXPECT_GT(cutter.count, 100);
    if (kind.width > 0) {
      EXPECT_NEAR(cutter.width(), kind.width * kind.pixels_per_unit, 1.0);
      EXPECT_NEAR(cutter.height(), kind.height * kind.pixels_per_unit, 1.0);
    }
    // The holder is a block of its grey; the greys of anti-aliased text
    // that happen to match are a hundred pixels or so.
    const auto holder = pixels_of(*picture, colour(hlm::preview::kHolderColour), 0.95);
    if (tool.holder)
      EXPECT_GT(holder.count, 2000);
    else
      EXPECT_LT(holder.count, 300);
    EXPECT_GT(pixels_of(*picture, colour("#d62728")).count, 20);  // the gauge point
  }
}

TEST(ToolPicture, AShapeThatCannotBeDrawnSaysSo) {
  KindCase unset{"EM_12", {{0, 1}, {1, 12}, {2, 0}, {3, 75}, {6, 30}, {7, 4}}, 6, 0, 0};
  const std::string svg = hlm::preview::tool_picture_svg(written_and_read(unset), {});
  EXPECT_THAT(svg, testing::HasSubstr("cannot be drawn"));
  EXPECT_THAT(svg, testing::HasSubstr("<title>Tool EM_12</title>"));
}

TEST(ToolPicture, NamesAreEscapedForXml) {
  KindCase named{"A<&>\"'", {{0, 2}, {1, 10}, {2, 0}, {3, 50}, {4, 118}, {5, 30}, {6, 2}}, 8, 0, 0};
  const std::string svg = hlm::preview::tool_picture_svg(written_and_read(named), {});
  EXPECT_THAT(svg, testing::HasSubstr("A&lt;&amp;&gt;&quot;&apos;"));
  EXPECT_THAT(svg, testing::Not(testing::HasSubstr("A<&")));
}

}  // namespace
