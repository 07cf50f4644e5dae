// hlmhost's command line keeping its word, with the real plug-in: a run
// refused before it starts still writes its summary and names the flag that
// was probably meant; --set is repeatable; the short flags; each command's
// help lists its own exit statuses; errors of the flags name the flag;
// --check beside --json - leaves standard output one JSON object; --quiet
// prints errors only, and a solid meshed in part only is one.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Pln.hxx>

#include <filesystem>
#include <string>
#include <vector>

#include "hlmhost_process.h"
#include "host/block_part_document.h"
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
using Json = nlohmann::json;

// The block part with an end mill whose export the check finds clean.
constexpr int kCleanToolKind = 1;

class HlmhostCommandLineTest : public testing::Test {
 protected:
  void SetUp() override {
    hlm_test::use_source_kit(process, records / "torvane.log");
    process.run_in(work.path());
    std::filesystem::create_directory(work / "out");
    write_file(work / "part.json", part_document(kCleanToolKind));
  }

  // `hlmhost run part.json --plugin REAL ARGS...` in the work folder.
  Outcome run(std::vector<std::string> args) const {
    args.insert(args.begin(), {"run", "part.json", "--plugin", HLM_PLUGIN});
    return process.run(args);
  }

  TempDir work;
  TempDir records;
  hlm_test::Process process;
};

TEST_F(HlmhostCommandLineTest, ARefusedRunWritesItsSummaryAndNamesTheFlagMeant) {
  struct Case {
    std::vector<std::string> args;  // after --json summary.json
    std::string problem;
  };
  const Case kCases[] = {
      {{"--outptu-dir", "out"}, "unknown flag --outptu-dir (did you mean --output-dir?)"},
      {{"--desing=BLOCK"}, "unknown flag --desing=BLOCK (did you mean --design?)"},
      {{"--quite"}, "unknown flag --quite (did you mean --quiet?)"},
      {{"--frobnicate"}, "unknown flag --frobnicate"},
      {{"--script", "run.json", "--design", "BLOCK"}, "--script excludes --design"},
      {{"--model-format", "stl", "--model-format", "polygon"},
       "--model-format: At Most 1 required but received 2"},
      {{"--machine-type", "FOO"},
       "--machine-type FOO: the part has no post-processor named FOO (its post-processors: "
       "MILL_3_AXIS, MILL_5_AXIS)"},
      {{"--set", "hlmverify:TP_MODE=9"}, "--set hlmverify:TP_MODE=9: TP_MODE has no option 9"},
  };
  const std::string part = read_file(work / "part.json");
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.problem);
    std::filesystem::remove(work / "summary.json");
    std::vector<std::string> args = {"--json", "summary.json"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Outcome refused = run(args);
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err, "hlmhost: " + c.problem + "\n");
    const Json summary = Json::parse(read_file(work / "summary.json"));
    EXPECT_EQ(summary["outcome"], "bad input");
    EXPECT_EQ(summary["exit_status"], 2);
    EXPECT_EQ(summary["problem"], c.problem);
    EXPECT_EQ(summary["document"], "part.json");
    EXPECT_EQ(summary["saved_to"], nullptr);
    EXPECT_EQ(summary["files"], Json::array());
    EXPECT_EQ(read_file(work / "part.json"), part);
  }
  // A flag after --json is not taken for its file.
  const Outcome no_target = run({"--json", "--quiet"});
  EXPECT_EQ(no_target.status, 2);
  EXPECT_THAT(no_target.err, HasSubstr("--json"));
  EXPECT_FALSE(std::filesystem::exists(work / "--quiet"));
  // With --json=-, standard output holds the summary.
  const Outcome to_stdout = run({"--json=-", "--outptu-dir", "out"});
  EXPECT_EQ(to_stdout.status, 2);
  EXPECT_EQ(Json::parse(to_stdout.out)["outcome"], "bad input");
}

