// Scripts of user actions: checked against dialog files and the part when
// read, played against the test plug-in, and the plain flags of the common
// run turned into the main dialog's actions.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "document.h"
#include "flag_script.h"
#include "internal.h"
#include "script.h"
#include "sim.h"
#include "solid_files.h"
#include "uf_styler.h"
#include "uf_ui.h"

namespace hlm_host_test {
namespace {

using hlm::sim::InputError;
using hlm::sim::session;
using hlm_test::shipped_dialogs;
using hlm_test::TempDir;
using hlm_test::write_file;
using testing::ElementsAre;
using testing::HasSubstr;

// One facet in the z = 0 plane with +Z normals. The solids built from it need a shape but no
// particular one.
hlm::sim::Triangle triangle() {
  hlm::sim::Triangle t{};
  t.vertices = {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}};
  t.normals = {{{0, 0, 1}, {0, 0, 1}, {0, 0, 1}}};
  return t;
}

// A part with two solids and a program group, the test plug-in started.
class ScriptTest : public DialogTest {
 protected:
  // The order matters: the part comes before its solids, and init_cam comes before the program
  // group, which hangs off program_root.
  void SetUp() override {
    DialogTest::SetUp();
    hlm::sim::create_part("/parts/test.prt", 1);
    hlm::sim::add_inline_solid("A", {triangle()});
    hlm::sim::add_inline_solid("B", {triangle()});
    hlm::sim::init_cam();
    hlm::sim::add_program_group(session().cam.program_root, "P1");
    start_test_plugin();
  }

  // Parsing checks the script against the dialog files and the part, and throws InputError.
  // Playing returns false when a user action fails.
  static bool play(const std::string& text) {
    return hlm::sim::run_script(hlm::sim::parse_script(text, "run.json"));
  }

  // Wraps the actions in a single open_menu, so their paths begin at /actions/0/actions/.
  static std::string menu(const std::string& actions, const char* close = "ok") {
    return R"({"actions": [{"open_menu": "hlmtest.dlg", "close": ")" + std::string(close) +
           R"(", "actions": [)" + actions + "]}]}";
  }
};

