// The plug-in as the stand-in host's executable runs it: hlmhost loads
// libhlmverify.so, plays a script against the main dialog, launches the
// verifier for real and saves the part document; and the shipped examples
// from start to end.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "hlmhost_process.h"
#include "verify/verify_test_util.h"

using namespace hlm;

namespace {

using namespace hlm_verify_test;
using hlm_test::lines_of;
using hlm_test::Outcome;
using json = nlohmann::json;
using Lines = std::vector<std::string>;

// HLM_SOURCE_ROOT and HLM_BINARY_ROOT are macros given by the build. The tests take the example
// products, vendor files and example scripts from the source tree, and hand the build tree to the
// examples as HLM_BUILD_DIR.
const std::string kSource = HLM_SOURCE_ROOT;
const std::string kBuild = HLM_BINARY_ROOT;

// A one-operation milling part with a solid given by one triangle.
json small_part() {
  // The navigator selection names OP1, whose program PROGRAM_1 is the group the saved template
  // attribute is named after. OP1 uses the MCS_MILL geometry group, which refers to the coordinate
  // system MCS_TOP.
  return json::parse(R"({
    "part": {"name": "/parts/bracket.prt", "units": "metric"},
    "coordinate_systems": [
      {"name": "MCS_TOP", "origin": [0, 0, 0], "x_axis": [1, 0, 0], "y_axis": [0, 1, 0]}],
    "solids": [{"name": "BLOCK", "triangles": [{"vertices": [[0, 0, 0], [10, 0, 0], [0, 10, 0]]}]}],
    "cam": {
      "tools": [{"name": "EM_10", "kind": 1, "diameter": 10, "lower_radius": 0, "length": 75,
                 "flute_length": 30, "teeth": 4, "tool_number": 1}],
      "geometry": [{"group": "MCS_MILL", "csys": "MCS_TOP"}],
      "programs": [{"program": "PROGRAM_1", "members": [
        {"operation": "OP1", "tool": "EM_10", "geometry": "MCS_MILL", "motion": [[0, 0, 10], [5, 0, 0]]}]}],
      "navigator_selection": ["OP1"]}})");
}

// Each test gets its own temporary folder. Environment variables point the plug-in at the example
// products, a library inside that folder, the shipped vendor files and a launcher log there;
// UGALLIANCE_DIR is unset.
class HlmhostRunTest : public ::testing::Test {
 protected:
  // These initializers read dir_, so dir_ must stay declared before the ScopedEnv members, because
  // members are built in declaration order and not in the order written here.
  HlmhostRunTest()
      : products_("HALMOR_PRODUCTS", kSource + "/examples/products"),
        library_("HALMOR_LIBRARY", dir_ / "library"),
        vendor_("UGII_VENDOR_DIR", kSource + "/vendor"),
        alliance_("UGALLIANCE_DIR", std::nullopt),
        log_("TORVANE_LOG", dir_ / "torvane.log") {}

  // Each call overwrites script.json and runs hlmhost's run command on the document. Saving the
  // part rewrites the document in place, which is what lets a second call find the settings of the
  // first.
  Outcome hlmhost(const std::string& document, const json& script) {
    write_file(dir_ / "script.json", script.dump(2));
    return hlm_test::Process().run({"run", document, "--script", dir_ / "script.json"});
  }

  // The words the stand-in launcher recorded, once it has written them.
  Lines launched() {
    // The launcher may write its log after hlmhost has returned, so the read waits until the file
    // exists. Removing it afterwards makes the next call wait for a fresh log instead of rereading
    // this one.
    const std::string log = dir_ / "torvane.log";
    EXPECT_TRUE(eventually([&] { return fs::exists(log); })) << "the verifier was not started";
    Lines words = lines_of(read_file(log));
    fs::remove(log);
    return words;
  }

  TempDir dir_;
  ScopedEnv products_, library_, vendor_, alliance_, log_;
};