TEST_F(HlmhostCommandLineTest, SetIsRepeatableAndTheShortFlagsWork) {
  const Outcome run = this->run({"--output-dir", "out", "--set", "hlmprocess:RADIO_PROCESS=1",
                                 "--set", "hlmprocess:RADIO_CUT_MODE=1", "-q"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const Json part = Json::parse(read_file(work / "part.json"));
  EXPECT_EQ(part["part"]["attributes"]["HLMProcessMode"], "1");
  EXPECT_EQ(part["part"]["attributes"]["HLMProcessCutMode"], "1");
  const Outcome version = process.run({"-V"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, process.run({"--version"}).out);
  EXPECT_THAT(version.out, testing::StartsWith("hlmhost "));
}

TEST_F(HlmhostCommandLineTest, EachCommandsHelpListsItsExitStatuses) {
  const Outcome run_help = process.run({"run", "--help"});
  EXPECT_EQ(run_help.status, 0);
  // --script excludes the common run's flags: said once, not on each.
  EXPECT_THAT(run_help.out, Not(HasSubstr("Excludes")));
  EXPECT_THAT(run_help.out, HasSubstr("Common run (instead of --script, which excludes these"));
  EXPECT_THAT(run_help.out, HasSubstr("-q,--quiet"));
  EXPECT_THAT(run_help.out, HasSubstr("may be given again"));
  EXPECT_THAT(run_help.out, HasSubstr("a solid was meshed in part only"));
  const Outcome check_help = process.run({"check", "--help"});
  EXPECT_EQ(check_help.status, 0);
  for (const char* line : {"  0  clean", "  3  warnings, no errors", "  4  one error or more",
                           "  2  the user file cannot be read"}) {
    EXPECT_THAT(check_help.out, HasSubstr(line));
  }
  EXPECT_THAT(check_help.out, Not(HasSubstr("the plug-in showed")));
  const Outcome preview_help = process.run({"preview", "--help"});
  EXPECT_EQ(preview_help.status, 0);
  for (const char* line : {"  0  every picture", "  1  a picture or the index could not be",
                           "  2  the user file cannot be read"}) {
    EXPECT_THAT(preview_help.out, HasSubstr(line));
  }
}

TEST_F(HlmhostCommandLineTest, AFailureOfTheFlagsNamesTheFlag) {
  // The machine type needs G-code toolpaths: the dialog refuses it alone.
  const Outcome run = this->run({"--machine-type", "MILL_5_AXIS", "--json", "summary.json"});
  EXPECT_EQ(run.status, 1);
  EXPECT_THAT(run.err, HasSubstr("[script] --machine-type MILL_5_AXIS: OPTION_MACHINE_TYPE is not "
                                 "sensitive\n"));
  EXPECT_THAT(run.err, Not(HasSubstr("/actions/")));
  EXPECT_THAT(run.err, Not(HasSubstr("hlmhost flags")));
  const Json summary = Json::parse(read_file(work / "summary.json"));
  EXPECT_EQ(summary["action_failures"],
            Json::array({"--machine-type MILL_5_AXIS: OPTION_MACHINE_TYPE is not sensitive"}));
}

TEST_F(HlmhostCommandLineTest, CheckAfterTheRunKeepsStandardOutputOneJsonObject) {
  const std::vector<std::string> export_flags = {"--output-dir", "out",     "--design",
                                                 "BLOCK",        "--stock", "BLOCK"};
  std::vector<std::string> args = export_flags;
  args.insert(args.end(), {"--check", "--json", "-"});
  const Outcome run = this->run(args);
  EXPECT_EQ(run.status, 0) << run.err;
  // Parsing fails on anything after the object.
  const Json summary = Json::parse(run.out);
  EXPECT_EQ(summary["outcome"], "succeeded");
  EXPECT_THAT(run.err, HasSubstr("Checked out/block.usr\n"));
  EXPECT_THAT(run.err, HasSubstr("Clean: no errors, no warnings\n"));
  // Quiet: a clean check prints nothing.
  args = export_flags;
  args.insert(args.end(), {"--check", "--quiet"});
  const Outcome quiet = this->run(args);
  EXPECT_EQ(quiet.status, 0);
  EXPECT_EQ(quiet.out, "");
  EXPECT_EQ(quiet.err, "");
  // Quiet with errors: the errors only, one line each.
  write_file(work / "part.json", part_document(2));
  const Outcome errors = this->run(args);
  EXPECT_EQ(errors.status, 4);
  EXPECT_EQ(errors.out, "");
  EXPECT_THAT(errors.err, testing::MatchesRegex("(hlmhost: check: [^\n]*: error: [^\n]*\n)+"));
  EXPECT_THAT(errors.err, HasSubstr("out/block.tls:"));
}

TEST_F(HlmhostCommandLineTest, ASolidMeshedInPartOnlyIsAnErrorOfTheRunEvenQuiet) {
  // A box beside a face whose boundary is open: the mesher leaves it out.
  BRepBuilderAPI_MakePolygon open_wire(gp_Pnt(0, 0, -5), gp_Pnt(4, 0, -5), gp_Pnt(4, 4, -5));
  BRep_Builder builder;
  TopoDS_Compound both;
  builder.MakeCompound(both);
  builder.Add(both, BRepPrimAPI_MakeBox(10, 10, 10).Shape());
  builder.Add(
      both,
      BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(0, 0, -5), gp_Dir(0, 0, 1)), open_wire.Wire()).Shape());
  write_brep(work / "half.brep", both);
  std::string document = part_document(kCleanToolKind);
  const std::size_t solids = document.find(R"("solids": [)");
  document.insert(solids + 11, R"({"name": "HALF", "brep": "half.brep"}, )");
  write_file(work / "part.json", document);
  const Outcome run =
      this->run({"--output-dir", "out", "--design", "HALF", "--quiet", "--json", "summary.json"});
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.err,
            "[message] Faceting error: Solid HALF: 1 of 7 faces could not be meshed and are left "
            "out of its facets\n"
            "hlmhost: 1 solid was meshed in part only: the model has holes where faces were left "
            "out (see above)\n");
  const Json summary = Json::parse(read_file(work / "summary.json"));
  EXPECT_EQ(summary["outcome"], "plug-in error");
  EXPECT_EQ(summary["messages"][0]["error"], true);
  EXPECT_EQ(summary["saved_to"], "part.json");
}

}  // namespace
}  // namespace hlm_host_test

#endif  // HLM_PLUGIN
