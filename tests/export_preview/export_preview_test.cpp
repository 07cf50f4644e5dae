// The preview of a whole export: one picture per tool, one per machine
// coordinate system, and an index.html showing them; the setup picture,
// rendered, shows stock, fixture, design and motion each in its colour.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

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