// Each name carries shell syntax: a semicolon with command substitution, backquotes, an ampersand,
// double quotes, $HOME and a pipe. Each must reach the launcher verbatim as one word, and no
// command in them may run, which the absence of a file named planted shows.
TEST_F(HlmhostRunTest, HostileNamesAreLaunchedAsSingleWordsAndSurviveAReopenOfThePart) {
  const std::string document = dir_ / "bracket.json";
  write_file(document, small_part().dump(2));
  const std::string output_dir = dir_ / "out dir; $(touch planted)";
  fs::create_directories(output_dir);
  const std::string base = "it's `touch planted` & co";
  const std::string user_template = "/jobs/\"mill\" $HOME|x.usr";
  json first = {{"actions",
                 {{{"open_menu", "hlmverify.dlg"},
                   {"close", "ok"},
                   {"actions",
                    {{{"set", "OUTPUT_DIR"}, {"string", output_dir}},
                     {{"set", "FILE_NAME"}, {"string", base}},
                     {{"set", "USR_FILE"}, {"string", user_template}}}}}}}};
  Outcome run = hlmhost(document, first);
  ASSERT_EQ(run.status, 0) << run.err;
  // The launch words are the template exactly as typed, then fitall, then the user file written in
  // the output folder as <output_dir>/<base>.usr. With these names that path holds spaces and a
  // semicolon yet stays one line.
  const Lines expected = {"usr=" + user_template, "fitall",
                          "addusr=" + output_dir + "/" + base + ".usr"};
  EXPECT_EQ(launched(), expected);
  EXPECT_TRUE(fs::exists(output_dir + "/" + base + ".tls"));
  // planted is looked for both in the test folder and in the current directory, since a shell
  // running the text could have started in either.
  EXPECT_FALSE(fs::exists(dir_ / "planted"));
  EXPECT_FALSE(fs::exists("planted"));

  // The saved document keeps the three settings as part attributes; the template's attribute name
  // embeds the active group, PROGRAM_1.
  json saved = json::parse(read_file(document));
  EXPECT_EQ(saved["part"]["attributes"]["HLMOutputDir"], output_dir);
  EXPECT_EQ(saved["part"]["attributes"]["HLMBaseFileName"], base);
  EXPECT_EQ(saved["part"]["attributes"]["HLMPROGRAM_1UsrTemplate"], user_template);

  // Opening the saved part again and pressing OK repeats the same run.
  json again = {{"actions", {{{"open_menu", "hlmverify.dlg"}, {"close", "ok"}}}}};
  run = hlmhost(document, again);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(launched(), expected);
}

TEST_F(HlmhostRunTest, OutputNamesThatAreFifosOrOtherUsersLinksAreRefusedAndNothingWaits) {
  // A FIFO at the user file's name once held the run for ever; links that
  // another user planted in a shared folder (as /tmp/torvane) had their
  // targets overwritten. Both are refused with a message naming them, and
  // the verifier is not started on an earlier user file.
  const std::string document = dir_ / "bracket.json";
  write_file(document, small_part().dump(2));
  const std::string victim = dir_ / "victim.txt";
  // Each case names itself for SCOPED_TRACE and plants something in the output folder before the
  // run. It lists the lines that must each appear in standard error; their order is not checked.
  struct Case {
    const char* what;
    std::function<void(const std::string& folder)> plant;
    Lines shown;  // lines of standard error
  };
  std::vector<Case> cases = {
      {"a FIFO at the user file's name",
       [](const std::string& folder) {
         ASSERT_EQ(mkfifo((folder + "/bracket.usr").c_str(), 0644), 0);
       },
       {"[message] Error!!!: Can't open " + (dir_ / "shared") +
        "/bracket.usr: it is a FIFO, not a regular file"}},
  };
  // Giving a link to uid 4242 with lchown needs root, so the link case is added only when the test
  // runs as root; otherwise only the FIFO case runs.
  if (geteuid() == 0) {
    cases.push_back(
        {"another user's links in a shared folder",
         [&](const std::string& folder) {
           for (const char* name : {"bracket.usr", "bracket.tls"}) {
             const std::string link = folder + "/" + name;
             fs::create_symlink(victim, link);
             ASSERT_EQ(lchown(link.c_str(), 4242, 4242), 0);
           }
         },
         {"[message] Error!!!: Can't open " + (dir_ / "shared") +
              "/bracket.tls: the symbolic link " + (dir_ / "shared") +
              "/bracket.tls belongs to another user in a shared folder and is not followed",
          "[message] Error!!!: Can't open " + (dir_ / "shared") +
              "/bracket.usr: the symbolic link " + (dir_ / "shared") +
              "/bracket.usr belongs to another user in a shared folder and is not followed"}});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The folder is rebuilt for every case with mode 01777, world-writable with the sticky bit
    // like /tmp, and the victim file is rewritten. This keeps one case's planted entries and any
    // change to the victim from carrying into the next case.
    const std::string folder = dir_ / "shared";
    fs::remove_all(folder);
    fs::create_directories(folder);
    ASSERT_EQ(chmod(folder.c_str(), 01777), 0);
    write_file(victim, "someone's file\n");
    c.plant(folder);
    json script = {{"actions",
                    {{{"open_menu", "hlmverify.dlg"},
                      {"close", "ok"},
                      {"actions",
                       {{{"set", "OUTPUT_DIR"}, {"string", folder}},
                        {{"set", "FILE_NAME"}, {"string", "bracket"}}}}}}}};
    const Outcome run = hlmhost(document, script);
    for (const std::string& line : c.shown) {
      // Searching for the line with its newline requires it to end a line of standard error, not
      // just occur inside a longer one.
      EXPECT_NE(run.err.find(line + "\n"), std::string::npos) << line << "\n" << run.err;
    }
    EXPECT_NE(run.err.find("TORVANE was not started: the user file of this run was not written."),
              std::string::npos)
        << run.err;
    // An unchanged victim shows that nothing was written through the links, and a missing launcher
    // log shows the verifier was not started.
    EXPECT_EQ(read_file(victim), "someone's file\n");
    EXPECT_FALSE(fs::exists(dir_ / "torvane.log"));
  }
}

