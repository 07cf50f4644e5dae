// The preview of a whole export: one picture per tool, one per machine
// coordinate system, and an index.html showing them; the setup picture,
// rendered, shows stock, fixture, design and motion each in its colour.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "export_check/small_part.h"
#include "export_preview/export_preview.h"
#include "export_preview/rendered_picture.h"
#include "export_preview/setup_picture.h"
#include "test_util.h"

namespace {

using hlm_test::TempDir;
using preview_test::colour;
using preview_test::pixels_of;
using testing::ElementsAre;
using testing::HasSubstr;

TEST(ExportPreview, WritesEveryPictureAndTheIndex) {
  TempDir part_dir, out;
  const std::string usr = check_test::SmallPart().write(part_dir.path());
  const auto result = hlm::preview::write_preview(usr, out / "preview");
  EXPECT_TRUE(result.failures.empty());
  EXPECT_TRUE(result.read_report.findings.empty());
  EXPECT_THAT(hlm_test::directory_entries(out / "preview"),
              ElementsAre("index.html", "setup_1_MCS_MAIN.svg", "tool_1_EM_10.svg",
                          "tool_2_DRILL_8.svg", "tool_3_PROFILE_10.svg", "tool_4_OD_55.svg"));
  ASSERT_EQ(result.written.size(), 6u);
  EXPECT_EQ(result.written.back(), out / "preview/index.html");
  const std::string index = hlm_test::read_file(out / "preview/index.html");
  for (const char* picture : {"setup_1_MCS_MAIN.svg", "tool_1_EM_10.svg", "tool_4_OD_55.svg"})
    EXPECT_THAT(index, HasSubstr(std::string("<img src=\"") + picture + "\""));
  EXPECT_THAT(index, testing::Not(HasSubstr("<script")));

  // Stock, fixture and design in their colours, the motion over them.
  const auto picture =
      preview_test::render(out / "preview/setup_1_MCS_MAIN.svg", out / "setup.png");
  ASSERT_TRUE(picture);
  for (const char* c : {hlm::preview::kStockColour, hlm::preview::kFixtureColour,
                        hlm::preview::kDesignColour, hlm::preview::kFeedColour})
    EXPECT_GT(pixels_of(*picture, colour(c), 0.08).count, 100) << c;
}

// The rows the feed colour covers in the top view of a setup picture: its
// left panel, above the legend (at 1:1, 460 pixels down).
int feed_rows_in_top_view(const preview_test::Picture& picture) {
  const auto feed = colour(hlm::preview::kFeedColour);
  int low = picture.height, high = -1;
  for (int y = 0; y < std::min(picture.height, 460); ++y)
    for (int x = 0; x < picture.width / 2; ++x) {
      const auto k = preview_test::coverage(picture.at(x, y), feed);
      if (k && *k >= 0.5 && *k <= 1.05) {
        low = std::min(low, y);
        high = std::max(high, y);
      }
    }
  return high < low ? 0 : high - low + 1;
}

// An arc is drawn along its curve, not as its chord: a half circle of
// radius 40 from (10, 10) to (90, 10) about (50, 10) dips to y = -30 in the
// top view, where a straight feed between the same ends stays one line.
// The rapid before it is dashed.
TEST(ExportPreview, ArcsAreDrawnAsArcsAndRapidsDashed) {
  int rows[2] = {};
  for (const bool arc : {false, true}) {
    TempDir part_dir, out;
    check_test::SmallPart part;
    part.replace("part.cls", "GOTO/10.0000,10.0000,35.0000", "GOTO/10.0000,10.0000,40.0000");
    part.replace("part.cls", "GOTO/90.0000,10.0000,25.0000",
                 std::string(arc ? "CIRCLE/50.0000,10.0000,40.0000,0.0000000,0.0000000,"
                                   "1.0000000,40.0000\n"
                                 : "") +
                     "GOTO/90.0000,10.0000,40.0000");
    const auto result = hlm::preview::write_preview(part.write(part_dir.path()), out.path());
    ASSERT_TRUE(result.failures.empty());
    const std::string svg = hlm_test::read_file(out / "setup_1_MCS_MAIN.svg");
    EXPECT_THAT(svg, HasSubstr("stroke-dasharray")) << "the rapid is dashed";
    const auto picture = preview_test::render(out / "setup_1_MCS_MAIN.svg", out / "setup.png");
    ASSERT_TRUE(picture);
    rows[arc] = feed_rows_in_top_view(*picture);
  }
  EXPECT_LT(rows[0], 12) << "a straight feed is one line (and the start's dot)";
  EXPECT_GT(rows[1], 80) << "the arc's 40 mm sag is drawn";
}

TEST(ExportPreview, ReportsWhatItCouldNotRead) {
  TempDir part_dir, out;
  check_test::SmallPart part;
  part.remove("part.tls");
  const auto result = hlm::preview::write_preview(part.write(part_dir.path()), out.path());
  EXPECT_TRUE(result.failures.empty());
  ASSERT_EQ(result.read_report.findings.size(), 1u);
  EXPECT_THAT(hlm_test::read_file(out / "index.html"),
              HasSubstr("1 problems were met reading the export"));
  EXPECT_THAT(hlm_test::read_file(out / "index.html"), HasSubstr("No tool library could be read."));
}

TEST(ExportPreview, AnOutputFolderThatCannotBeMadeIsAFailure) {
  TempDir part_dir;
  const std::string usr = check_test::SmallPart().write(part_dir.path());
  hlm_test::write_file(part_dir / "taken", "a file, not a folder");
  const auto result = hlm::preview::write_preview(usr, part_dir / "taken/preview");
  EXPECT_TRUE(result.written.empty());
  ASSERT_EQ(result.failures.size(), 1u);
  EXPECT_THAT(result.failures.front(), HasSubstr(part_dir / "taken/preview"));
}

TEST(ExportPreview, FileNamesKeepOnlySafeCharacters) {
  EXPECT_EQ(hlm::preview::file_name_part("EM 12/../x"), "EM_12____x");
  EXPECT_EQ(hlm::preview::file_name_part(""), "_");
}

}  // namespace
