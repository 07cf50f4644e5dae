// hlmhost as a user runs it, against the test plug-in: a part document and a
// script played, the exit status telling what happened (bad input 2, a
// failed run 1, an error the plug-in showed 3), the document kept as its
// author wrote it, the run's summary and its JSON, command-line manners and
// the progress line.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "flag_script.h"
#include "hlmhost_process.h"
#include "script.h"

namespace hlm_host_test {
namespace {

using hlm_test::Outcome;
using hlm_test::read_file;
using hlm_test::shipped_dialogs;
using hlm_test::TempDir;
using hlm_test::write_file;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

// The part document every test starts from, with one triangle solid named A for the script to pick
// and one attribute already present. Tests compare the file's whole text against this string to
// show that a run left the document untouched.
const char* const kDocument = R"({
  "part": {"name": "/parts/test.prt", "units": "metric", "attributes": {"HLMOld": "kept"}},
  "solids": [{"name": "A", "triangles": [{"vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0]]}]}]
}
)";

// Opens hlmtest.dlg from its menu, types into NAME, activates PICK with solid A selected and
// closes with OK. The first test expects exactly this to produce the traces "pick response=2
// count=1 names=A" and "ok NAME=from the script", and the saved setting TESTName.
const char* const kScript = R"({"actions": [
  {"open_menu": "hlmtest.dlg", "close": "ok", "actions": [
    {"set": "NAME", "string": "from the script"},
    {"activate": "PICK", "select": ["A"]}
  ]}
]})";

// The script that does `actions` (JSON, comma-separated) in the test dialog
// and presses OK.
std::string in_dialog(const std::string& actions) {
  // Wraps the given actions in one menu opening of the test dialog that closes with OK. For
  // example, `{"activate": "SHOW_ERROR"}` becomes `{"actions": [{"open_menu": "hlmtest.dlg",
  // "close": "ok", "actions": [{"activate": "SHOW_ERROR"}]}]}`. The caller must pass valid JSON
  // items, because the text is spliced in unchecked.
  return R"({"actions": [{"open_menu": "hlmtest.dlg", "close": "ok", "actions": [)" + actions +
         "]}]}";
}

// A directory with the part, the script and the dialog files (as a host's
// vendor directory: application/*.dlg); hlmhost runs with it as
// UGII_VENDOR_DIR.
class HlmhostTest : public testing::Test {
 protected:
  // Runs before each test with fresh temporary directories. The test dialog comes from the test
  // sources. hlmprocess.dlg comes from the shipped dialogs, because the `--set hlmprocess:...`
  // cases look up items in it.
  void SetUp() override {
    std::filesystem::create_directory(vendor / "application");
    std::filesystem::copy_file(std::string(HLM_TEST_DIALOGS) + "/hlmtest.dlg",
                               vendor / "application/hlmtest.dlg");
    std::filesystem::copy_file(shipped_dialogs() + "/hlmprocess.dlg",
                               vendor / "application/hlmprocess.dlg");
    // Each test starts from the same document and script. Tests that change either one rewrite it
    // themselves.
    write_file(part_path(), kDocument);
    write_file(script_path(), kScript);
    // The child process finds the dialog files through this variable. UGALLIANCE_DIR is given no
    // value, so the test's own environment does not decide it.
    process.set("UGII_VENDOR_DIR", vendor.path());
    process.set("UGALLIANCE_DIR", std::nullopt);
  }

  // Both paths are built from `work`, so the part and the script always sit side by side in the
  // same directory.
  std::string part_path() const { return work / "part.json"; }
  std::string script_path() const { return work / "run.json"; }

  // `hlmhost run part.json --plugin TEST ARGS...`
  Outcome run(std::vector<std::string> args) const {
    // Prepends the subcommand, the document and the test plug-in to the caller's flags. For
    // example, run({"--quiet"}) runs `run <work>/part.json --plugin <test plug-in> --quiet`.
    args.insert(args.begin(), {"run", part_path(), "--plugin", HLM_TEST_PLUGIN});
    return process.run(args);
  }
  // Overwrites run.json before running, so any later plain run() in the same test also plays this
  // script.
  Outcome run_script(const std::string& script, std::vector<std::string> args = {}) const {
    write_file(script_path(), script);
    args.insert(args.begin(), {"--script", script_path()});
    return run(args);
  }

