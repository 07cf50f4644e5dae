// hlmhost with the real plug-in: what a run wrote, as its JSON summary says
// and as the files on disk show; the exit status for each thing that can go
// wrong in an export; the dialog option flags reaching the files; a failed
// user action leaving the earlier outputs alone.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "hlmhost_process.h"
#include "host/block_part_document.h"

#ifdef HLM_PLUGIN

namespace hlm_host_test {
namespace {

using hlm_test::EnvironmentChanges;
using hlm_test::Outcome;
using hlm_test::read_file;
using hlm_test::read_lines;
using hlm_test::TempDir;
using hlm_test::write_file;
using testing::HasSubstr;
using Json = nlohmann::json;

class HlmhostExportTest : public testing::Test {
 protected:
  void SetUp() override {
    // The log path is set before anything runs, so every run of this process records the
    // verifier's arguments in the same file.
    hlm_test::use_source_kit(process, log());
    process.run_in(work.path());
    // Most flag sets pass --output-dir out without --create-output-dir, so the folder must already
    // exist.
    std::filesystem::create_directory(work / "out");
    write_file(work / "part.json", part_document());
  }

  // Outside the work folder, which the run's summary looks at.
  std::string log() const { return records / "torvane.log"; }

  // `hlmhost run part.json --plugin REAL ARGS...` in the work folder.
  Outcome run(std::vector<std::string> args) const {
    // The command, document and plug-in go first, so a caller's flags always follow them.
    args.insert(args.begin(), {"run", "part.json", "--plugin", HLM_PLUGIN});
    return process.run(args);
  }

  // The stand-in verifier records its arguments; it runs in the background.
  std::vector<std::string> verifier_arguments() const {
    // Tries at most 100 times, 50 ms apart (about five seconds), then reads whatever the log
    // holds.
    for (int i = 0; i < 100 && !std::filesystem::exists(log()); ++i) ::usleep(50000);
    return read_lines(log());
  }

