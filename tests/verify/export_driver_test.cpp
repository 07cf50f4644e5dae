// The export run of OK and Apply, driven through the main dialog of the
// stand-in host: output names, the verifier's argument vector, what is
// written and recorded on each path, and the mended faults.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "common/atomic_file.h"
#include "uf_ui.h"
#include "verify/plugin_fixture.h"

using namespace hlm;

namespace {

// What the plug-in wrote to the host's session log, a line each.
std::string logged() {
  // Only records of kind "log" are kept, each followed by a newline, so a search can match a whole
  // logged line with its end.
  std::string text;
  for (const auto& record : hlm::sim::session().ui) {
    if (record.kind == "log") text += record.text + "\n";
  }
  return text;
}

using namespace hlm_verify_test;
using Words = std::vector<std::string>;

// One triangle is all a model needs.
tag_t add_block() {
  sim::Triangle t{};
  t.vertices = {{{0, 0, 0}, {10, 0, 0}, {0, 10, 0}}};
  t.normals = {{{0, 0, 1}, {0, 0, 1}, {0, 0, 1}}};
  return sim::add_inline_solid("BLOCK", {t});
}

// Makes the fixture's operation_, select_operation and set_attribute public. The prepare functions
// of the control-character test receive the test by reference and need to reach them.
class ExportTest : public PluginTest {
 public:
  using PluginTest::operation_;
  using PluginTest::select_operation;
  using PluginTest::set_attribute;