  // After a good run this directory is expected to hold only part.json and run.json. The tests
  // check this to show that no backup or temporary file was left behind.
  TempDir work;    // the part and the script
  TempDir vendor;  // the dialog files
  hlm_test::Process process;
};

// The four trace lines are the four messages the plug-in showed, which is why the summary reports
// "messages shown: 4, of them errors: 0".
TEST_F(HlmhostTest, RunsTheScriptAgainstThePlugInSavesThePartAndSaysWhatItDid) {
  const Outcome run = this->run({"--script", script_path()});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err,
            "[message] trace: constructor client=menu\n"
            "[message] trace: pick response=2 count=1 names=A\n"
            "[message] trace: ok NAME=from the script\n"
            "[message] trace: destructor\n"
            "hlmhost: run of " +
                part_path() +
                ": succeeded (exit status 0)\n"
                "  wrote no files\n"
                "  settings saved: TESTName=from the script\n"
                "  messages shown: 4, of them errors: 0\n"
                "  verifier: not launched\n"
                "  part saved: " +
                part_path() + "\n");
  // Only the attributes object changed; the new attribute comes last.
  std::string expected = kDocument;
  // The expected text is kDocument with only its attributes object replaced. Comparing whole texts
  // therefore proves that every other byte, including spacing and key order, survived the save.
  const std::string old_attributes = R"({"HLMOld": "kept"})";
  expected.replace(expected.find(old_attributes), old_attributes.size(),
                   R"({"HLMOld": "kept", "TESTName": "from the script"})");
  EXPECT_EQ(read_file(part_path()), expected);
  // ElementsAre checks the exact listing. A leftover temporary or backup file beside the part
  // would fail here.
  EXPECT_THAT(work.entries(), ElementsAre("part.json", "run.json"));

  // --quiet: errors only.
  const Outcome quiet = this->run({"--script", script_path(), "--quiet"});
  // This second run plays against the document the first run saved, so the setting is written
  // again. With --quiet, nothing at all is expected on standard error.
  EXPECT_EQ(quiet.status, 0);
  EXPECT_EQ(quiet.err, "");
}

// With neither a script nor common-run flags, the command line counts as bad input (status 2).
TEST_F(HlmhostTest, NothingToDoIsSaidAndTheDocumentIsLeftAlone) {
  // Equal content alone would not show that the file was left alone. Comparing the modification
  // time also shows that hlmhost did not rewrite it.
  const auto written = std::filesystem::last_write_time(part_path());
  const Outcome run = this->run({});
  EXPECT_EQ(run.status, 2);
  EXPECT_THAT(run.err, testing::StartsWith("hlmhost: nothing to do: give a script (--script "
                                           "SCRIPT) or flags of the common run"));
  EXPECT_EQ(read_file(part_path()), kDocument);
  EXPECT_EQ(std::filesystem::last_write_time(part_path()), written);
}

TEST_F(HlmhostTest, TheDocumentIsKeptAsWrittenAndSavedThroughALink) {
  // Unusual spacing, key order and number spelling everywhere but in the
  // attributes, which gain the script's attribute at their end.
  const std::string odd =
      "{\"solids\":[{\"triangles\":[{\"vertices\":[[0,0,0],[1.0E0,0,0],[0,1.50,0]]}],"
      "\"name\":\"A\"}],\n"
      "\t\"part\" : {\"units\":\"metric\", \"attributes\" : {\"Z\":\"last\",  \"A\":\"first\"},"
      "  \"name\":\"/parts/test.prt\"}   }\n";
  // part.json is replaced by a relative symbolic link into real/. Saving must write through the
  // link to the target rather than put a regular file in the link's place.
  std::filesystem::create_directory(work / "real");
  write_file(work / "real/part.json", odd);
  std::filesystem::remove(part_path());
  std::filesystem::create_symlink("real/part.json", part_path());
  const Outcome run = this->run({"--script", script_path()});
  EXPECT_EQ(run.status, 0) << run.err;
  // If the save had replaced the link with a new file, this check would fail even though the
  // content matched.
  EXPECT_TRUE(std::filesystem::is_symlink(part_path()));
  std::string expected = odd;
  // The 12 replaced characters are exactly `"A":"first"}`. The new entry is expected after a comma
  // and two spaces, the same separator the author used between Z and A, so the save copies the
  // document's own spacing.
  expected.replace(expected.find("\"A\":\"first\"}"), 12,
                   "\"A\":\"first\",  \"TESTName\":\"from the script\"}");
  EXPECT_EQ(read_file(work / "real/part.json"), expected);
  // The target's directory must hold only the target afterwards, with no temporary file left next
  // to it.
  EXPECT_THAT(hlm_test::directory_entries(work / "real"), ElementsAre("part.json"));

  // --no-save leaves it; --save-as writes another file.
  write_file(work / "real/part.json", odd);
  EXPECT_EQ(this->run({"--script", script_path(), "--no-save"}).status, 0);
  EXPECT_EQ(read_file(work / "real/part.json"), odd);
  const Outcome saved_as =
      this->run({"--script", script_path(), "--save-as", work / "copy.json", "--quiet"});
  EXPECT_EQ(saved_as.status, 0) << saved_as.err;
  EXPECT_EQ(read_file(work / "real/part.json"), odd);
  EXPECT_EQ(read_file(work / "copy.json"), expected);
}

