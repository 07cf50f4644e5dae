// The examples' exports checked: the milling and the turning example give
// only the warning docs/check.md documents for them (their fixture grips the
// design, so it overlaps the design's box), and their previews render with
// rsvg-convert.
// HLM_EXAMPLE_OUT names the folder the examples ran in (ctest's fixture).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "export_check/export_check.h"
#include "export_preview/rendered_picture.h"
#include "export_preview/setup_picture.h"
#include "test_util.h"

namespace {

using hlm::check::Group;
using hlm::check::Severity;
using testing::HasSubstr;

TEST(ExampleCheck, TheExamplesGiveOnlyTheDocumentedWarning) {
  const char* out = std::getenv("HLM_EXAMPLE_OUT");
  ASSERT_NE(out, nullptr) << "HLM_EXAMPLE_OUT is not set: run this test through ctest";
  const hlm_test::TempDir tmp;
  for (const auto& [example, base] : {std::pair{"milling", "bracket"}, {"turning", "shaft"}}) {
    SCOPED_TRACE(example);
    // The user file names its files relative to the folder the export ran in.
    hlm_test::ScopedCwd cwd(std::string(out) + "/" + example);
    const auto report = hlm::check::check_export(std::string("output/") + base + ".usr");
    ASSERT_EQ(report.findings.size(), 1u) << [&] {
      std::ostringstream text;
      hlm::check::write_text_report(report, text);
      return text.str();
    }();
    const auto& f = report.findings.front();
    EXPECT_EQ(f.group, Group::kModels);
    EXPECT_EQ(f.severity, Severity::kWarning);
    EXPECT_THAT(f.text, HasSubstr("the fixture"));
    EXPECT_THAT(f.text, HasSubstr("overlaps the design's box"));
    // Every file named was found where the export ran.
    for (const auto& file : report.files)
      EXPECT_NE(file.resolution, hlm::check::Resolution::kNotFound) << file.name;
    // The example runner drew the export; every picture renders, and each
    // setup view shows the design, the stock and the motion over them.
    const std::string index = hlm_test::read_file("preview/index.html");
    EXPECT_THAT(index, HasSubstr("<h2>Tools</h2>"));
    EXPECT_THAT(index, HasSubstr("setup_1_"));
    int setups = 0;
    for (const auto& entry : std::filesystem::directory_iterator("preview")) {
      const std::string name = entry.path().filename().string();
      if (entry.path().extension() != ".svg") continue;
      SCOPED_TRACE(name);
      const auto picture = preview_test::render(entry.path().string(), tmp / (name + ".png"));
      ASSERT_TRUE(picture);
      EXPECT_GT(preview_test::inked_pixels(*picture), 100);
      if (!name.starts_with("setup_")) continue;
      ++setups;
      for (const char* c :
           {hlm::preview::kStockColour, hlm::preview::kDesignColour, hlm::preview::kFeedColour}) {
        EXPECT_GT(preview_test::pixels_of(*picture, preview_test::colour(c), 0.08).count, 100) << c;
      }
    }
    EXPECT_GE(setups, 1);
  }
}

}  // namespace