TEST_F(HlmhostRunTest, WithoutHalmorProductsTheRunShowsTheMessageAndSavesNoSettings) {
  // Only HALMOR_PRODUCTS is removed here; the fixture's other variables stay set.
  ScopedEnv no_products("HALMOR_PRODUCTS", std::nullopt);
  const std::string document = dir_ / "bracket.json";
  write_file(document, small_part().dump(2));
  fs::create_directories(dir_ / "out");
  json script = {{"actions",
                  {{{"open_menu", "hlmverify.dlg"},
                    {"close", "ok"},
                    {"actions", {{{"set", "OUTPUT_DIR"}, {"string", dir_ / "out"}}}}}}}};
  Outcome run = hlmhost(document, script);
  // The plug-in showed an error: hlmhost says so in its exit status, and
  // saves the part as the host does.
  ASSERT_EQ(run.status, 3) << run.err;
  EXPECT_NE(run.err.find("Could not find HALMOR_PRODUCTS directory."), std::string::npos)
      << run.err;
  // The user file is written before the missing products folder stops the run, so it exists in the
  // output folder under the base name bracket.
  EXPECT_TRUE(fs::exists(dir_ / "out/bracket.usr"));
  // HLMBaseFileName is saved while HLMFileType is absent, so the saved part holds some settings of
  // this run but not all of them.
  json attributes = json::parse(read_file(document))["part"]["attributes"];
  EXPECT_EQ(attributes["HLMBaseFileName"], "bracket");
  EXPECT_FALSE(attributes.contains("HLMFileType")) << attributes.dump();
  EXPECT_FALSE(fs::exists(dir_ / "torvane.log"));
}

TEST_F(HlmhostRunTest, TheExamplesExportEverythingAndLaunchTheVerifier) {
  struct Example {
    std::string name, base;
    Lines files;
    Lines words;
  };
  // The example scripts must print this launcher path as a line of its own on standard output.
  const std::string launcher = kSource + "/examples/products/commands/torvane";
  const std::string library = kSource + "/examples/library";
  // Milling writes .dsn, .stk and .fxt models with .cls toolpaths, while turning writes
  // _dsn.stl-style models with .ptp toolpaths. Only the milling launch ends with batchp.
  const std::vector<Example> examples = {
      {"milling",
       "bracket",
       {"bracket.tls", "bracket.usr", "bracket.dsn", "bracket.stk", "bracket.fxt",
        "bracket_ROUGHING_0.cls", "bracket_DRILLING_0.cls", "bracket_SIDE_FINISH_0.cls"},
       {"usr=" + library + "/ug_initm.usr", "fitall", "addusr=output/bracket.usr", "batchp"}},
      {"turning",
       "shaft",
       {"shaft.tls", "shaft.usr", "shaft_dsn.stl", "shaft_stk.stl", "shaft_fxt.stl",
        "shaft_OD_TURNING_0.ptp", "shaft_GROOVING_0.ptp", "shaft_THREADING_0.ptp"},
       {"usr=" + library + "/ug_initm.usr", "fitall", "addusr=output/shaft.usr"}},
  };
  // HLM_BUILD_DIR and HLM_EXAMPLE_OUT point the scripts at the build tree and at the test folder.
  // TORVANE_LOG is unset, so the launched words are read from torvane-arguments.txt in each
  // example's output folder.
  ScopedEnv build("HLM_BUILD_DIR", kBuild);
  ScopedEnv out("HLM_EXAMPLE_OUT", dir_ / "examples");
  ScopedEnv no_log("TORVANE_LOG", std::nullopt);
  for (const Example& e : examples) {
    SCOPED_TRACE(e.name);
    Outcome run = hlm_test::Process(kSource + "/examples/" + e.name + "/run.sh").run({});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const std::string output = dir_ / ("examples/" + e.name + "/output");
    for (const std::string& file : e.files) {
      // std::filesystem::file_size throws when the file is missing, which fails the test just as
      // an empty file does.
      EXPECT_GT(fs::file_size(output + "/" + file), 0u) << file;
    }
    EXPECT_EQ(lines_of(read_file(output + "/torvane-arguments.txt")), e.words);
    EXPECT_NE(run.out.find(launcher + "\n"), std::string::npos) << run.out;
  }
}

}  // namespace