// Each case is bad input. hlmhost must exit with status 2, print exactly the given message and
// nothing else, leave part.json unchanged and create no file.
TEST_F(HlmhostTest, BadInputExitsWithTwoAndWritesNothing) {
  struct Case {
    const char* what;
    std::string document;  // written as part.json
    std::string script;    // written as run.json
    std::vector<std::string> args;
    std::string message;  // stderr, exactly
  };
  const std::string part = part_path();
  const std::string script = script_path();
  // Builds a CAM program tree nested 300 groups deep. Each group adds an object and its members
  // array.
  std::string deep = R"({"part": {"name": "/p.prt", "units": "metric"}, "cam": {"programs": )";
  for (int i = 0; i < 300; ++i) deep += R"([{"program": "P", "members": )";
  deep += "[]";
  for (int i = 0; i < 300; ++i) deep += "}]";
  deep += "}}";
  std::string deep_place;
  // Counting the root object as level 1, /cam/programs is level 3. Each "/0/members" adds two
  // levels, so after 127 of them the place is at level 3 + 2 × 127 = 257, the first level beyond
  // the 256 the message names.
  for (int i = 0; i < 127; ++i) deep_place += "/0/members";
  // Messages are compared exactly, so each one fixes both the JSON pointer of the fault and its
  // wording. In the control-character case, the newline and the ESC byte come out as `\n` and
  // `\x1B`. Because of that, a solid name cannot start a line that looks like hlmhost's own
  // output.
  const Case kCases[] = {
      {"unknown key in the document",
       R"({"part": {"name": "/p.prt", "units": "metric", "size": 1}})",
       kScript,
       {"run", part, "--script", script},
       "hlmhost: " + part + ": at /part/size: unknown key\n"},
      {"missing solid file",
       R"({"part": {"name": "/p.prt", "units": "metric"}, "solids": [{"name": "S", "step": "s.step"}]})",
       kScript,
       {"run", part, "--script", script},
       "hlmhost: " + part + ": at /solids/0/step: no file " + (work / "s.step") + "\n"},
      {"a number beyond the range of a double",
       R"({"part": {"name": "/p.prt", "units": "metric"}, "coordinate_systems": [{"name": "M",
           "origin": [0, 1e999, 0], "x_axis": [1, 0, 0], "y_axis": [0, 1, 0]}]})",
       kScript,
       {"run", part, "--script", script},
       "hlmhost: " + part +
           ": at /coordinate_systems/0/origin/1: number overflow parsing '1e999'\n"},
      {"a number beyond the range of a double in the script",
       kDocument,
       in_dialog(R"({"set": "SIZE", "real": -1E400})"),
       {"run", part, "--script", script},
       "hlmhost: " + script + ": at /actions/0/actions/0/real: number overflow parsing '-1E400'\n"},
      {"groups nested deeper than the reader takes",
       deep,
       kScript,
       {"run", part, "--script", script},
       "hlmhost: " + part + ": at /cam/programs" + deep_place +
           ": nested deeper than 256 levels\n"},
      {"tool names that differ only in case",
       R"({"part": {"name": "/p.prt", "units": "metric"}, "cam": {"tools": [
           {"name": "em_12", "kind": 2}, {"name": "EM_12", "kind": 2}]}})",
       kScript,
       {"run", part, "--script", script},
       "hlmhost: " + part +
           ": at /cam/tools/1/name: the tool EM_12 differs only in letter case from em_12 at "
           "/cam/tools/0/name; the host's names do not\n"},
      {"unknown item in the script",
       kDocument,
       in_dialog(R"({"set": "TITLE", "string": "x"})"),
       {"run", part, "--script", script},
       "hlmhost: " + script +
           ": at /actions/0/actions/0/set: TITLE is not an item of hlmtest.dlg\n"},
      {"a name with control characters is shown escaped",
       kDocument,
       R"({"actions": [{"select": ["B\nhlmhost: ok\u001b[2K"]}]})",
       {"run", part, "--script", script},
       "hlmhost: " + script + ": at /actions/0/select/0: no solid named B\\nhlmhost: ok\\x1B[2K\n"},
      {"unknown solid in a flag",
       kDocument,
       kScript,
       {"run", part, "--stock", "A,B"},
       "hlmhost: --stock: no solid named B\n"},
      {"an output folder that does not exist",
       kDocument,
       kScript,
       {"run", part, "--output-dir", work / "none"},
       "hlmhost: --output-dir " + (work / "none") +
           ": no such directory (create it first, or add --create-output-dir)\n"},
      {"--set of an item the dialog does not have",
       kDocument,
       kScript,
       {"run", part, "--set", "hlmprocess:NOPE=1"},
       "hlmhost: --set hlmprocess:NOPE=1: NOPE is not an item of hlmprocess.dlg\n"},
      {"--set of a button",
       kDocument,
       kScript,
       {"run", part, "--set", "hlmprocess.dlg:ACTION_OP_LIB_BROWSE=1"},
       "hlmhost: --set hlmprocess.dlg:ACTION_OP_LIB_BROWSE=1: ACTION_OP_LIB_BROWSE is a button "
       "item: it is pressed, not set (use a script)\n"},
      {"--set in a dialog the flags do not open",
       kDocument,
       kScript,
       {"run", part, "--set", "hlmtest.dlg:NAME=x"},
       "hlmhost: --set hlmtest.dlg:NAME=x: no dialog hlmtest.dlg (hlmverify, hlmoptions and "
       "hlmprocess can be set)\n"},
      {"--set of a toggle with a word it does not take",
       kDocument,
       kScript,
       {"run", part, "--set", "hlmprocess:TOGGLE_ZEPHRAN=maybe"},
       "hlmhost: --set hlmprocess:TOGGLE_ZEPHRAN=maybe: TOGGLE_ZEPHRAN is a toggle: give on or "
       "off\n"},
      {"--set without a value",
       kDocument,
       kScript,
       {"run", part, "--set", "hlmprocess:X"},
       "hlmhost: --set hlmprocess:X: expected DIALOG:ITEM=VALUE\n"},
      {"a word a named flag does not take",
       kDocument,
       kScript,
       {"run", part, "--model-format", "obj"},
       "hlmhost: --model-format obj: expected polygon|stl\n"},
      {"missing document",
       kDocument,
       kScript,
       {"run", work / "none.json", "--ok"},
       "hlmhost: " + (work / "none.json") + ": cannot open the file\n"},
      {"a directory as the document",
       kDocument,
       kScript,
       {"run", work.path(), "--ok"},
       "hlmhost: " + work.path() + ": is a directory, not a file\n"},
      {"script and flags together",
       kDocument,
       kScript,
       {"run", part, "--script", script, "--ok"},
       "hlmhost: --script excludes --ok\n"},
      {"an unknown flag",
       kDocument,
       kScript,
       {"run", part, "--frob"},
       "hlmhost: unknown flag --frob\n"},
      {"an unknown flag before the document",
       kDocument,
       kScript,
       {"run", "--frob"},
       "hlmhost: unknown flag --frob\n"},
      {"an unknown subcommand",
       kDocument,
       kScript,
       {"frob", part},
       "hlmhost: unknown subcommand frob (the subcommands are run, check and preview)\n"},
      {"no document",
       kDocument,
       kScript,
       {"run"},
       "hlmhost: give the part document: hlmhost run DOCUMENT ... (hlmhost run --help)\n"},
      {"no subcommand",
       kDocument,
       kScript,
       {},
       "hlmhost: give a subcommand: hlmhost run DOCUMENT ... (hlmhost --help)\n"},
  };
  // The document and the script are rewritten for every case, because each case may supply
  // different ones.
  for (const auto& c : kCases) {
    write_file(part, c.document);
    write_file(script, c.script);
    // Unlike run(), this passes the case's arguments unchanged, so cases without a document or a
    // subcommand can be expressed.
    const Outcome run = process.run(c.args);
    EXPECT_EQ(run.status, 2) << c.what;
    EXPECT_EQ(run.err, c.message) << c.what;
    EXPECT_EQ(read_file(part), c.document) << c.what;
    EXPECT_THAT(work.entries(), ElementsAre("part.json", "run.json")) << c.what;
  }
}

