// The examples' exports checked: the milling and the turning example give
// only the warning docs/check.md documents for them (their fixture grips the
// design, so it overlaps the design's box), and their previews render.
// HLM_EXAMPLE_OUT names the folder the examples ran in (ctest's fixture).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "export_check/export_check.h"
#include "test_util.h"

namespace {

using hlm::check::Group;
using hlm::check::Severity;
using testing::HasSubstr;

TEST(ExampleCheck, TheExamplesGiveOnlyTheDocumentedWarning) {
  const char* out = std::getenv("HLM_EXAMPLE_OUT");
  ASSERT_NE(out, nullptr) << "HLM_EXAMPLE_OUT is not set: run this test through ctest";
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
    // The example runner drew the export.
    const std::string index = hlm_test::read_file("preview/index.html");
    EXPECT_THAT(index, HasSubstr("<h2>Tools</h2>"));
    EXPECT_THAT(index, HasSubstr("setup_1_"));
  }
}

}  // namespace
