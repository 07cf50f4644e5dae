// The main dialog as the user meets it: start-up registration, texts, the
// geometry icons and buttons, the browse buttons, the toolpath list actions
// and the two option dialogs.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "session/dialog_values.h"
#include "uf.h"
#include "verify/plugin_fixture.h"

using namespace hlm;

namespace {

using namespace hlm_verify_test;

// This is the state the dialog shows: the sensitivity of each GEOMETRYBUTTONS button in order and
// of the first FILE_OPTIONS entry. The defaulted == lets EXPECT_EQ compare whole patterns.
struct Pattern {
  std::vector<int> buttons;
  int file_options;
  bool operator==(const Pattern&) const = default;
};

// Prints a Pattern in gtest failure messages, e.g. kModelPresent as "buttons 0 1 1, file options
// 0".
std::ostream& operator<<(std::ostream& out, const Pattern& p) {
  out << "buttons";
  for (int b : p.buttons) out << ' ' << b;
  return out << ", file options " << p.file_options;
}

// These are the patterns the tests expect: with a model for the chosen icon, without one, and
// right after opening before any icon is chosen.
const Pattern kModelPresent = {{0, 1, 1}, 0};
const Pattern kNoModel = {{1, 0, 0}, 1};
const Pattern kStart = {{0, 0, 0}, 1};

// Reads the state straight from the simulated dialog items. at(0) throws if FILE_OPTIONS has no
// sensitivity entry.
Pattern pattern(int dialog_id) {
  return {sim::item(dialog_id, "GEOMETRYBUTTONS").sensitivity,
          sim::item(dialog_id, "FILE_OPTIONS").sensitivity.at(0)};
}

// One triangle is all a model needs.
tag_t add_block() {
  // Value-initialized first, so fields not set here stay zero. The solid's tag is what a queued
  // selection answer hands back.
  sim::Triangle t{};
  t.vertices = {{{0, 0, 0}, {10, 0, 0}, {0, 10, 0}}};
  t.normals = {{{0, 0, 1}, {0, 0, 1}, {0, 0, 1}}};
  return sim::add_inline_solid("BLOCK", {t});
}

class MainDialogTest : public PluginTest {
 protected:
  // Opens the main dialog on the part and keeps it open for the test's own
  // calls; closed (destructor run) at the end.
  int open_main_dialog() {
    // The constructor callback fired after opening is what fills the texts, the settings and the
    // start pattern the tests read.
    dialog_ = sim::open_dialog(kMainDialogFile, main_dialog_callbacks().data(),
                               static_cast<int>(main_dialog_callbacks().size()));
    sim::fire_callback(dialog_, UF_STYLER_DIALOG_INDEX, UF_STYLER_CONSTRUCTOR_CB);
    return dialog_;
  }
  void TearDown() override {
    // The destructor callback runs only if the dialog is still open, so a test that closed it
    // itself does not close it twice.
    if (dialog_ != 0 && sim::session().dialogs.count(dialog_) != 0) {
      sim::fire_callback(dialog_, UF_STYLER_DIALOG_INDEX, UF_STYLER_DESTRUCTOR_CB);
      sim::close_dialog(dialog_);
    }
    PluginTest::TearDown();
  }
  int click_icon(int icon) {
    return sim::fire_callback(dialog_, "ICONS", UF_STYLER_ACTIVATE_CB, icon);
  }
  int press_geometry(int button) {
    return sim::fire_callback(dialog_, "GEOMETRYBUTTONS", UF_STYLER_ACTIVATE_CB, button);
  }
  int dialog_ = 0;
};

TEST_F(MainDialogTest, StartUpRegistersTheDialogWithItsCallbacksInOrder) {
  const auto& menu = sim::session().menu;
  ASSERT_EQ(menu.size(), 1u);
  EXPECT_EQ(menu[0].first, "hlmverify.dlg");
  struct Entry {
    std::string object;
    int reason;
    int opens_dialog;
    bool operator==(const Entry&) const = default;
  };
  std::vector<Entry> table;
  // The registered table ends at the entry whose object id is UF_STYLER_NULL_OBJECT. That
  // terminator must carry UF_STYLER_NO_CB, and every entry before it must have a callback.
  const UF_STYLER_callback_info_s* entry = menu[0].second;
  for (; entry->object_id != UF_STYLER_NULL_OBJECT; ++entry) {
    EXPECT_NE(entry->callback, nullptr) << entry->object_id;
    table.push_back({entry->object_id, entry->reason, entry->opens_dialog});
  }
  EXPECT_EQ(entry->reason, UF_STYLER_NO_CB);
  const std::string dialog = UF_STYLER_DIALOG_INDEX;
  // Four dialog-level entries come first, then one per item. The third field is set for the three
  // items whose callback opens a dialog of its own.
  const std::vector<Entry> expected = {
      {dialog, 8, 0},
      {dialog, 9, 0},
      {dialog, 4, 0},
      {dialog, 5, 0},
      {"FILE_OPTIONS", 0, 1},
      {"ICONS", 0, 0},
      {"GEOMETRYBUTTONS", 0, 1},
      {"UPDATE_ACTIVE_GRP", 0, 0},
      {"USR_FILE_BROWSE", 0, 0},
      {"IP_FILE_BROWSE", 0, 0},
      {"TP_ADD_REMOVE", 0, 0},
      {"PROCESS_OPTIONS", 0, 1},
  };
  ASSERT_EQ(table.size(), expected.size());
  for (std::size_t i = 0; i < table.size(); ++i) {
    // Entry has no printer, so the comparison goes through EXPECT_TRUE and the message names the
    // object instead.
    EXPECT_TRUE(table[i] == expected[i]) << "entry " << i << ": " << table[i].object;
  }
}

TEST_F(MainDialogTest, AFailedRegistrationLogsTheHostsTextAndLeavesNoDialog) {
  // reset drops the registration the fixture already made, so ufsta runs again on an empty session
  // with the menu call set to fail with code 42.
  sim::reset();
  sim::fail_call("UF_MB_add_styler_actions", 42);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  int unused = 0;
  ufsta(nullptr, &unused, 0);
  testing::internal::GetCapturedStderr();
  // The failure reaches the user only as one log entry in the host's UI, not on standard output;
  // standard error is captured only to keep it out of the test output.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  char text[UF_FAIL_MESSAGE_BUFSIZE] = {};
  UF_get_fail_message(42, text);
  // Requiring non-empty text makes the next checks show that the host's own message for code 42 is
  // what was logged.
  ASSERT_STRNE(text, "");
  ASSERT_EQ(sim::session().ui.size(), 1u);
  EXPECT_EQ(sim::session().ui[0].kind, "log");
  EXPECT_EQ(sim::session().ui[0].text, text);
  EXPECT_TRUE(sim::session().menu.empty());
}

TEST_F(MainDialogTest, OpeningShowsTheCatalogueTextsSettingsAndTheStartPattern) {
  // A local resource file in the vendor folder overrides two catalogue texts: RTBrowse labels both
  // browse buttons and RTdialogTitle labels the dialog. Labels not in the file keep their built-in
  // text.
  write_file(dir_ / "vendor/application/ugRes.local", "RTBrowse:Search\nRTdialogTitle:Export\n");
  make_part();
  set_attribute("HLMOutputDir", "/jobs/out");
  int d = open_main_dialog();
  EXPECT_EQ(sim::item(d, UF_STYLER_DIALOG_INDEX).label, "Export");
  EXPECT_EQ(sim::item(d, "USR_FILE_BROWSE").label, "Search");
  EXPECT_EQ(sim::item(d, "IP_FILE_BROWSE").label, "Search");
  EXPECT_EQ(sim::item(d, "LABEL_OUTPUT_DIR").label, "Output Directory ");
  EXPECT_EQ(sim::item(d, "TOGGLE_TLS").label, "Use tool library in the user file template");
  EXPECT_EQ(sim::item(d, "OUTPUT_DIR").text, "/jobs/out");
  // FILE_NAME shows bracket although no HLMBaseFileName was set, while OUTPUT_DIR shows the stored
  // HLMOutputDir.
  EXPECT_EQ(sim::item(d, "FILE_NAME").text, "bracket");
  EXPECT_EQ(sim::item(d, "LABEL_ACTIVE_GRP").label, "PROGRAM_1");
  EXPECT_EQ(pattern(d), kStart);
  // Only the geometry group with its own coordinate system is listed.
  EXPECT_EQ(get_mcs_list().size(), 1);
  EXPECT_TRUE(messages().empty());
}

TEST_F(MainDialogTest, IconsShowWhetherTheirKindHasAModel) {
  make_part();
  open_main_dialog();
  // Only the stock model has a file name, and icon 1 alone then shows kModelPresent. Repeating
  // icon 1 shows that switching back restores the pattern.
  set_model_file_name(ModelKind::kStock, "/out/bracket.stk");
  struct Case {
    int icon;
    Pattern expected;
  };
  const std::vector<Case> cases = {{1, kModelPresent}, {0, kNoModel}, {2, kNoModel},
                                   {1, kModelPresent}, {7, kNoModel}, {-1, kNoModel}};
  for (const Case& c : cases) {
    // The dialog offers three icons; other values reach the callback only
    // from a host, so they are handed over directly.
    if (c.icon >= 0 && c.icon <= 2) {
      click_icon(c.icon);
    } else {
      // The callback data is built by hand with an out-of-range integer; the expected patterns
      // show such a value treated like an icon with no model.
      UF_STYLER_item_value_type_t data{};
      data.reason = UF_STYLER_ACTIVATE_CB;
      data.item_id = "ICONS";
      data.value.integer = c.icon;
      HLMVERIFY_ClickedOnIcon_cb(dialog_, nullptr, &data);
    }
    EXPECT_EQ(pattern(dialog_), c.expected) << "icon " << c.icon;
  }
}

TEST_F(MainDialogTest, SelectingGeometryWritesItsModelAndShowsTheModelPattern) {
  make_part();
  tag_t block = add_block();
  int d = open_main_dialog();
  set_text(d, "OUTPUT_DIR", out());
  click_icon(1);
  // The queued answer is what the next selection returns: OK with the block. Button 0 then exports
  // it as out()/bracket.stk on disk.
  sim::session().selection_answers.push_back({UF_UI_OK, {block}});
  press_geometry(0);
  EXPECT_EQ(pattern(d), kModelPresent);
  EXPECT_EQ(get_model_file_name(ModelKind::kStock), out() + "/bracket.stk");
  EXPECT_TRUE(fs::exists(out() + "/bracket.stk"));
}

TEST_F(MainDialogTest, ACancelledSelectionChangesOnlyFileOptionsAndOnlyAfterButtonZero) {
  make_part();
  int d = open_main_dialog();
  set_model_file_name(ModelKind::kDesign, "/out/bracket.dsn");
  click_icon(0);
  ASSERT_EQ(pattern(d), kModelPresent);
  press_geometry(1);  // nothing queued: the user cancels
  EXPECT_EQ(pattern(d), kModelPresent);
  // With no answer queued, button 0's selection is cancelled too. That makes FILE_OPTIONS
  // sensitive but leaves the buttons and the design file name as they were.
  press_geometry(0);
  EXPECT_EQ(pattern(d), (Pattern{{0, 1, 1}, 1}));
  EXPECT_EQ(get_model_file_name(ModelKind::kDesign), "/out/bracket.dsn");
}

TEST_F(MainDialogTest, RemoveForgetsTheModelAndItsAttributeAlsoAtTheNextRun) {
  make_part();
  set_attribute("HLMStockFilename", "/old/bracket.stk");
  set_attribute("HLMPartFilename", "/old/bracket.dsn");
  testing::internal::CaptureStdout();
  // The three steps run against the open main dialog in turn. They choose the stock icon, remove
  // its model with button 2, then switch icons away and back to see that the removal holds; the
  // run still ends in one launch.
  run_export({[](int d) { sim::fire_callback(d, "ICONS", UF_STYLER_ACTIVATE_CB, 1); },
              [](int d) {
                EXPECT_EQ(pattern(d), kModelPresent);
                sim::fire_callback(d, "GEOMETRYBUTTONS", UF_STYLER_ACTIVATE_CB, 2);
                EXPECT_EQ(pattern(d), kNoModel);
                EXPECT_EQ(sim::attribute("HLMStockFilename"), std::nullopt);
                EXPECT_EQ(get_model_file_name(ModelKind::kStock), std::nullopt);
              },
              [](int d) {
                sim::fire_callback(d, "ICONS", UF_STYLER_ACTIVATE_CB, 0);
                sim::fire_callback(d, "ICONS", UF_STYLER_ACTIVATE_CB, 1);
                EXPECT_EQ(pattern(d), kNoModel);
              }});
  testing::internal::GetCapturedStdout();
  // After the run the stock attribute stays removed while the untouched design attribute is kept,
  // so Remove touches only the chosen kind.
  EXPECT_EQ(sim::attribute("HLMStockFilename"), std::nullopt);
  EXPECT_EQ(sim::attribute("HLMPartFilename"), "/old/bracket.dsn");
  EXPECT_EQ(launches().size(), 1u);
}

TEST_F(MainDialogTest, BrowseAddsTheExtensionOnlyToANameWithoutAnyDot) {
  make_part();
  struct Case {
    const char* button;
    const char* item;
    std::optional<std::string> chosen;  // nullopt: the user cancels
    std::string expected;
  };
  // In the rev1.2 and v.2 cases the only dot is in a folder name, yet no extension is added, so a
  // dot anywhere in the path counts. A cancelled browse (nullopt) leaves the text set before the
  // press.
  const std::vector<Case> cases = {
      {"USR_FILE_BROWSE", "USR_FILE", "/data/job", "/data/job.usr"},
      {"USR_FILE_BROWSE", "USR_FILE", "/data/rev1.2/job", "/data/rev1.2/job"},
      {"USR_FILE_BROWSE", "USR_FILE", "/data/job.template", "/data/job.template"},
      {"USR_FILE_BROWSE", "USR_FILE", std::nullopt, "/before.usr"},
      {"IP_FILE_BROWSE", "IP_FILE", "/data/stage", "/data/stage.ip"},
      {"IP_FILE_BROWSE", "IP_FILE", "/data/v.2/stage", "/data/v.2/stage"},
      {"IP_FILE_BROWSE", "IP_FILE", std::nullopt, "/before.usr"},
  };
  int d = open_main_dialog();
  for (const Case& c : cases) {
    set_text(d, c.item, "/before.usr");
    sim::session().filebox_answers.push_back(c.chosen);
    sim::fire_callback(d, c.button, UF_STYLER_ACTIVATE_CB);
    EXPECT_EQ(sim::item(d, c.item).text, c.expected)
        << c.button << " " << c.chosen.value_or("cancel");
    // Each press must take exactly one queued answer, so no leftover answer can reach the next
    // case.
    EXPECT_TRUE(sim::session().filebox_answers.empty());
  }
}

TEST_F(MainDialogTest, ToolpathsAreGeneratedIntoTheListAndRemovedFromIt) {
  make_part();
  int d = open_main_dialog();
  set_text(d, "OUTPUT_DIR", out());
  // With TP_MODE 0, action 0 writes the active group's toolpath to the output folder as
  // <base>_<group>_0.cls and lists it; action 1 removes the selected rows from the list.
  sim::item(d, "TP_MODE").integer = 0;
  sim::fire_callback(d, "TP_ADD_REMOVE", UF_STYLER_ACTIVATE_CB, 0);
  const std::string generated = out() + "/bracket_PROGRAM_1_0.cls";
  ASSERT_EQ(sim::item(d, "TOOLPATH_LIST").strings, std::vector<std::string>{generated});
  EXPECT_TRUE(fs::exists(generated));
  sim::item(d, "TOOLPATH_LIST").selected = {0};
  sim::fire_callback(d, "TP_ADD_REMOVE", UF_STYLER_ACTIVATE_CB, 1);
  EXPECT_TRUE(sim::item(d, "TOOLPATH_LIST").strings.empty());
}

TEST_F(MainDialogTest, UpdateShowsTheNewActiveGroupWithItsStoredFiles) {
  make_part();
  // With the navigator selection cleared there is no active group when the dialog opens, so
  // USR_FILE starts empty although PROGRAM_1 has a stored template.
  sim::session().cam.navigator_selection.clear();
  set_attribute("HLMPROGRAM_1UsrTemplate", "/jobs/mill.usr");
  int d = open_main_dialog();
  EXPECT_EQ(sim::item(d, "USR_FILE").text, "");
  select_operation();
  // Update reads the active group again after an operation is selected and fills USR_FILE from the
  // attribute named HLM<group>UsrTemplate.
  sim::fire_callback(d, "UPDATE_ACTIVE_GRP", UF_STYLER_ACTIVATE_CB);
  EXPECT_EQ(sim::item(d, "LABEL_ACTIVE_GRP").label, "PROGRAM_1");
  EXPECT_EQ(sim::item(d, "USR_FILE").text, "/jobs/mill.usr");
}

TEST_F(MainDialogTest, TheOptionButtonsOpenTheirDialogsWhichChangeTheSettings) {
  make_part();
  int d = open_main_dialog();
  // Each queued script runs in the sub-dialog its button opens and closes it with OK; the values
  // set there become the settings the getters read.
  sim::queue_dialog("hlmprocess.dlg",
                    {{[](int p) { sim::item(p, "RADIO_PROCESS").integer = 1; }}, Close::kOk});
  sim::queue_dialog("hlmoptions.dlg",
                    {{[](int o) { sim::item(o, "OUTPUT_TYPE").integer = 1; }}, Close::kOk});
  sim::fire_callback(d, "PROCESS_OPTIONS", UF_STYLER_ACTIVATE_CB);
  sim::fire_callback(d, "FILE_OPTIONS", UF_STYLER_ACTIVATE_CB);
  EXPECT_EQ(get_process_mode(), 1);
  EXPECT_EQ(get_output_file_type(), 1);
}

TEST_F(MainDialogTest, ClosingReleasesTheGroupAndTheMcsListButKeepsSavedCoordinateSystems) {
  make_part();
  save_current_wcs("WCS_KEPT", kIdentityFrame);
  int d = open_main_dialog();
  ASSERT_EQ(get_mcs_list().size(), 1);
  // The destructor callback is fired before close_dialog, in the same order TearDown uses;
  // TearDown then skips this dialog because it is gone.
  sim::fire_callback(d, UF_STYLER_DIALOG_INDEX, UF_STYLER_DESTRUCTOR_CB);
  sim::close_dialog(d);
  // The MCS list and the current program attributes are emptied, while the WCS saved before
  // opening remains.
  EXPECT_EQ(get_mcs_list().size(), 0);
  EXPECT_EQ(get_current_program_attributes(), "");
  EXPECT_EQ(get_wcs_list().size(), 1);
}

}  // namespace