// Each case fails while the run is under way rather than on the command line. The status must be
// 1, and the document must not be saved.
TEST_F(HlmhostTest, FailuresOfTheRunExitWithOneAndLeaveThePartUnsaved) {
  // other.dlg exists as a dialog file, but the test plug-in registers no menu for it, so opening
  // it from the menu fails during the play.
  write_file(work / "other.json", R"({"actions": [{"open_menu": "other.dlg", "close": "ok"}]})");
  write_file(vendor / "application/other.dlg", "dialog \"Other\"\n");
  // hlmverify.dlg is added to the dialog files, so these runs find it among the available dialogs.
  std::filesystem::copy_file(shipped_dialogs() + "/hlmverify.dlg",
                             vendor / "application/hlmverify.dlg");
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string last_line;
  };
  // missing.so is never created, so loading it must fail.
  const std::string missing = work / "missing.so";
  const std::string not_saved =
      "hlmhost: the run failed (see above); " + part_path() + " is not saved\n";
  // Only a substring is checked. For load failures, the text after the colon comes from the system
  // loader. The "bare name" case shows that libc.so.6 is taken as ./libc.so.6, relative to the
  // working directory.
  const Case kCases[] = {
      {"no plug-in",
       {"--script", script_path(), "--plugin", missing},
       "hlmhost: cannot load the plug-in " + missing + ": "},
      {"a bare name is a file here, not a search of the library paths",
       {"--script", script_path(), "--plugin", "libc.so.6"},
       "hlmhost: cannot load the plug-in libc.so.6: ./libc.so.6: "},
      {"no ufsta",
       {"--script", script_path(), "--plugin", HLM_UFSIM_LIBRARY},
       std::string("hlmhost: the plug-in ") + HLM_UFSIM_LIBRARY + " has no entry ufsta\n"},
      {"a dialog that was never registered",
       {"--script", work / "other.json", "--plugin", HLM_TEST_PLUGIN},
       not_saved},
      {"the common run needs the main dialog", {"--ok", "--plugin", HLM_TEST_PLUGIN}, not_saved},
  };
  for (const auto& c : kCases) {
    // Every case runs against the same unchanged kDocument, because none of them may save it.
    std::vector<std::string> args = {"run", part_path()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Outcome run = process.run(args);
    EXPECT_EQ(run.status, 1) << c.what;
    EXPECT_THAT(run.err, HasSubstr(c.last_line)) << c.what;
    EXPECT_EQ(read_file(part_path()), kDocument) << c.what;
  }
  // Runs the unregistered-dialog case again to check its detailed message. That message is printed
  // under the [script] prefix with the JSON pointer of the failing action.
  const Outcome unregistered = process.run(
      {"run", part_path(), "--script", work / "other.json", "--plugin", HLM_TEST_PLUGIN});
  EXPECT_THAT(unregistered.err,
              HasSubstr("[script] " + (work / "other.json") +
                        ": at /actions/0: no menu item opens other.dlg: the plug-in did not "
                        "register it\n"));
}