 protected:
  // std::nullopt means the part has no attribute of that title.
  std::optional<std::string> attribute(const std::string& title) { return sim::attribute(title); }
  // True when any shown message has exactly this text, whatever its title.
  bool has_message(const std::string& text) {
    for (const Message& m : messages()) {
      if (m.text == text) return true;
    }
    return false;
  }
};

// Each case runs OK on a fresh host and checks the launcher's words. A given template, or the
// unit's default template (ug_initm.usr for units 1, ug_init.usr for units 2), is passed as usr=
// followed by fitall. An in-process file replaces both with ip=. Every case ends with addusr=
// naming the written user file. Per-program attributes carry the program group's name, as in
// HLMPROGRAM_1UsrTemplate, and carry no name when no operation is selected.
TEST_F(ExportTest, CommandLineCases) {
  struct Case {
    const char* name;
    int units;
    bool select_operation;
    std::string output_dir;  // typed into OUTPUT_DIR
    std::string user_template, in_process;
    std::vector<std::pair<std::string, std::string>> attributes;  // of the part before the run
    Words words_after_launcher;
    std::string usr_path;  // where the user file (and beside it the tool library) lands
    // An attribute expected as std::nullopt must be absent after the run, even if the case set it
    // before.
    std::vector<std::pair<std::string, std::optional<std::string>>> expected_attributes;
  };
  const std::string o = out();
  const std::string lib = library();
  const std::vector<Case> cases = {
      {"output directory without a trailing /",
       1,
       true,
       o,
       "",
       "",
       {},
       {"usr=" + lib + "/ug_initm.usr", "fitall", "addusr=" + o + "/bracket.usr"},
       o + "/bracket.usr",
       {{"HLMOutputDir", o}, {"HLMBaseFileName", "bracket"}, {"HLMPROGRAM_1UsrTemplate", {}}}},
      {"output directory with a trailing /",
       1,
       true,
       o + "/",
       "",
       "",
       {},
       {"usr=" + lib + "/ug_initm.usr", "fitall", "addusr=" + o + "/bracket.usr"},
       o + "/bracket.usr",
       {{"HLMOutputDir", o + "/"}}},
      {"in-process file and template: only ip=, both remembered",
       1,
       true,
       o,
       "/jobs/mill.usr",
       "/jobs/stage1.ip",
       {},
       {"ip=/jobs/stage1.ip", "addusr=" + o + "/bracket.usr"},
       o + "/bracket.usr",
       {{"HLMPROGRAM_1UsrTemplate", "/jobs/mill.usr"},
        {"HLMPROGRAM_1InProcess", "/jobs/stage1.ip"}}},
      {"a template alone",
       1,
       true,
       o,
       "/jobs/mill.usr",
       "",
       {{"HLMPROGRAM_1InProcess", "/old/stage.ip"}},
       {"usr=/jobs/mill.usr", "fitall", "addusr=" + o + "/bracket.usr"},
       o + "/bracket.usr",
       {{"HLMPROGRAM_1UsrTemplate", "/jobs/mill.usr"}, {"HLMPROGRAM_1InProcess", {}}}},
      {"neither given in an inch part: the inch default template",
       2,
       true,
       o,
       "",
       "",
       {},
       {"usr=" + lib + "/ug_init.usr", "fitall", "addusr=" + o + "/bracket.usr"},
       o + "/bracket.usr",
       {}},
      {"mode 3 with Zephran: optimize first, then batchp and the fast-mill words",
       1,
       true,
       o,
       "",
       "",
       {{"HLMProcessMode", "1"}, {"HLMProcessCutMode", "1"}, {"HLMProcessOpMode", "1"}},
       {"usr=" + lib + "/ug_initm.usr", "fitall", "addusr=" + o + "/bracket.usr", "optimize",
        "batchp", "CUTMETHD=fastmill", "DSPRES=auto", "MRESAUTO=on"},
       o + "/bracket.usr",
       {}},
      {"no program group: the attributes carry no group name",
       1,
       false,
       o,
       "/jobs/mill.usr",
       "",
       {},
       {"usr=/jobs/mill.usr", "fitall", "addusr=" + o + "/bracket.usr"},
       o + "/bracket.usr",
       {{"HLMUsrTemplate", "/jobs/mill.usr"}, {"HLMInProcess", {}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts from a fresh host and an empty output folder, so launches, files and
    // attributes of the previous case cannot leak in.
    fresh_host();
    fs::remove_all(out());
    fs::create_directories(out());
    make_part("/parts/bracket.prt", c.units);
    // Without a selected operation there is no program group, so the attribute titles lose their
    // group name.
    if (!c.select_operation) sim::session().cam.navigator_selection.clear();
    for (const auto& [title, value] : c.attributes) set_attribute(title, value);
    // Stdout is captured only to keep the run quiet. The checks read the session log instead.
    testing::internal::CaptureStdout();
    // The actions run in order on the open dialog before OK. FILE_NAME is left empty, so the base
    // name comes from the part, here "bracket".
    run_main_dialog({[&](int d) { set_text(d, "OUTPUT_DIR", c.output_dir); },
                     [&](int d) { set_text(d, "FILE_NAME", ""); },
                     [&](int d) { set_text(d, "USR_FILE", c.user_template); },
                     [&](int d) { set_text(d, "IP_FILE", c.in_process); }});
    testing::internal::GetCapturedStdout();
    const std::string printed = logged();
    // The launcher itself is always the first word; the cases list only the words after it.
    Words expected = {launcher()};
    expected.insert(expected.end(), c.words_after_launcher.begin(), c.words_after_launcher.end());
    ASSERT_EQ(launches().size(), 1u);
    EXPECT_EQ(launches()[0], expected);
    // The log shows the same words joined into one shell command line.
    EXPECT_NE(printed.find("TORVANE started: " + shell_command_line(expected) + "\n"),
              std::string::npos)
        << printed;
    EXPECT_TRUE(fs::exists(c.usr_path));
    // The tool library sits beside the user file. Dropping the last four characters removes ".usr"
    // before ".tls" is added.
    std::string tls_path = c.usr_path.substr(0, c.usr_path.size() - 4) + ".tls";
    EXPECT_TRUE(fs::exists(tls_path));
    for (const auto& [title, value] : c.expected_attributes)
      EXPECT_EQ(attribute(title), value) << title;
  }
}

// An empty output directory writes bare file names into the working directory, and addusr= takes
// the relative name. The empty value is not stored, so the part keeps its earlier directory.
TEST_F(ExportTest, AnEmptyOutputDirectoryWritesIntoTheCurrentDirectoryAndKeepsTheOldOne) {
  make_part();
  set_attribute("HLMOutputDir", "/earlier/dir");
  fs::create_directories(dir_ / "cwd");
  ScopedCwd cwd(dir_ / "cwd");
  testing::internal::CaptureStdout();
  run_main_dialog(
      {[](int d) { set_text(d, "OUTPUT_DIR", ""); }, [](int d) { set_text(d, "FILE_NAME", ""); }});
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(fs::exists(dir_ / "cwd/bracket.tls"));
  EXPECT_TRUE(fs::exists(dir_ / "cwd/bracket.usr"));
  ASSERT_EQ(launches().size(), 1u);
  EXPECT_EQ(launches()[0].back(), "addusr=bracket.usr");
  EXPECT_EQ(attribute("HLMOutputDir"), "/earlier/dir");
}

// Without the products variable, the run still writes both files and shows the error exactly once,
// but launches nothing. The base name and output directory are stored before the stop; HLMFileType
// and HLMProcessMode are not.
TEST_F(ExportTest, WithoutHalmorProductsTheFilesAreWrittenButNothingIsLaunchedOrSaved) {
  make_part();
  ScopedEnv no_products("HALMOR_PRODUCTS", std::nullopt);
  run_export();
  const Message missing = {"Error!!!", "Could not find HALMOR_PRODUCTS directory.",
                           UF_UI_MSG_POS_CURSOR};
  const std::vector<Message> shown = messages();
  EXPECT_EQ(std::count(shown.begin(), shown.end(), missing), 1);
  EXPECT_TRUE(fs::exists(out() + "/bracket.tls"));
  EXPECT_TRUE(fs::exists(out() + "/bracket.usr"));
  EXPECT_TRUE(launches().empty());
  // The names of the run were recorded before the stop; the settings were not.
  EXPECT_EQ(attribute("HLMBaseFileName"), "bracket");
  EXPECT_EQ(attribute("HLMOutputDir"), out());
  EXPECT_EQ(attribute("HLMFileType"), std::nullopt);
  EXPECT_EQ(attribute("HLMProcessMode"), std::nullopt);
}

// With no CAM session, no file is written and no base name is stored. The dialog's settings are
// still saved, each with value "0".
TEST_F(ExportTest, WithoutACamSessionNothingIsWrittenButTheSettingsAreSaved) {
  make_part();
  sim::session().cam.initialized = false;
  run_export();
  EXPECT_TRUE(fs::is_empty(out()));
  EXPECT_TRUE(launches().empty());
  EXPECT_EQ(attribute("HLMBaseFileName"), std::nullopt);
  EXPECT_EQ(attribute("HLMFileType"), "0");
  EXPECT_EQ(attribute("HLMProcessMode"), "0");
  EXPECT_EQ(attribute("HLMFilePartTol"), "0");
}

// The missing output folder is not created, so writing the user file fails and the launcher is
// never started.
TEST_F(ExportTest, AUserFileThatCannotBeWrittenIsNotLaunched) {
  make_part();
  run_main_dialog({[this](int d) { set_text(d, "OUTPUT_DIR", dir_ / "missing/dir"); }});
  EXPECT_FALSE(fs::exists(dir_ / "missing"));
  EXPECT_TRUE(launches().empty());
  EXPECT_EQ(attribute("HLMFileType"), "0");  // the settings are still saved
}

// Shell characters in the base name and the template stay inside single words of the argument
// vector, and no shell sees them. The log line writes the template's own single quote as '\''
// inside a single-quoted word.
TEST_F(ExportTest, HostileNamesReachTheLauncherAsSingleWords) {
  make_part();
  const std::string base = "my part; touch x `id` $(id)";
  const std::string user_template = "/jobs/it's \"quoted\" $HOME; rm -rf x.usr";
  testing::internal::CaptureStdout();
  run_main_dialog({[this](int d) { set_text(d, "OUTPUT_DIR", out()); },
                   [&](int d) { set_text(d, "FILE_NAME", base); },
                   [&](int d) { set_text(d, "USR_FILE", user_template); }});
  testing::internal::GetCapturedStdout();
  const std::string printed = logged();
  const Words expected = {launcher(), "usr=" + user_template, "fitall",
                          "addusr=" + out() + "/" + base + ".usr"};
  ASSERT_EQ(launches().size(), 1u);
  EXPECT_EQ(launches()[0], expected);
  EXPECT_TRUE(fs::exists(out() + "/" + base + ".usr"));
  EXPECT_NE(printed.find("'usr=/jobs/it'\\''s \"quoted\" $HOME; rm -rf x.usr' fitall"),
            std::string::npos)
      << printed;
}

TEST_F(ExportTest, NameReferencesAreExpandedInEveryOutputAndTheUserFileNamesTheFilesWritten) {
  // One rule for every output name: "$NAME" and "${NAME}" are expanded, as
  // the model files always were; the part keeps the names as typed.
  make_part();
  // The block is picked below through the geometry buttons, which makes the run write a .stk file
  // as well.
  const tag_t block = add_block();
  ScopedEnv place("HLM_TEST_PLACE", "elsewhere");
  ScopedEnv folder("HLM_TEST_OUT", out());
  testing::internal::CaptureStdout();
  run_main_dialog({[](int d) { set_text(d, "OUTPUT_DIR", "${HLM_TEST_OUT}"); },
                   [](int d) { set_text(d, "FILE_NAME", "part$HLM_TEST_PLACE"); },
                   [](int d) {
                     // TP_MODE 0 with the add button writes a toolpath for the selected program,
                     // named base_PROGRAM_1_0.cls.
                     sim::item(d, "TP_MODE").integer = 0;
                     sim::fire_callback(d, "TP_ADD_REMOVE", UF_STYLER_ACTIVATE_CB, 0);
                   },
                   [block](int d) {
                     sim::fire_callback(d, "ICONS", UF_STYLER_ACTIVATE_CB, 1);
                     // The queued answer is what the host's selection returns when the geometry
                     // button asks for objects, here the block with OK.
                     sim::session().selection_answers.push_back({UF_UI_OK, {block}});
                     sim::fire_callback(d, "GEOMETRYBUTTONS", UF_STYLER_ACTIVATE_CB, 0);
                   }});
  testing::internal::GetCapturedStdout();
  // Every written name uses the expanded values: "${HLM_TEST_OUT}" becomes out() and
  // "part$HLM_TEST_PLACE" becomes "partelsewhere".
  const std::string named = out() + "/partelsewhere";
  EXPECT_EQ(hlm_test::directory_entries(out()),
            (std::vector<std::string>{"partelsewhere.stk", "partelsewhere.tls", "partelsewhere.usr",
                                      "partelsewhere_PROGRAM_1_0.cls"}));
  const std::string usr = read_file(named + ".usr");
  EXPECT_NE(usr.find("TOOL_LIBRARY_FILENAME\t\tTLIBFNAM\t" + named + ".tls\n"), std::string::npos)
      << usr;
  EXPECT_NE(usr.find("    FILE\t\t= " + named + "_PROGRAM_1_0.cls\n"), std::string::npos) << usr;
  EXPECT_NE(usr.find("(" + named + ".stk)\n"), std::string::npos) << usr;
  // No '$' may remain anywhere in the user file, so every name in it has been expanded.
  EXPECT_EQ(usr.find('$'), std::string::npos) << usr;
  ASSERT_EQ(launches().size(), 1u);
  EXPECT_EQ(launches()[0].back(), "addusr=" + named + ".usr");
  EXPECT_EQ(attribute("HLMOutputDir"), "${HLM_TEST_OUT}");
  EXPECT_EQ(attribute("HLMBaseFileName"), "part$HLM_TEST_PLACE");
}

// With writes failing from the start, both files fail and the earlier files stay whole, with
// nothing else left in the folder. A message gives the cause of each failure, and one more
// explains why nothing was launched.
TEST_F(ExportTest, AUserFileNotWrittenInThisRunIsNotLaunchedAndTheCauseIsNamed) {
  make_part();
  write_file(out() + "/bracket.usr", "earlier user file\n");
  write_file(out() + "/bracket.tls", "earlier tool library\n");
  simulate_full_disk_after(0, ENOSPC);
  testing::internal::CaptureStdout();
  run_export();
  testing::internal::GetCapturedStdout();
  // Reset at once so the full disk cannot reach the second run below or later tests.
  simulate_full_disk_after(std::nullopt);
  // The earlier user file would start the verifier on stale settings.
  EXPECT_TRUE(launches().empty());
  EXPECT_EQ(read_file(out() + "/bracket.usr"), "earlier user file\n");
  EXPECT_EQ(read_file(out() + "/bracket.tls"), "earlier tool library\n");
  // Only the two earlier files are listed, so a failed write leaves no extra file beside them.
  EXPECT_EQ(hlm_test::directory_entries(out()),
            (std::vector<std::string>{"bracket.tls", "bracket.usr"}));
  EXPECT_TRUE(has_message("Can't write " + out() + "/bracket.tls: No space left on device"));
  EXPECT_TRUE(has_message("Can't write " + out() + "/bracket.usr: No space left on device"));
  EXPECT_TRUE(has_message("TORVANE was not started: the user file of this run was not written."));
  EXPECT_EQ(attribute("HLMFileType"), "0");  // the settings are still saved

  // With room again the run writes and launches its own file.
  sim::session().ui.clear();
  testing::internal::CaptureStdout();
  run_export();
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(launches().size(), 1u);
  EXPECT_TRUE(read_file(out() + "/bracket.usr").starts_with("TORVANE-user\n"));
}

TEST_F(ExportTest, AValueTheUserFileCannotCarryIsRefusedBeforeAnythingIsWritten) {
  // The user file has no escape: a line break in a value would start a
  // keyword line of its own. Each case puts one into a value of its own
  // setting; nothing is written, the earlier files stay, nothing starts.
  struct Case {
    const char* what;
    std::function<void(ExportTest&)> prepare;  // the part and its settings
    Actions actions;                           // in the dialog, before OK
    std::string shown;                         // the setting and the value
  };
  // Builds a fresh part and CAM setup in which the case sets the program group name, tool name,
  // machine text and MCS name, then selects its one operation. Each case puts a control character
  // into exactly one of them.
  const auto program_with = [](const std::string& group, const std::string& tool,
                               const std::string& machine_text, const std::string& mcs) {
    return [=](ExportTest& test) {
      sim::create_part("/parts/bracket.prt", 1);
      sim::init_cam();
      const sim::Session& s = sim::session();
      const tag_t csys = sim::add_csys("CSYS", sim::kIdentity9, {0, 0, 0});
      const tag_t geometry = sim::add_geometry_group(s.cam.geometry_root, mcs, csys);
      const tag_t program = sim::add_program_group(s.cam.program_root, group, machine_text);
      test.operation_ = sim::add_operation(program, "OP1", sim::add_tool(tool, end_mill_params()),
                                           geometry, {{0, 0, 50}, {10, 0, 5}});
      test.select_operation();
    };
  };
  const auto plain = program_with("PROGRAM_1", "EM10", "", "MCS_MILL");
  // Runs a preparation, then stores the given part attributes, for example HLMProcessToolpathType
  // 1 for G-code toolpaths.
  const auto then = [](auto first, std::vector<std::pair<std::string, std::string>> attributes) {
    return [=](ExportTest& test) {
      first(test);
      for (const auto& [title, value] : attributes) test.set_attribute(title, value);
    };
  };
  const auto add_toolpath = [](int d) {
    sim::item(d, "TP_MODE").integer = 0;
    sim::fire_callback(d, "TP_ADD_REMOVE", UF_STYLER_ACTIVATE_CB, 0);
  };
  // Each message starts with this text and ends with the setting's label, its keyword in brackets
  // and the quoted value. The control character is written as an escape such as \n, \r, \t or
  // \x01.
  const std::string lead =
      "A line break or another control character cannot be written to the user file, so no "
      "file was written. Change ";
  const std::vector<Case> cases = {
      {"base name",
       plain,
       {[](int d) { set_text(d, "FILE_NAME", "bra\ncket"); }},
       "the file name (FILE_NAME): \"bra\\ncket\""},
      {"output folder",
       plain,
       {[this](int d) { set_text(d, "OUTPUT_DIR", out() + "\r"); }},
       "the output directory (OUTPUT_DIR): \"" + out() + "\\r\""},
      {"program group name",
       program_with("PROG\nTOOL_PATH_UNITS inch", "EM10", "", "MCS_MILL"),
       {add_toolpath},
       "a toolpath file (FILE): \"" + out() + "/bracket_PROG\\nTOOL_PATH_UNITS inch_0.cls\""},
      {"geometry group name in G-code mode",
       then(program_with("PROGRAM_1", "EM10", "", "MCS\x01MILL"),
            {{"HLMProcessToolpathType", "1"}}),
       {[](int d) { sim::item(d, "TOOLPATH_LIST").strings = {"/nc/a.ptp"}; }},
       "the coordinate system of a toolpath file (ORIENT): \"MCS\\x01MILL\""},
      {"tool name in G-code mode",
       then(program_with("PROGRAM_1", "EM\n10", "", "MCS_MILL"), {{"HLMProcessToolpathType", "1"}}),
       {},
       "a tool name (TC_CUTTER_ID): \"EM\\n10\""},
      {"machine text",
       then(program_with("PROGRAM_1", "EM10", "MILL\nG0 X999", "MCS_MILL"),
            {{"HLMProcessOpMode", "1"}}),
       {},
       "the machine text of the program group (ZEPHRAN_MACHINE): \"MILL\\nG0 X999\""},
      {"Zephran library",
       then(plain, {{"HLMProcessOpMode", "1"}, {"HLMProcessOpLibname", "/lib/z\tx.olb"}}),
       {},
       "the Zephran library (ZEPHRAN_LIB_FILENAME): \"/lib/z\\tx.olb\""},
      {"a file picked in the file box",
       plain,
       {[](int d) {
         // TP_MODE 1 takes the toolpath file from the file box, whose queued answer carries the
         // line break.
         sim::item(d, "TP_MODE").integer = 1;
         sim::session().filebox_answers.push_back("/nc/a.cls\nEND_USER_FILE");
         sim::fire_callback(d, "TP_ADD_REMOVE", UF_STYLER_ACTIVATE_CB, 0);
       }},
       "a toolpath file (FILE): \"/nc/a.cls\\nEND_USER_FILE\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh_host();
    fs::remove_all(out());
    // Earlier files are written before every case so that the checks below can show they were left
    // untouched.
    write_file(out() + "/bracket.usr", "earlier user file\n");
    write_file(out() + "/bracket.tls", "earlier tool library\n");
    c.prepare(*this);
    // Each case writes into out() under the name bracket; the case's own actions run after these.
    Actions actions = {[this](int d) { set_text(d, "OUTPUT_DIR", out()); },
                       [](int d) { set_text(d, "FILE_NAME", "bracket"); }};
    actions.insert(actions.end(), c.actions.begin(), c.actions.end());
    testing::internal::CaptureStdout();
    run_main_dialog(actions);
    testing::internal::GetCapturedStdout();
    // Neither earlier file changes, because the value is refused before anything is written.
    EXPECT_EQ(read_file(out() + "/bracket.usr"), "earlier user file\n");
    EXPECT_EQ(read_file(out() + "/bracket.tls"), "earlier tool library\n");
    EXPECT_TRUE(launches().empty());
    // Nor are the names kept with the part: the next run would meet them.
    EXPECT_EQ(attribute("HLMBaseFileName"), std::nullopt);
    const std::vector<Message> shown = messages();
    // The refusal must be shown exactly once; on failure all shown message lines are printed.
    EXPECT_EQ(std::count(shown.begin(), shown.end(),
                         Message{"Error!!!", lead + c.shown, UF_UI_MSG_POS_CURSOR}),
              1)
        << testing::PrintToString(hlm_test::message_lines());
  }
}

// With the recorder reset, the real launcher is started, and a launcher that records its words is
// written in its place. The planted file must not appear, so the template's backquotes were never
// run by a shell.
TEST_F(ExportTest, TheRealLaunchStartsTheLauncherWithTheSameWords) {
  recorder_.reset();
  make_part();
  const std::string record = dir_ / "record";
  write_recording_launcher(launcher(), record);
  const std::string user_template = "/jobs/a b;`touch " + (dir_ / "planted") + "`.usr";
  testing::internal::CaptureStdout();
  run_export({[&](int d) { set_text(d, "USR_FILE", user_template); }});
  testing::internal::GetCapturedStdout();
  // The record may appear only after the run returns, so it is polled for.
  ASSERT_TRUE(eventually([&] { return fs::exists(record); }));
  EXPECT_EQ(recorded_words(record),
            (Words{"usr=" + user_template, "fitall", "addusr=" + out() + "/bracket.usr"}));
  EXPECT_FALSE(fs::exists(dir_ / "planted"));
}

// No launcher file is written here, so starting it fails. The message names the launcher path and
// the system error, and the settings are saved anyway.
TEST_F(ExportTest, ALauncherThatCannotStartGivesAMessageAndTheSettingsAreStillSaved) {
  recorder_.reset();
  make_part();
  testing::internal::CaptureStdout();
  run_export();
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(
      has_message("Could not start TORVANE: " + launcher() + " (No such file or directory)"));
  EXPECT_EQ(attribute("HLMFileType"), "0");
}

// Values over 132 characters are refused one by one with a message, and the part keeps its earlier
// output directory or has no template attribute at all. The run still uses the full values for its
// files and its launch.
TEST_F(ExportTest, ValuesTooLongForAnAttributeGiveAMessageAndTheRunGoesOn) {
  make_part();
  set_attribute("HLMOutputDir", "/earlier/dir");
  // out() plus "/" and 140 'd' characters is well over the 132-character limit.
  const std::string long_dir = out() + "/" + std::string(140, 'd');
  fs::create_directories(long_dir);
  const std::string long_template = "/jobs/" + std::string(140, 't') + ".usr";
  testing::internal::CaptureStdout();
  run_main_dialog({[&](int d) { set_text(d, "OUTPUT_DIR", long_dir); },
                   [&](int d) { set_text(d, "USR_FILE", long_template); }});
  testing::internal::GetCapturedStdout();
  const std::string prefix =
      "This setting is longer than 132 characters and could not be stored with the part: ";
  EXPECT_TRUE(has_message(prefix + "HLMOutputDir"));
  EXPECT_TRUE(has_message(prefix + "HLMPROGRAM_1UsrTemplate"));
  EXPECT_EQ(attribute("HLMOutputDir"), "/earlier/dir");
  EXPECT_EQ(attribute("HLMPROGRAM_1UsrTemplate"), std::nullopt);
  ASSERT_EQ(launches().size(), 1u);
  // Index 1 is the first word after the launcher.
  EXPECT_EQ(launches()[0][1], "usr=" + long_template);
  EXPECT_TRUE(fs::exists(long_dir + "/bracket.usr"));
  EXPECT_EQ(attribute("HLMFileType"), "0");
}

// The base name is the part file's name without folder or extension; the dot in the folder "v1.2"
// does not cut it.
TEST_F(ExportTest, BaseNamesFromThePartName) {
  struct Case {
    std::string part_name;
    std::string base;
  };
  const std::vector<Case> cases = {
      {"/parts/bracket.prt", "bracket"},
      {"/parts/v1.2/shaft.prt", "shaft"},
      {"bracket.prt", "bracket"},
      {"abc", "abc"},  // shorter than an extension: kept whole
      {"ab", "ab"},
  };
  for (const Case& c : cases) {
    fresh_host();
    // Only a part is needed; default_base_name is called directly, without the dialog.
    sim::create_part(c.part_name, 1);
    EXPECT_EQ(default_base_name(sim::session().part->tag), c.base) << c.part_name;
  }
}

// With the part manager active, the part name is number_revision and the output directory is the
// manager's export directory. Once the manager is inactive, the output directory is empty.
TEST_F(ExportTest, APartManagerNameIsNumberAndRevision) {
  make_part();
  sim::PartManager& manager = sim::session().part_manager;
  manager.active = true;
  manager.export_directory = "/plm/export";
  manager.number = "100234";
  manager.revision = "C";
  sim::session().part->name = "@DB/100234/C";
  tag_t part = sim::session().part->tag;
  EXPECT_EQ(get_part_name(part), "100234_C");
  EXPECT_EQ(get_output_dir(part), "/plm/export");
  manager.active = false;
  EXPECT_EQ(get_output_dir(part), "");
}

// Through the dialog, the short part name "ab" also becomes the stored base name and the name of
// both files.
TEST_F(ExportTest, AShortPartNameGivesTheWholeNameAsBaseName) {
  make_part("ab", 1);
  testing::internal::CaptureStdout();
  run_main_dialog({[this](int d) { set_text(d, "OUTPUT_DIR", out()); },
                   [](int d) { set_text(d, "FILE_NAME", ""); }});
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(attribute("HLMBaseFileName"), "ab");
  EXPECT_TRUE(fs::exists(out() + "/ab.tls"));
  EXPECT_TRUE(fs::exists(out() + "/ab.usr"));
}

// The run stops early, yet Apply still returns continue and OK returns exit. The user file written
// before the stop exists.
TEST_F(ExportTest, OkClosesTheDialogAndApplyKeepsItOpenWhateverTheRunDid) {
  make_part();
  ScopedEnv no_products("HALMOR_PRODUCTS", std::nullopt);  // the run stops early
  // Opened directly rather than through run_main_dialog, so the return values of the Apply and OK
  // callbacks can be checked.
  int dialog = sim::open_dialog(kMainDialogFile, main_dialog_callbacks().data(),
                                static_cast<int>(main_dialog_callbacks().size()));
  set_text(dialog, "OUTPUT_DIR", out());
  EXPECT_EQ(sim::fire_callback(dialog, UF_STYLER_DIALOG_INDEX, UF_STYLER_APPLY_CB),
            UF_UI_CB_CONTINUE_DIALOG);
  EXPECT_EQ(sim::fire_callback(dialog, UF_STYLER_DIALOG_INDEX, UF_STYLER_OK_CB),
            UF_UI_CB_EXIT_DIALOG);
  sim::close_dialog(dialog);
  EXPECT_TRUE(fs::exists(out() + "/bracket.usr"));
}

// The Apply fired inside the dialog and the closing Apply each run the export, which gives two
// launches.
TEST_F(ExportTest, ApplyRunsAgainEachTime) {
  make_part();
  testing::internal::CaptureStdout();
  run_export({[](int d) { sim::fire_callback(d, UF_STYLER_DIALOG_INDEX, UF_STYLER_APPLY_CB); }},
             Close::kApply);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(launches().size(), 2u);
}

}  // namespace