// The second BROWSE gets a null answer and is cancelled, so NAME keeps the first file's name, and
// OK later reports that name rather than "typed". {"select": null} queues a cancelled answer for
// the next PICK. A "changed" with no value keeps SWITCH at 1. The nested SUB traces its own
// constructor, cancel and destructor before its own line.
TEST_F(ScriptTest, PlaysEveryKindOfActionInOrder) {
  ASSERT_TRUE(play(menu(R"(
    {"set": "NAME", "string": "typed"},
    {"activate": "BROWSE", "filebox": "/data/chosen.txt"},
    {"activate": "BROWSE", "filebox": null},
    {"activate": "ROW", "value": [2, 1]},
    {"activate": "PICK", "select": ["B", "A"]},
    {"select": null},
    {"activate": "PICK"},
    {"changed": "SWITCH", "toggle": true},
    {"changed": "SWITCH"},
    {"navigator": ["P1"]},
    {"set": "FILES", "selection": [2]},
    {"set": "SIZE", "real": 0.25},
    {"activate": "SUB", "dialog": "hlmtest.dlg", "close": "cancel", "actions": [
      {"set": "NAME", "string": "inner"}]},
    {"press": "apply"})")));
  EXPECT_THAT(
      traces(),
      ElementsAre("constructor client=menu", "browse status=0 response=2 name=/data/chosen.txt",
                  "browse status=0 response=3 name=",
                  // button 2 of ROW is insensitive, so 1 is pressed
                  "row item=ROW subitem=1 value=1 asked=1", "pick response=2 count=2 names=B,A",
                  "pick response=3 count=0 names=", "changed value=1 asked=1",
                  "changed value=1 asked=1", "constructor client=sub", "cancel", "destructor",
                  "sub status=0 response=3", "apply", "ok NAME=/data/chosen.txt", "destructor"));
  // After the run, the navigator selection, the attributes written by apply and ok, and the empty
  // queues show the whole script was consumed.
  EXPECT_THAT(session().cam.navigator_selection, ElementsAre(hlm::sim::find("P1")));
  EXPECT_EQ(hlm::sim::attribute("TESTName"), "/data/chosen.txt");
  EXPECT_EQ(hlm::sim::attribute("TESTApplied"), "yes");
  EXPECT_THAT(session().action_failures, ElementsAre());
  EXPECT_TRUE(session().dialog_scripts.empty());
}

// These fail while the script plays, not while it is parsed. Each failure is recorded, printed to
// stderr behind "[script] ", and must leave no queued answers behind.
TEST_F(ScriptTest, WhatTheUserCouldNotDoFailsTheRun) {
  struct Case {
    std::string script;
    std::string failure;
  };
  const Case kCases[] = {
      {menu(R"({"activate": "ROW", "value": 2})"),
       "run.json: at /actions/0/actions/0: ROW is not sensitive"},
      {menu(R"({"set": "LOCKED", "string": "x"})"),
       "run.json: at /actions/0/actions/0: LOCKED is not sensitive"},
      {menu(R"({"set": "MENU", "integer": 1})"),
       "run.json: at /actions/0/actions/0: MENU has no option 1 (it has 0)"},
      {menu(R"({"activate": "ROW", "filebox": "/x"})"),
       "run.json: at /actions/0/actions/0/filebox: no file box asked for this answer"},
      {menu(R"({"activate": "ROW", "select": ["A"]})"),
       "run.json: at /actions/0/actions/0/select: no selection dialog asked for this answer"},
      {menu(R"({"activate": "ROW", "dialog": "hlmtest.dlg", "close": "ok"})"),
       "run.json: at /actions/0/actions/0: ROW did not open hlmtest.dlg"},
      {R"({"actions": [{"open_menu": "unregistered.dlg", "close": "ok"}]})",
       "run.json: at /actions/0: no menu item opens unregistered.dlg: the plug-in did not "
       "register it"},
      {R"({"actions": [{"filebox": "/left/over"}]})",
       "run.json: answers were left that no dialog asked for"},
  };
  // A dialog directory with a second dialog that nobody registers.
  TempDir dialogs;
  // hlmtest.dlg is copied so the other cases still open. unregistered.dlg exists and opens, so the
  // failure is the missing registration, not a missing file as in the absent.dlg parse case.
  std::filesystem::copy_file(std::string(HLM_TEST_DIALOGS) + "/hlmtest.dlg",
                             dialogs / "hlmtest.dlg");
  write_file(dialogs / "unregistered.dlg", "dialog \"Nobody's\"\n");
  hlm::sim::set_dialog_directory(dialogs.path());
  for (const auto& c : kCases) {
    // The session persists between cases, so each case's failures are cleared before it plays.
    session().action_failures.clear();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(play(c.script)) << c.script;
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_THAT(session().action_failures, ElementsAre(c.failure)) << c.script;
    EXPECT_THAT(printed, HasSubstr("[script] " + c.failure + "\n"));
    EXPECT_TRUE(session().filebox_answers.empty());
    EXPECT_TRUE(session().selection_answers.empty());
    EXPECT_TRUE(session().dialog_scripts.empty());
  }
}

// Every one of these is refused by parse_script itself, before anything is played.
TEST_F(ScriptTest, BrokenScriptsNameFilePlaceAndProblem) {
  struct Case {
    std::string text;
    std::string message;  // after "run.json: "
  };
  const Case kCases[] = {
      {"{\"actions\": [", "not valid JSON: parse error at line 1"},
      {"{}", "at /: missing \"actions\""},
      {R"({"actions": {}})", "at /actions: expected an array, found an object"},
      {R"({"actions": [{"wave": 1}]})", "at /actions/0: not an action"},
      {R"({"actions": [{"navigator": [], "filebox": null}]})",
       "at /actions/0/filebox: unknown key"},
      {R"({"actions": [{"navigator": [], "set": "NAME"}]})",
       "at /actions/0: an action does one thing"},
      {R"({"actions": [{"set": "NAME", "string": "x"}]})",
       "at /actions/0: this action needs an open dialog"},
      {menu(R"({"open_menu": "hlmtest.dlg", "close": "ok"})"),
       "at /actions/0/actions/0: the menu cannot be used while a dialog is open"},
      {R"({"actions": [{"open_menu": "absent.dlg", "close": "ok"}]})",
       std::string("at /actions/0/open_menu: ") + HLM_TEST_DIALOGS +
           "/absent.dlg: cannot open the dialog file"},
      {menu(R"({"set": "NOPE", "string": "x"})"),
       "at /actions/0/actions/0/set: NOPE is not an item of hlmtest.dlg"},
      {menu(R"({"set": "NAME", "integer": 1})"),
       "at /actions/0/actions/0/integer: NAME is a text item"},
      {menu(R"({"set": "SWITCH", "integer": 1})"),
       "at /actions/0/actions/0/integer: SWITCH is a toggle item"},
      {menu(R"({"set": "NAME"})"), "at /actions/0/actions/0: give the value"},
      {menu(R"({"set": "NAME", "string": "a", "strings": []})"),
       "at /actions/0/actions/0/strings: one value at a time"},
      {menu(R"({"set": "CHOICE", "integer": 5})"),
       "at /actions/0/actions/0/integer: CHOICE has no option 5"},
      {menu(R"({"activate": "ROW", "value": [0, 3]})"),
       "at /actions/0/actions/0/value: ROW has no option 3"},
      {menu(R"({"activate": "BROWSE", "value": 1})"),
       "at /actions/0/actions/0/value: BROWSE is pressed without a value"},
      {menu(R"({"activate": "PICK", "select": ["A", "X"]})"),
       "at /actions/0/actions/0/select/1: no solid named X"},
      {R"({"actions": [{"navigator": ["A"]}]})",
       "at /actions/0/navigator/0: no program group, geometry group or operation named A"},
      {R"({"actions": [{"open_menu": "hlmtest.dlg"}]})", "at /actions/0: missing \"close\""},
      {R"({"actions": [{"open_menu": "hlmtest.dlg", "close": "done"}]})",
       "at /actions/0/close: expected \"ok\", \"apply\" or \"cancel\""},
      {menu(R"({"press": "ok"})"), "at /actions/0/actions/0/press: only \"apply\" is pressed here"},
      {menu(R"({"activate": "SUB", "close": "ok"})"),
       "at /actions/0/actions/0: \"actions\" and \"close\" belong to a \"dialog\""},
      {menu(R"({"set": "NAME", "string": "x", "colour": 1})"),
       "at /actions/0/actions/0/colour: unknown key"},
      {menu(R"({"changed": "COUNT", "integer": 1.5})"),
       "at /actions/0/actions/0/integer: expected an integer, found a number"},
  };
  for (const auto& c : kCases) {
    try {
      hlm::sim::parse_script(c.text, "run.json");
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const InputError& e) {
      EXPECT_EQ(std::string(e.what()).rfind("run.json: " + c.message, 0), 0u)
          << "got:    " << e.what() << "\nwanted: run.json: " << c.message;
    }
  }
  // A script file that cannot be read is refused with the same error type.
  EXPECT_THROW(hlm::sim::read_script("/nonexistent/run.json"), InputError);
}

// This is not a fixture test, so it resets the host at its start and end, and restores the dialog
// directory itself.
TEST(ScriptDocs, DocumentedExamplesFitTheShippedDialogsAndTheDocumentedPart) {
  hlm::sim::reset();
  TempDir dir;
  std::string part;
  for (const std::string& block : documented_json("part-document.md")) {
    if (block.find("/parts/bracket.prt") != std::string::npos) part = block;
  }
  ASSERT_FALSE(part.empty());
  // Captures each referenced solid file's format and name, so a box of that format can be written
  // there and the documented part loads.
  const std::regex file(R"re("(step|stl|brep)": "([^"]+)")re");
  for (std::sregex_iterator it(part.begin(), part.end(), file), end; it != end; ++it) {
    hlm_host_test::write_box_file((*it)[1].str(), dir / (*it)[2].str());
  }
  write_file(dir / "bracket.json", part);
  hlm::sim::Document::load(dir / "bracket.json");
  hlm::sim::set_dialog_directory(shipped_dialogs());
  int scripts = 0;
  for (const std::string& block : documented_json("script.md")) {
    // Only blocks that begin as a whole script are parsed. Exactly two are expected, so a
    // documented script that stops matching this opening is also caught.
    if (block.rfind("{\n  \"actions\"", 0) != 0) continue;
    ++scripts;
    EXPECT_NO_THROW(hlm::sim::parse_script(block, "script.md")) << block;
  }
  EXPECT_EQ(scripts, 2);
  hlm::sim::set_dialog_directory("");
  hlm::sim::reset();
}

// --- the common run ------------------------------------------------------------

// Stands in for the main dialog's callbacks: records what the flags' actions
// make it see, and switches the select buttons as the plug-in does.
struct MainDialogRecorder {
  // Static, because the styler callbacks are plain functions with no recorder instance. SetUp
  // clears both fields for each test.
  static inline std::vector<std::string> seen;
  static inline bool has_model = false;

  // Like the plug-in: a kind with no model yet offers only button 0, and one that has a model
  // offers buttons 1 and 2.
  static int icons(int dialog, void*, UF_STYLER_item_value_type_p_t data) {
    seen.push_back("icon " + std::to_string(data->value.integer));
    auto& buttons = hlm::sim::item(dialog, "GEOMETRYBUTTONS").sensitivity;
    buttons = has_model ? std::vector<int>{0, 1, 1} : std::vector<int>{1, 0, 0};
    return 0;
  }
  // The selection's answers come from the script. Each name gets a leading space, and the trace
  // records which ICONS kind was active.
  static int geometry(int dialog, void*, UF_STYLER_item_value_type_p_t data) {
    int response = 0, count = 0;
    tag_t* objects = nullptr;
    UF_UI_select_with_class_dialog("m", "t", 0, nullptr, nullptr, &response, &count, &objects);
    std::string names;
    for (int i = 0; i < count; ++i) names += " " + *hlm::sim::object_name(objects[i]);
    UF_free(objects);
    seen.push_back("geometry button " + std::to_string(data->value.integer) + " icon " +
                   std::to_string(hlm::sim::item(dialog, "ICONS").integer) + ":" + names);
    return 0;
  }
  // The names of the selected navigator objects are concatenated with no separator.
  static int toolpath(int dialog, void*, UF_STYLER_item_value_type_p_t data) {
    std::string selected;
    for (tag_t t : session().cam.navigator_selection) selected += *hlm::sim::object_name(t);
    seen.push_back("toolpath " + std::to_string(data->value.integer) + " mode " +
                   std::to_string(hlm::sim::item(dialog, "TP_MODE").integer) + " " + selected);
    return 0;
  }
  static int ok(int dialog, void*, UF_STYLER_item_value_type_p_t) {
    seen.push_back("ok " + hlm::sim::item(dialog, "OUTPUT_DIR").text + " " +
                   hlm::sim::item(dialog, "FILE_NAME").text);
    return UF_UI_CB_EXIT_DIALOG;
  }
};

// Registers recorder callbacks for the shipped hlmverify.dlg, against four solids and two program
// groups. TearDown clears the dialog directory before the host is torn down.
class CommonRunTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    hlm::sim::set_dialog_directory(shipped_dialogs());
    hlm::sim::create_part("/parts/test.prt", 1);
    for (const char* name : {"DESIGN", "BLANK", "VISE", "CLAMP"}) {
      hlm::sim::add_inline_solid(name, {triangle()});
    }
    hlm::sim::init_cam();
    hlm::sim::add_program_group(session().cam.program_root, "ROUGH");
    hlm::sim::add_program_group(session().cam.program_root, "FINISH");
    MainDialogRecorder::seen.clear();
    MainDialogRecorder::has_model = false;
    UF_MB_add_styler_actions(registration);
  }
  void TearDown() override {
    hlm::sim::set_dialog_directory("");
    HostTest::TearDown();
  }

  // Five entries, counting the terminator.
  UF_STYLER_callback_info_t callbacks[5] = {
      {UF_STYLER_DIALOG_INDEX, UF_STYLER_OK_CB, 0, MainDialogRecorder::ok},
      {"ICONS", UF_STYLER_ACTIVATE_CB, 0, MainDialogRecorder::icons},
      {"GEOMETRYBUTTONS", UF_STYLER_ACTIVATE_CB, 1, MainDialogRecorder::geometry},
      {"TP_ADD_REMOVE", UF_STYLER_ACTIVATE_CB, 0, MainDialogRecorder::toolpath},
      {UF_STYLER_NULL_OBJECT, UF_STYLER_NO_CB, 0, nullptr}};
  UF_MB_styler_actions_t registration[2] = {{"hlmverify.dlg", nullptr, callbacks},
                                            {nullptr, nullptr, nullptr}};
};

// Design selects icon 0 and fixture selects icon 2, each followed by a press of button 0 with its
// solids. Toolpaths keep the order given. OK reports the output directory and base name.
TEST_F(CommonRunTest, FlagsBecomeTheMainDialogsActions) {
  hlm::hlmhost::CommonRun run;
  run.output_dir = "/out";
  run.base_name = "bracket";
  run.design = {"DESIGN"};
  run.fixture = {"VISE", "CLAMP"};
  run.toolpaths = {"FINISH", "ROUGH"};
  EXPECT_TRUE(hlm::sim::run_script(hlm::hlmhost::common_run_script(run)));
  EXPECT_THAT(MainDialogRecorder::seen,
              ElementsAre("icon 0", "geometry button 0 icon 0: DESIGN", "icon 2",
                          "geometry button 0 icon 2: VISE CLAMP", "toolpath 0 mode 0 FINISH",
                          "toolpath 0 mode 0 ROUGH", "ok /out bracket"));
  EXPECT_THAT(session().action_failures, ElementsAre());

  // A kind that has a model already offers button 1 to replace it.
  MainDialogRecorder::seen.clear();
  // With has_model set, only buttons 1 and 2 are sensitive, so stock is loaded through button 1.
  MainDialogRecorder::has_model = true;
  hlm::hlmhost::CommonRun replace;
  replace.stock = {"BLANK"};
  EXPECT_TRUE(hlm::sim::run_script(hlm::hlmhost::common_run_script(replace)));
  EXPECT_THAT(MainDialogRecorder::seen,
              ElementsAre("icon 1", "geometry button 1 icon 1: BLANK", "ok  "));

  // --ok alone: open and press OK.
  MainDialogRecorder::seen.clear();
  // An empty run yields only OK, with an empty directory and name (hence the two spaces).
  EXPECT_TRUE(hlm::sim::run_script(hlm::hlmhost::common_run_script({})));
  EXPECT_THAT(MainDialogRecorder::seen, ElementsAre("ok  "));
}

// Names are checked while the script is built, not while it plays, and the message names the flag.
// A program group's name given as a solid is refused, and so is a solid's name given as a program
// group.
TEST_F(CommonRunTest, UnknownNamesAreRefusedByFlag) {
  struct Case {
    hlm::hlmhost::CommonRun run;
    const char* message;
  };
  hlm::hlmhost::CommonRun stock, toolpaths, group_as_solid;
  stock.stock = {"BLANK", "BLANKET"};
  toolpaths.toolpaths = {"DESIGN"};
  group_as_solid.design = {"ROUGH"};
  const Case kCases[] = {
      {stock, "--stock: no solid named BLANKET"},
      {toolpaths, "--toolpaths: no program group named DESIGN"},
      {group_as_solid, "--design: no solid named ROUGH"},
  };
  for (const auto& c : kCases) {
    try {
      hlm::hlmhost::common_run_script(c.run);
      ADD_FAILURE() << c.message;
    } catch (const InputError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

}  // namespace
}  // namespace hlm_host_test