// Once an action fails, the play stops and the open dialogs are cancelled instead of being closed
// with their requested OK. The run then exits with status 1, unsaved.
TEST_F(HlmhostTest, AFailedActionEndsThePlayWithCancel) {
  struct Case {
    const char* what;
    std::string script;
    std::string failure;
    std::vector<std::string> traces;
  };
  // In the first case the failure at ROW means that neither SHOW_ERROR, SUB nor the second menu
  // opening runs, so only one dialog is traced. In the second case the sub-dialog is cancelled and
  // destroyed first. The opener's sub callback then reports status 0 and response 3, and the
  // opener is cancelled in turn.
  const Case kCases[] = {
      {"an insensitive button: nothing after it runs, the dialog is cancelled",
       R"({"actions": [{"open_menu": "hlmtest.dlg", "close": "ok", "actions": [
            {"set": "NAME", "string": "typed"},
            {"activate": "ROW", "value": 2},
            {"activate": "SHOW_ERROR"},
            {"activate": "SUB", "dialog": "hlmtest.dlg", "close": "ok"}]},
          {"open_menu": "hlmtest.dlg", "close": "ok"}]})",
       "at /actions/0/actions/1: ROW is not sensitive",
       {"constructor client=menu", "cancel", "destructor"}},
      {"a failure inside a sub-dialog cancels it and the dialog that opened it",
       R"({"actions": [{"open_menu": "hlmtest.dlg", "close": "ok", "actions": [
            {"activate": "SUB", "dialog": "hlmtest.dlg", "close": "ok", "actions": [
              {"set": "LOCKED", "string": "x"},
              {"set": "NAME", "string": "never"}]},
            {"activate": "SHOW_ERROR"}]}]})",
       "at /actions/0/actions/0/actions/0: LOCKED is not sensitive",
       {"constructor client=menu", "constructor client=sub", "cancel", "destructor",
        "sub status=0 response=3", "cancel", "destructor"}},
  };
  for (const auto& c : kCases) {
    const Outcome run = run_script(c.script);
    EXPECT_EQ(run.status, 1) << c.what;
    std::vector<std::string> traces;
    // lines_of splits stderr into lines. Only the plug-in's trace messages are kept, in order.
    for (const std::string& line : hlm_test::lines_of(run.err)) {
      // 17 is the length of "[message] trace: ", so only the trace text itself is compared.
      if (line.starts_with("[message] trace: ")) traces.push_back(line.substr(17));
    }
    EXPECT_EQ(traces, c.traces) << c.what;
    EXPECT_THAT(run.err, HasSubstr("[script] " + script_path() + ": " + c.failure + "\n"))
        << c.what;
    // "Error!!!" would appear only if SHOW_ERROR had run after the failure.
    EXPECT_THAT(run.err, Not(HasSubstr("Error!!!"))) << c.what;
    EXPECT_EQ(read_file(part_path()), kDocument) << c.what;
  }
}

