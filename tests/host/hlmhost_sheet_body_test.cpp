// Sheet bodies through hlmhost with the real plug-in: the selection offers
// them, they are faceted as open meshes, the run's log keeps the sheet from
// a solid, and hlmhost check takes an open design as a surface model (a
// warning) but an open stock or fixture as an error. The default stock box,
// which the plug-in asks around solids only, leaves sheets out.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <BRepBuilderAPI_MakeFace.hxx>
#include <gp_Pln.hxx>

#include <filesystem>
#include <string>
#include <vector>

#include "hlmhost_process.h"
#include "solid_files.h"

#ifdef HLM_PLUGIN

namespace hlm_host_test {
namespace {

using hlm_test::Outcome;
using hlm_test::read_file;
using hlm_test::TempDir;
using hlm_test::write_file;
using testing::HasSubstr;
using testing::Not;

// SKIN, a square face of 10 on the bottom of BOX (10 x 20 x 30); an end mill
// whose record the check finds clean.
const char* const kDocument = R"({
  "part": {"name": "/parts/skin.prt", "units": "metric"},
  "coordinate_systems": [{"name": "MCS", "origin": [0, 0, 0], "x_axis": [1, 0, 0], "y_axis": [0, 1, 0]}],
  "solids": [{"name": "SKIN", "step": "skin.step"}, {"name": "BOX", "step": "box.step"}],
  "cam": {
    "tools": [{"name": "EM_10", "params": [1, 10, 0, 50, 0, 20, 2, -939, -939, -939, -939, 1, -939, -939, -939, -939, -939, -939, -939]}],
    "geometry": [{"group": "MCS_MILL", "csys": "MCS"}]
  }
}
)";

TEST(HlmhostSheetBody, IsExportedOpenAndCheckedByItsRole) {
  TempDir work;
  write_step(work / "skin.step", BRepBuilderAPI_MakeFace(gp_Pln(), 0, 10, 0, 10).Shape());
  write_box_file("step", work / "box.step");
  hlm_test::Process process;
  const std::string root = HLM_SOURCE_ROOT;
  hlm_test::use_source_kit(process, work / "torvane.log");
  process.run_in(work.path());
  struct Case {
    std::vector<std::string> models;
    std::string sheet_kind;  // the model file SKIN went into
    int check_status;
    std::string finding;  // in the check's report
  };
  const Case kCases[] = {
      {{"--design", "SKIN", "--stock", "BOX"},
       "design model",
       3,
       "warning: the design model is open (a surface model): 4 edges belong to one triangle only"},
      {{"--design", "BOX", "--stock", "SKIN"},
       "stock model",
       4,
       "error: the stock model is not closed"},
      {{"--design", "BOX", "--stock", "BOX", "--fixture", "SKIN"},
       "fixture model",
       4,
       "error: the fixture model is not closed"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.finding);
    write_file(work / "part.json", kDocument);
    std::filesystem::remove_all(work / "out");
    std::filesystem::create_directory(work / "out");
    std::vector<std::string> args = {"run", "part.json", "--plugin",     HLM_PLUGIN, "--output-dir",
                                     "out", "--json",    "summary.json", "--check",  "--no-save"};
    args.insert(args.end(), c.models.begin(), c.models.end());
    const Outcome run = process.run(args);
    EXPECT_EQ(run.status, c.check_status) << run.err;
    EXPECT_THAT(run.out, HasSubstr(c.finding));
    EXPECT_THAT(run.err, HasSubstr("[log] Solid SKIN is a sheet body: faceted as an open surface"));
    EXPECT_THAT(run.err, Not(HasSubstr("not a solid")));
    const auto summary = nlohmann::json::parse(read_file(work / "summary.json"));
    EXPECT_EQ(summary["outcome"], "succeeded");
    // The square's two triangles, written as they are.
    bool found = false;
    for (const auto& file : summary["files"]) {
      if (file["kind"] != c.sheet_kind) continue;
      found = true;
      EXPECT_EQ(file["triangles"], 2);
    }
    EXPECT_TRUE(found) << summary["files"].dump(1);
  }
}

TEST(HlmhostSheetBody, IsLeftOutOfTheDefaultStockBox) {
  TempDir work;
  // A sheet reaching far beyond the box, which alone is a solid.
  write_step(work / "skin.step", BRepBuilderAPI_MakeFace(gp_Pln(), 0, 500, 0, 10).Shape());
  write_box_file("step", work / "box.step");
  write_file(work / "part.json", kDocument);
  std::filesystem::create_directory(work / "out");
  hlm_test::Process process;
  hlm_test::use_source_kit(process, work / "torvane.log");
  process.run_in(work.path());
  // No stock model: the user file gets the box of the part's solids.
  const Outcome run = process.run({"run", "part.json", "--plugin", HLM_PLUGIN, "--output-dir",
                                   "out", "--design", "BOX", "--no-save"});
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string user_file = read_file(work / "out/skin.usr");
  EXPECT_THAT(user_file, HasSubstr("BEGIN_BLOCK (10.000000 20.000000 30.000000)"));
  EXPECT_THAT(user_file, Not(HasSubstr("500.000000")));
}

}  // namespace
}  // namespace hlm_host_test

#endif  // HLM_PLUGIN