namespace {

// The shipped dialog files in `dir`, with the block of one item of the main
// dialog (its "item" line and the indented lines under it) replaced.
void write_dialogs_with_item(const std::string& dir, const std::string& item,
                             const std::string& block) {
  // All three shipped dialog files are copied so the folder is complete; only hlmverify.dlg is
  // edited.
  for (const char* file : {"hlmverify.dlg", "hlmprocess.dlg", "hlmoptions.dlg"}) {
    write_file(dir + "/" + file, read_file(hlm_test::shipped_dialogs() + "/" + file));
  }
  const std::string path = dir + "/hlmverify.dlg";
  std::string text = read_file(path);
  // The block starts at the item's "item NAME " line and runs through each following line that
  // begins with a space. For "item OUTPUT_DIR text\n  value ...\n", both lines are replaced and
  // the next unindented line stays. The trailing space keeps a name from matching a longer one
  // that starts with it.
  const std::size_t begin = text.find("item " + item + " ");
  ASSERT_NE(begin, std::string::npos) << item;
  std::size_t end = text.find('\n', begin) + 1;
  while (end < text.size() && text[end] == ' ') end = text.find('\n', end) + 1;
  text.replace(begin, end - begin, block);
  write_file(path, text);
}

class InstalledDialogTest : public PluginTest {};

TEST_F(InstalledDialogTest, AnItemOfAnotherKindThanThePlugInReadsIsReportedNotRead) {
  // An installation's own hlmverify.dlg may declare an item with another
  // kind: the host then answers with a value whose union member is not the
  // one the plug-in reads. Each ask checks the host's indicator and reports
  // a mismatch like a failed host call; OK runs to its end.
  struct Case {
    const char* item;
    std::string block;
  };
  // Each block declares the item with a kind other than the one the plug-in reads, and gives a
  // value of that kind.
  const Case cases[] = {
      {"OUTPUT_DIR", "item OUTPUT_DIR integer\n  value 7\n"},
      {"FILE_NAME", "item FILE_NAME real\n  value 0.5\n"},
      {"USR_FILE", "item USR_FILE toggle\n  value 1\n"},
      {"IP_FILE", "item IP_FILE integer\n  value 3\n"},
      {"TOOLPATH_LIST", "item TOOLPATH_LIST text\n  value \"/nc/a.cls\"\n"},
      {"TOGGLE_TLS", "item TOGGLE_TLS text\n  value \"1\"\n"},
      {"TP_MODE", "item TP_MODE real\n  value 1.5\n"},
  };
  const std::string dialogs = dir_ / "installed";
  // An output directory that cannot be read leaves the files in the
  // current one.
  fs::create_directories(dir_ / "cwd");
  ScopedCwd cwd(dir_ / "cwd");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    // A fresh host for each case keeps one case's dialog folder, part and messages from reaching
    // the next.
    fresh_host();
    write_dialogs_with_item(dialogs, c.item, c.block);
    sim::set_dialog_directory(dialogs);
    make_part();
    testing::internal::CaptureStdout();
    run_main_dialog({[](int d) {
      // Add asks TP_MODE and the list; it must not read them either.
      sim::fire_callback(d, "TP_ADD_REMOVE", UF_STYLER_ACTIVATE_CB, 0);
    }});
    testing::internal::GetCapturedStdout();
    const std::vector<std::string> lines = hlm_test::message_lines();
    // At least one warning naming kWrongValueKind is required rather than exactly one, since
    // several asks may read the same item.
    const auto reported =
        std::count(lines.begin(), lines.end(),
                   "Warning!|    returned a " + std::to_string(kWrongValueKind) + "\n");
    EXPECT_GE(reported, 1) << testing::PrintToString(lines);
    // The run went on with the item taken as not given.
    EXPECT_EQ(launches().size(), 1u);
  }
}

}  // namespace