// Errors the plug-in showed, or a verifier launch that failed, give status 3. The run still counts
// as finished, so the document is saved.
TEST_F(HlmhostTest, ErrorsThePlugInShowedAndFailedLaunchesExitWithThree) {
  struct Case {
    const char* what;
    std::string actions;
    std::string catalogue;  // ugRes.local; empty: none
    int status;
    std::string problem;  // the last line; empty: none
  };
  const Case kCases[] = {
      {"an error window", R"({"activate": "SHOW_ERROR"})", "", 3,
       "hlmhost: the plug-in showed 1 error (see above)\n"},
      {"an error window under the catalogue's title", R"({"activate": "SHOW_ERROR"})",
       "error:Error!!!\n", 3, "hlmhost: the plug-in showed 1 error (see above)\n"},
      {"a catalogue that hlmhost would read another way: the plug-in's word counts",
       R"({"activate": "SHOW_ERROR"})", "! a comment\nerror:Fehler\n", 3,
       "hlmhost: the plug-in showed 1 error (see above)\n"},
      {"a launch that did not start", R"({"activate": "LAUNCH", "value": 1})", "", 3,
       "hlmhost: the verifier could not be started (see above)\n"},
      {"a launch that started", R"({"activate": "LAUNCH", "value": 0})", "", 0, ""},
  };
  for (const auto& c : kCases) {
    // Removed before every case so that a catalogue written for an earlier case does not carry
    // over. Removing a missing file is not an error for std::filesystem::remove.
    std::filesystem::remove(vendor / "application/ugRes.local");
    if (!c.catalogue.empty()) write_file(vendor / "application/ugRes.local", c.catalogue);
    // Earlier cases saved the document, so the original text is restored before each run.
    write_file(part_path(), kDocument);
    const Outcome run = run_script(in_dialog(c.actions));
    EXPECT_EQ(run.status, c.status) << c.what << "\n" << run.err;
    if (!c.problem.empty()) {
      EXPECT_THAT(run.err, testing::EndsWith(c.problem)) << c.what;
    }
    // The part is saved as after any run the user could finish.
    EXPECT_THAT(read_file(part_path()), HasSubstr("\"TESTName\": \"start\"")) << c.what;
  }
}