  TempDir work;
  TempDir records;
  // Copied per case in TheExitStatusTellsWhatHappened, so one case's environment changes do not
  // reach the next.
  hlm_test::Process process;
};

// The names the tests expect come from this set: base p gives p.dsn, p.tls and p.usr, and program
// ROUGH gives p_ROUGH_0.cls.
const std::vector<std::string> kFullRun = {"--output-dir", "out",   "--base-name", "p",
                                           "--design",     "BLOCK", "--toolpaths", "ROUGH"};

// Triangles counted in the summary of model files of several megabytes,
// which are read in pieces: each format's count is the number of its records.
TEST_F(HlmhostExportTest, TheSummaryCountsTheTrianglesOfLargeModelFiles) {
  // A strip of triangles with coordinates of many digits: text files of
  // several megabytes.
  std::string triangles;
  constexpr int kTriangles = 15000;
  for (int i = 0; i < kTriangles; ++i) {
    // std::to_string prints six decimals, so i = 0 gives "1000.123456" and "2000.654321", and
    // every corner is long.
    const std::string x = std::to_string(1000.123456 + i), y = std::to_string(2000.654321 + i);
    // The comma goes before every triangle but the first, so the pieces join into one JSON array.
    triangles += std::string(i == 0 ? "" : ",") + "{\"vertices\": [[" + x + ", " + y + ", 0], [" +
                 x + ", " + y + ", 5], [" + y + ", " + x + ", 7.25]]}";
  }
  std::string document = part_document();
  const std::string block = document.substr(document.find("[\n    {\"vertices\""));
  // The span replaced begins at the document's first triangle list, and its length is measured
  // within that tail of the document.
  document.replace(document.find("[\n    {\"vertices\""), block.find("]}],") + 1,
                   "[" + triangles + "]");
  write_file(work / "part.json", document);
  // The three runs are STL text, polygon text and STL binary. A lines_per_triangle of 0 marks the
  // binary file, whose lines are not counted.
  for (const auto& [format, binary, name, lines_per_triangle] :
       {std::tuple{"stl", false, "p_dsn.stl", 7}, std::tuple{"polygon", false, "p.dsn", 7},
        std::tuple{"stl", true, "p_dsn.stl", 0}}) {
    SCOPED_TRACE(std::string(format) + (binary ? " binary" : " text"));
    std::vector<std::string> args = {"--output-dir", "out",         "--base-name",    "p",
                                     "--design",     "BLOCK",       "--model-format", format,
                                     "--json",       "summary.json"};
    if (binary) args.push_back("--binary");
    const Outcome run = this->run(args);
    ASSERT_EQ(run.status, 0) << run.err;
    const Json json = Json::parse(read_file(work / "summary.json"));
    // The summary gives absolute paths, so the expected path is built under work.
    const std::string path = work / ("out/" + std::string(name));
    bool found = false;
    for (const Json& file : json["files"]) {
      if (file["path"] != path) continue;
      found = true;
      EXPECT_EQ(file["triangles"], kTriangles);
    }
    EXPECT_TRUE(found) << json["files"].dump(1);
    if (lines_per_triangle > 0) {
      // 2 << 20 is 2 MiB; the line counts below only test reading in pieces if the file is at
      // least that large.
      ASSERT_GT(std::filesystem::file_size(path), std::uintmax_t{2} << 20);
      std::size_t facet_lines = 0;
      for (const std::string& line : read_lines(path)) {
        facet_lines += line.find("facet normal ") != std::string::npos ? 1 : 0;
      }
      // STL text has 2 lines besides its facets and polygon text has 4. With 7 lines per triangle,
      // 15000 triangles give 2 + 105000 lines in the STL.
      const std::size_t header_lines = std::string(format) == "stl" ? 2 : 4;
      EXPECT_EQ(read_lines(path).size(), header_lines + kTriangles * lines_per_triangle);
      if (std::string(format) == "stl") {
        // Only STL marks each triangle with a "facet normal" line, so only STL gets this second
        // count.
        EXPECT_EQ(facet_lines, std::size_t{kTriangles});
      }
    }
    // The binary run writes the same p_dsn.stl, so the text file is removed first and cannot pass
    // for the binary run's output.
    std::filesystem::remove(path);
  }
}

TEST_F(HlmhostExportTest, TheJsonSummaryMatchesTheFilesOnDisk) {
  std::vector<std::string> args = kFullRun;
  args.insert(args.end(), {"--json", "summary.json"});
  const Outcome run = this->run(args);
  ASSERT_EQ(run.status, 0) << run.err;
  const Json json = Json::parse(read_file(work / "summary.json"));
  EXPECT_EQ(json["exit_status"], 0);
  EXPECT_EQ(json["saved_to"], "part.json");
  // Keyed by kind, a repeated kind would overwrite an earlier one, so the size check below also
  // needs four distinct kinds.
  std::map<std::string, Json> by_kind;
  for (const Json& file : json["files"]) {
    const std::string path = file["path"];
    // Every listed path must be a regular file whose size on disk equals the summary's bytes.
    ASSERT_TRUE(std::filesystem::is_regular_file(path)) << path;
    EXPECT_EQ(file["bytes"], std::filesystem::file_size(path)) << path;
    EXPECT_EQ(std::filesystem::path(path).parent_path(), std::filesystem::path(work / "out"));
    by_kind[file["kind"]] = file;
  }
  ASSERT_EQ(by_kind.size(), 4u) << json["files"].dump(1);
  // What each file holds, counted in the file itself.
  const Json& tools = by_kind.at("tool library");
  EXPECT_EQ(tools["path"], work / "out/p.tls");
  EXPECT_EQ(tools["tools"], 1);
  EXPECT_THAT(read_file(work / "out/p.tls"), HasSubstr("TOOLID \"EM_10\""));
  const Json& model = by_kind.at("design model");
  EXPECT_EQ(model["path"], work / "out/p.dsn");
  EXPECT_EQ(model["format"], "polygon text");
  EXPECT_EQ(model["triangles"], 4);
  // Four header lines plus 7 lines for each of the 4 triangles: 36 lines.
  EXPECT_EQ(read_lines(work / "out/p.dsn").size(), 4u + 4 * 7);
  const Json& toolpath = by_kind.at("toolpath");
  EXPECT_EQ(toolpath["format"], "APT");
  std::size_t records = 0;
  // Only non-empty lines count as records, matching the summary's records field.
  for (const std::string& line : read_lines(toolpath["path"])) records += line.empty() ? 0 : 1;
  EXPECT_EQ(toolpath["records"], records);
  EXPECT_EQ(by_kind.at("user file")["path"], work / "out/p.usr");
  // The settings saved are those the document now holds.
  const Json saved = Json::parse(read_file(work / "part.json"))["part"]["attributes"];
  // Each setting's after value must equal what the saved part.json holds under the same title.
  for (const Json& setting : json["settings"]) {
    EXPECT_EQ(saved[setting["title"].get<std::string>()], setting["after"]);
  }
  EXPECT_EQ(saved["HLMOutputDir"], "out");
  // The verifier started, with the arguments its stand-in recorded.
  ASSERT_TRUE(json["verifier"].is_object());
  EXPECT_EQ(json["verifier"]["started"], true);
  std::vector<std::string> arguments = json["verifier"]["arguments"];
  ASSERT_FALSE(arguments.empty());
  arguments.erase(arguments.begin());  // the launcher itself
  EXPECT_EQ(verifier_arguments(), arguments);
}

TEST_F(HlmhostExportTest, EveryOutputIsNamedByTheSameRule) {
  // The folder and the base are named through variables, the folder's value
  // naming another: every file of the run lands where the expanded names say.
  std::filesystem::create_directories(work / "out/twice");
  // HLM_OUT holds $ONCE, which expands to twice, so the output folder needs two rounds of
  // expansion to become out/twice.
  process.set("HLM_OUT", work / "out/$ONCE");
  process.set("ONCE", "twice");
  process.set("HLM_BASE", "p");
  const Outcome run =
      this->run({"--output-dir", "$HLM_OUT", "--base-name", "${HLM_BASE}", "--design", "BLOCK",
                 "--stock", "BLOCK", "--toolpaths", "ROUGH", "--ok"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::filesystem::path folder(work / "out/twice");
  std::vector<std::string> written;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    written.push_back(entry.path().filename().string());
  std::sort(written.begin(), written.end());
  // The sorted list must match exactly, so a missing file or an extra one both fail.
  EXPECT_EQ(written,
            (std::vector<std::string>{"p.dsn", "p.stk", "p.tls", "p.usr", "p_ROUGH_0.cls"}));
  // The user file names the files written; the part keeps the names as typed.
  const std::string usr = read_file(folder / "p.usr");
  for (const char* name : {"p.dsn", "p.stk", "p.tls", "p_ROUGH_0.cls"})
    EXPECT_THAT(usr, HasSubstr((folder / name).string())) << name;
  const Json saved = Json::parse(read_file(work / "part.json"))["part"]["attributes"];
  // The saved part keeps the unexpanded text, while the user file above holds the expanded paths.
  EXPECT_EQ(saved["HLMOutputDir"], "$HLM_OUT");
  EXPECT_EQ(saved["HLMBaseFileName"], "${HLM_BASE}");
}

TEST_F(HlmhostExportTest, TheExitStatusTellsWhatHappened) {
  struct Case {
    const char* what;
    std::string document;
    EnvironmentChanges environment;
    std::vector<std::string> args;
    int status;
    std::string says;  // in standard error
  };
  // Status 0 means the whole export finished. Status 3 comes with the plug-in's error window or a
  // verifier that was NOT started.
  const Case kCases[] = {
      {"everything written and the verifier started",
       part_document(),
       {},
       kFullRun,
       0,
       "verifier: started: "},
      {"a models-only export: no tools, no toolpaths",
       part_document(2, false),
       {},
       {"--output-dir", "out", "--base-name", "p", "--design", "BLOCK"},
       0,
       "wrote " + (work / "out/p.tls") + " (tool library, "},
      {"an output folder made on request",
       part_document(),
       {},
       {"--output-dir", "made/here", "--create-output-dir", "--base-name", "p", "--design",
        "BLOCK"},
       0,
       "wrote " + (work / "made/here/p.dsn") + " (design model, polygon text, "},
      {"the output folder is missing",
       part_document(),
       {},
       {"--set", "hlmverify:OUTPUT_DIR=missing", "--design", "BLOCK"},
       3,
       "hlmhost: the plug-in showed "},
      {"HALMOR_PRODUCTS unset",
       part_document(),
       {{"HALMOR_PRODUCTS", std::nullopt}},
       kFullRun,
       3,
       "[message] Error!!!: Could not find HALMOR_PRODUCTS directory."},
      {"HALMOR_PRODUCTS pointing nowhere",
       part_document(),
       {{"HALMOR_PRODUCTS", work / "nowhere"}},
       kFullRun,
       3,
       "verifier: NOT started: " + (work / "nowhere/commands/torvane")},
      {"a tool kind the tool library cannot write",
       part_document(6),
       {},
       kFullRun,
       3,
       "hlmhost: the plug-in showed "},
  };
  for (const Case& c : kCases) {
    write_file(work / "part.json", c.document);
    // Removing the log makes a "verifier: started" line depend on this case's run, not an earlier
    // one.
    std::filesystem::remove(log());
    hlm_test::Process process = this->process;
    // A value of std::nullopt unsets the variable, as in the HALMOR_PRODUCTS unset case.
    for (const auto& [name, value] : c.environment) process.set(name, value);
    std::vector<std::string> args = {"run", "part.json", "--plugin", HLM_PLUGIN};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Outcome run = process.run(args);
    EXPECT_EQ(run.status, c.status) << c.what << "\n" << run.err;
    EXPECT_THAT(run.err, HasSubstr(c.says)) << c.what;
    // Saved as the host saves a part after a run the user could finish.
    EXPECT_THAT(read_file(work / "part.json"), HasSubstr("\"HLMBaseFileName\"")) << c.what;
  }
}

TEST_F(HlmhostExportTest, DialogOptionFlagsReachTheFiles) {
  const Outcome run = this->run({"--output-dir",
                                 "out",
                                 "--base-name",
                                 "p",
                                 "--design",
                                 "BLOCK",
                                 "--toolpaths",
                                 "ROUGH",
                                 "--model-format",
                                 "stl",
                                 "--binary",
                                 "--tolerance",
                                 "design=0.5,stock=0.25",
                                 "--coordinates",
                                 "wcs",
                                 "--toolpath-type",
                                 "gcode",
                                 "--machine-type",
                                 "MILL_5_AXIS",
                                 "--batch",
                                 "--cut-mode",
                                 "fastmill",
                                 "--json",
                                 "-"});
  // --json - puts the summary on standard output, which is parsed whole just below.
  ASSERT_EQ(run.status, 0) << run.err;
  const Json json = Json::parse(run.out);
  std::map<std::string, std::string> settings;
  // The flags above only show up as coded attribute values in each setting's after field.
  for (const Json& setting : json["settings"]) settings[setting["title"]] = setting["after"];
  EXPECT_EQ(settings["HLMFileType"], "1");
  EXPECT_EQ(settings["HLMFileFormat"], "1");
  EXPECT_EQ(settings["HLMFileCoordinate"], "2");
  EXPECT_EQ(settings["HLMFilePartTol"], "0.5");
  EXPECT_EQ(settings["HLMFileBlankTol"], "0.25");
  EXPECT_EQ(settings["HLMProcessToolpathType"], "1");
  EXPECT_EQ(settings["HLMProcessMachineType"], "1");
  EXPECT_EQ(settings["HLMProcessMode"], "1");
  EXPECT_EQ(settings["HLMProcessCutMode"], "1");
  std::map<std::string, std::string> formats;
  for (const Json& file : json["files"])
    formats[file["path"]] = file["format"].is_null() ? "" : file["format"];
  EXPECT_EQ(formats[work / "out/p_dsn.stl"], "STL binary");
  bool gcode = false;
  for (const auto& [path, format] : formats)
    gcode = gcode || (path.ends_with(".ptp") && format == "G-code");
  EXPECT_TRUE(gcode) << json["files"].dump(1);
  // --batch reaches the verifier as a "batchp" argument.
  EXPECT_THAT(json["verifier"]["arguments"].dump(), HasSubstr("\"batchp\""));
}

TEST_F(HlmhostExportTest, AFailedActionLeavesTheEarlierOutputsAlone) {
  ASSERT_EQ(run(kFullRun).status, 0);
  // Waits until the first run's verifier has written its log, so the snapshot below is not taken
  // while that log is still appearing.
  verifier_arguments();
  std::map<std::string, std::string> earlier;
  std::map<std::string, std::filesystem::file_time_type> times;
  for (const auto& entry : std::filesystem::directory_iterator(work / "out")) {
    earlier[entry.path()] = read_file(entry.path());
    times[entry.path()] = entry.last_write_time();
  }
  // Four or more files means the first export wrote its full set before the failing run.
  ASSERT_GE(earlier.size(), 4u);
  const std::string document = read_file(work / "part.json");
  // With the log gone, a log found later can only come from a verifier started by the failing run.
  std::filesystem::remove(log());
  // The failing action comes before OK, which would export again.
  write_file(work / "run.json", R"({"actions": [{"open_menu": "hlmverify.dlg", "close": "ok",
    "actions": [{"set": "OUTPUT_DIR", "string": "out"}, {"set": "FILE_NAME", "string": "p"},
                {"set": "TOOLPATH_LIST", "selection": [99]}]}]})");
  const Outcome failed = run({"--script", "run.json"});
  EXPECT_EQ(failed.status, 1) << failed.err;
  EXPECT_THAT(failed.err, HasSubstr("[script] run.json: at /actions/0/actions/2: "));
  for (const auto& [path, text] : earlier) {
    EXPECT_EQ(read_file(path), text) << path;
    // Comparing write times as well as contents shows that the files were not even rewritten with
    // the same bytes.
    EXPECT_EQ(std::filesystem::last_write_time(path), times[path]) << path;
  }
  // The same number of entries as before means the failed run added no file.
  EXPECT_EQ(hlm_test::directory_entries(work / "out").size(), earlier.size());
  EXPECT_EQ(read_file(work / "part.json"), document);
  ::usleep(200000);
  EXPECT_FALSE(std::filesystem::exists(log())) << "the verifier was started";
}

}  // namespace
}  // namespace hlm_host_test

#endif  // HLM_PLUGIN