// One run with an error window and a started launch, whose summary is checked through --json. A
// failed run and a bad command line are then checked the same way.
TEST_F(HlmhostTest, TheJsonSummarySaysWhatTheRunDid) {
  const std::string script =
      in_dialog(R"({"set": "NAME", "string": "x\ny"}, {"activate": "SHOW_ERROR"},
                   {"activate": "LAUNCH", "value": 0})");
  // To standard output: one JSON object, nothing else there.
  const Outcome run = run_script(script, {"--json", "-", "--quiet"});
  // Status 3 comes from the SHOW_ERROR window, even though the launch started.
  EXPECT_EQ(run.status, 3);
  // The whole of standard output is parsed as one JSON value. Any other text printed there would
  // make the parse throw.
  const auto json = nlohmann::json::parse(run.out);
  EXPECT_EQ(json["format"], "hlmhost run");
  EXPECT_EQ(json["version"], 1);
  EXPECT_EQ(json["document"], part_path());
  EXPECT_EQ(json["exit_status"], 3);
  EXPECT_EQ(json["outcome"], "plug-in error");
  EXPECT_EQ(json["problem"], "the plug-in showed 1 error (see above)");
  EXPECT_EQ(json["saved_to"], part_path());
  EXPECT_EQ(json["files"], nlohmann::json::array());
  EXPECT_EQ(json["settings"],
            nlohmann::json::parse(R"([{"title": "TESTName", "before": null, "after": "x\ny"}])"));
  // ASSERT stops the test if there are not five messages, so the index [2] below is never read out
  // of range.
  ASSERT_EQ(json["messages"].size(), 5u);
  // In JSON, the error's text keeps the raw newline typed into NAME. On standard error the same
  // text is shown with the newline turned into a space.
  EXPECT_EQ(
      json["messages"][1],
      nlohmann::json::parse(
          R"({"kind": "message", "title": "Error!!!", "text": "cannot use x\ny", "error": true})"));
  EXPECT_EQ(json["messages"][2]["kind"], "log");
  // Each verifier argument is its own array element, so an argument with a space or an apostrophe
  // needs no quoting.
  EXPECT_EQ(json["verifier"], nlohmann::json::parse(R"({"started": true, "arguments": [
                "/opt/torvane/commands/torvane", "usr=/t/a b.usr", "fitall", "addusr=/o/it's.usr"]})"));
  EXPECT_EQ(json["action_failures"], nlohmann::json::array());
  // Quiet: the error window only, escaped; no summary.
  EXPECT_EQ(run.err,
            "[message] Error!!!: cannot use x y\n"
            "hlmhost: the plug-in showed 1 error (see above)\n");

  // To a file; a failed run says so, and bad input as well.
  write_file(part_path(), kDocument);
  // ROW is not sensitive, so the play fails and the run exits with 1. The summary then records no
  // save (saved_to is null) and lists the failure.
  const Outcome failed = run_script(in_dialog(R"({"activate": "ROW", "value": 2})"),
                                    {"--json", work / "run-summary.json"});
  EXPECT_EQ(failed.status, 1);
  const auto failed_json = nlohmann::json::parse(read_file(work / "run-summary.json"));
  EXPECT_EQ(failed_json["exit_status"], 1);
  EXPECT_EQ(failed_json["saved_to"], nullptr);
  EXPECT_THAT(failed_json["action_failures"][0].get<std::string>(),
              HasSubstr("ROW is not sensitive"));
  // Even a bad command line, exiting with 2, writes the JSON file, and its outcome is "bad input".
  const Outcome bad = this->run({"--json", work / "bad.json"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(nlohmann::json::parse(read_file(work / "bad.json"))["outcome"], "bad input");
}

// Progress is written to standard error as a line rewritten in place. It appears only when
// standard error is a terminal or --progress is given, and never with --quiet.
TEST_F(HlmhostTest, ProgressIsShownOnATerminalOnly) {
  // A solid of 40,000 triangles, walked by the test plug-in as a large
  // export walks its facets.
  std::string stl(80, '\0');
  // A binary STL file: an 80-byte zero header, then the facet count as 4 bytes with the lowest
  // first. For 40000 (0x9C40) the bytes are 0x40, 0x9C, 0, 0.
  const std::uint32_t count = 40000;
  for (int i = 0; i < 4; ++i) stl.push_back(static_cast<char>(count >> (8 * i) & 0xFF));
  // Each facet takes 50 bytes: twelve 4-byte floats (a normal and three corners) and a 2-byte
  // attribute count left at zero. The file is 84 + 40000 × 50 = 2,000,084 bytes.
  std::string facet(50, '\0');
  // The normal (0, 0, 1) and the corners (0,0,0), (1,0,0), (0,1,0), copied in the machine's own
  // float layout.
  const float corners[12] = {0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0};
  std::memcpy(facet.data(), corners, sizeof corners);
  for (std::uint32_t i = 0; i < count; ++i) stl += facet;
  write_file(work / "big.stl", stl);
  // The relative "big.stl" is resolved against the document's folder, where the file was just
  // written.
  write_file(part_path(), R"({"part": {"name": "/p.prt", "units": "metric"},
    "solids": [{"name": "BIG", "stl": "big.stl"}]})");
  const std::string script = in_dialog(R"({"activate": "WALK", "select": ["BIG"]})");
  write_file(script_path(), script);
  // --no-save keeps the document the same across the four runs below.
  const std::vector<std::string> args = {"run",      part_path(),   "--plugin", HLM_TEST_PLUGIN,
                                         "--script", script_path(), "--no-save"};
  // run_on_terminal gives the child a terminal as standard error, so hlmhost shows progress by
  // default.
  const Outcome terminal = process.run_on_terminal(args);
  EXPECT_EQ(terminal.status, 0) << terminal.err;
  // A carriage return and ESC [K return to the start of the line and clear it before each progress
  // update.
  EXPECT_THAT(terminal.err, HasSubstr("\r\033[Kfaceting BIG: "));
  EXPECT_THAT(terminal.err, HasSubstr("% of 40000 facets, "));
  EXPECT_THAT(terminal.err, HasSubstr("trace: walked 40000"));
  // In a pipe or file: no progress, unless asked for.
  const Outcome file = process.run(args);
  // Here standard error is not a terminal, so the run must succeed without any progress line.
  EXPECT_EQ(file.status, 0);
  EXPECT_THAT(file.err, Not(HasSubstr("faceting")));
  // The same arguments plus --progress ask for progress even outside a terminal.
  std::vector<std::string> asked = args;
  asked.push_back("--progress");
  EXPECT_THAT(process.run(asked).err, HasSubstr("faceting BIG: "));
  // Never in --quiet, not even on a terminal.
  asked.back() = "--quiet";
  // The added flag is replaced with --quiet. Even on a terminal, the expected stderr is then
  // empty: neither progress nor traces nor a summary.
  EXPECT_EQ(process.run_on_terminal(asked).err, "");
}

TEST_F(HlmhostTest, HelpVersionEnvironmentAndExitStatuses) {
  const Outcome help = process.run({"--help"});
  EXPECT_EQ(help.status, 0);
  // Top-level help goes to standard output and must at least name the run subcommand.
  EXPECT_THAT(help.out, HasSubstr("run"));
  const Outcome run_help = process.run({"run", "--help"});
  EXPECT_EQ(run_help.status, 0);
  // The run subcommand's help must name the document, every flag, the environment variables it
  // reads and the meaning of each exit status.
  for (const char* text : {"DOCUMENT",
                           "--script",
                           "--plugin",
                           "--output-dir",
                           "--base-name",
                           "--design",
                           "--stock",
                           "--fixture",
                           "--toolpaths",
                           "--ok",
                           "--json",
                           "--quiet",
                           "--progress",
                           "--no-save",
                           "--save-as",
                           "--create-output-dir",
                           "--set",
                           "--tolerance",
                           "--model-format",
                           "HALMOR_PRODUCTS",
                           "HALMOR_LIBRARY",
                           "UGII_VENDOR_DIR",
                           "UGALLIANCE_DIR",
                           "TORVANE_LOG",
                           "  0  the run was done",
                           "  1  the run failed",
                           "  2  bad command line",
                           "  3  the plug-in showed an error"}) {
    EXPECT_THAT(run_help.out, HasSubstr(text));
  }
  // Checking against dialog_option_flags ties the help text to that table, so a flag added to the
  // table but left out of the help fails here.
  for (const hlm::hlmhost::DialogOptionFlag& flag : hlm::hlmhost::dialog_option_flags()) {
    EXPECT_THAT(run_help.out, HasSubstr(flag.flag));
  }
  const Outcome version = process.run({"--version"});
  EXPECT_EQ(version.status, 0);
  // The version text goes to standard output and starts with the program name.
  EXPECT_THAT(version.out, testing::StartsWith("hlmhost "));
}

}  // namespace
}  // namespace hlm_host_test
