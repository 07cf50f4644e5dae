// The Process Options dialog, opened from the main dialog through the
// stand-in host.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "toolpath/process_options.h"
#include "toolpath/toolpath_test_util.h"
#include "uf_styler.h"

using namespace hlm;

namespace toolpath_test {
namespace {

using Action = std::function<void(int)>;
using Close = sim::DialogScript::Close;

// Fixture for driving Process Options: after the host's own setup, CAM is initialised and the main
// dialog is opened. The main dialog's id is kept in main_, because the Process Options callback is
// always called from it.
class ProcessDialogTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    sim::init_cam();
    main_ = sim::open_dialog("hlmverify.dlg");
  }

  // Opens Process Options from the main dialog; `actions` run while it is open.
  int open_options(std::vector<Action> actions, Close close = Close::kOk) {
    sim::queue_dialog("hlmprocess.dlg", sim::DialogScript{std::move(actions), close});
    return create_process_options_cb(main_);
  }

  // Process Options reads the template from the main dialog's USR_FILE field when it opens, so
  // this is how a test chooses a machine file.
  void set_template(const std::string& path) { sim::item(main_, "USR_FILE").text = path; }

  // A template naming a machine file with the given stock names.
  std::string make_template(const std::string& name, const std::vector<std::string>& stock) {
    std::string machine = "Halmor Machine\n";
    // Each stock name becomes a COMPONENT line followed by COMPTYPE "STOCK". For example, {"Bar",
    // "Billet"} gives two stock components in that order, and the stock menu offers them in the
    // same order, so index 1 means "Billet".
    for (const std::string& s : stock) machine += "COMPONENT \"" + s + "\"\nCOMPTYPE \"STOCK\"\n";
    write_file(dir_ / (name + ".mch"), machine);
    // The template names its machine file only as name + ".mch", with no folder, so both files are
    // written side by side in dir_.
    write_file(dir_ / (name + ".usr"),
               "TORVANE-user\nMTS_MCH_FILE\tMTSMFIL\t" + name + ".mch\nEND_USER_FILE\n");
    // The full path of the .usr file is what set_template expects.
    return dir_ / (name + ".usr");
  }

  // The item id is captured as a pointer, so it must outlive the action; the string literals
  // passed here do.
  static Action choose(const char* item, int value) {
    return [item, value](int id) {
      // Both the stored item value and the value passed to the callback are set to `value`, as a
      // real choice would leave them.
      sim::item(id, item).integer = value;
      sim::fire_callback(id, item, UF_STYLER_VALUE_CHANGED_CB, value);
    };
  }

  // Id of the main dialog, set in SetUp and passed to every create_process_options_cb call.
  int main_ = 0;
};

// ".olb" is added only when the chosen path has no dot anywhere. "/data/rev1.2/zeph" has a dot in
// a folder name, so it is kept as it is. A cancelled file box leaves the earlier library.
TEST_F(ProcessDialogTest, browse_appends_olb_only_to_a_path_without_any_dot) {
  struct Case {
    std::optional<std::string> answer;  // nullopt: the file box is cancelled
    std::string library;
  };
  const Case cases[] = {
      {"/data/zeph", "/data/zeph.olb"},
      {"/data/zeph.lib", "/data/zeph.lib"},
      {"/data/rev1.2/zeph", "/data/rev1.2/zeph"},
      {std::nullopt, "/old/lib.olb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.library);
    // Every case starts from the same library, so the cancelled case can show that it is
    // unchanged.
    set_process_op_lib("/old/lib.olb");
    EXPECT_EQ(open_options({[&](int id) {
                // The answer is queued before the browse button fires, so the file box opened by
                // the callback takes it.
                sim::session().filebox_answers.push_back(c.answer);
                sim::fire_callback(id, "ACTION_OP_LIB_BROWSE", UF_STYLER_ACTIVATE_CB);
              }}),
              0);
    EXPECT_EQ(get_process_op_lib(), c.library);
  }
}

// Switching to G-code (type 1) is refused when the host offers no post-processor. The radio falls
// back to 0, the machine menu stays insensitive and one message is shown. With posts present, the
// choice holds and the menu becomes sensitive.
TEST_F(ProcessDialogTest, gcode_needs_a_post_processor) {
  struct Case {
    std::vector<std::string> posts;
    int shown_type;  // RADIO_TP_TYPE after the change
    int machine_menu_sensitive;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {{}, 0, 0, {"No machine defined. G-code mode not allowed."}},
      {{"fanuc", "heidenhain"}, 1, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.posts.size());
    // Clearing the UI record makes error_messages hold only this case's messages.
    sim::session().ui.clear();
    sim::session().cam.post_names = c.posts;
    // Starting at type 0 makes the switch to 1 go through the value-changed callback.
    set_process_tp_type(0);
    int shown = -1;
    int sensitive = -1;
    // The reading action runs after choose, so it sees the dialog as the callback left it.
    open_options({choose("RADIO_TP_TYPE", 1), [&](int id) {
                    shown = sim::item(id, "RADIO_TP_TYPE").integer;
                    sensitive = sim::item(id, "OPTION_MACHINE_TYPE").sensitivity.at(0);
                  }});
    EXPECT_EQ(shown, c.shown_type);
    EXPECT_EQ(sensitive, c.machine_menu_sensitive);
    EXPECT_EQ(get_process_tp_type(), c.shown_type);
    EXPECT_EQ(error_messages(), c.messages);
  }
}

// The first dialog sets G-code, machine 1 and stock "Billet". The second switches back to APT and
// picks index 0 in both menus. After Apply, only the type changes.
TEST_F(ProcessDialogTest, apply_with_apt_keeps_the_earlier_machine_and_components) {
  sim::session().cam.post_names = {"fanuc", "heidenhain"};
  set_template(make_template("mill", {"Bar", "Billet"}));
  open_options({choose("RADIO_TP_TYPE", 1), choose("OPTION_MACHINE_TYPE", 1),
                choose("OPTION_STOCK_NAME", 1)});
  // ASSERT stops the test here if the first dialog did not store its settings, since the second
  // half depends on them.
  ASSERT_EQ(get_process_tp_type(), 1);
  ASSERT_EQ(get_process_machine_type(), 1);
  ASSERT_EQ(get_process_stock_name(), "Billet");

  open_options({choose("RADIO_TP_TYPE", 0), choose("OPTION_MACHINE_TYPE", 0),
                choose("OPTION_STOCK_NAME", 0)},
               Close::kApply);
  EXPECT_EQ(get_process_tp_type(), 0);
  EXPECT_EQ(get_process_machine_type(), 1);
  EXPECT_EQ(get_process_stock_name(), "Billet");
}

// Stock names come from the machine file of the template in USR_FILE. The file is read again only
// when the template path differs from the one loaded last.
TEST_F(ProcessDialogTest, component_names_follow_the_template_field) {
  const std::string mill = make_template("mill", {"Bar"});
  std::vector<std::string> offered;
  const Action look = [&](int id) { offered = sim::item(id, "OPTION_STOCK_NAME").options; };

  set_template(mill);
  open_options({look});
  EXPECT_EQ(offered, std::vector<std::string>{"Bar"});

  // The same template again: the names already loaded are kept, the machine
  // file is not read again.
  write_file(dir_ / "mill.mch", "Halmor Machine\nCOMPONENT \"Changed\"\nCOMPTYPE \"STOCK\"\n");
  open_options({look});
  EXPECT_EQ(offered, std::vector<std::string>{"Bar"});
  // The stored stock choice survives the reopening and still names "Bar".
  EXPECT_EQ(get_process_stock_name(), "Bar");

  // Another template loads its own machine file.
  set_template(make_template("lathe", {"Tube", "Rod"}));
  open_options({look});
  EXPECT_EQ(offered, (std::vector<std::string>{"Tube", "Rod"}));

  // An emptied template field empties the menus and the names.
  set_template("");
  open_options({look});
  EXPECT_TRUE(offered.empty());
  // With no names loaded, the stock index points at nothing, so the getter gives nullopt.
  EXPECT_EQ(get_process_stock_name(), std::nullopt);

  // ... and the template is loaded again afterwards.
  set_template(mill);
  open_options({look});
  // Once the field has been emptied, the same path counts as new, and the rewritten machine file's
  // "Changed" appears.
  EXPECT_EQ(offered, std::vector<std::string>{"Changed"});
}

// Every stored setting is shown in its control. Closing with OK, without changes, stores the same
// values back.
TEST_F(ProcessDialogTest, the_dialog_shows_the_settings_and_ok_takes_them_back) {
  sim::session().cam.post_names = {"fanuc", "heidenhain", "siemens"};
  set_process_mode(1);
  set_process_cut_mode(1);
  set_process_tp_type(1);
  set_process_machine_type(2);
  set_process_op_mode(1);
  set_process_op_lib("/libs/zeph.olb");
  struct Shown {
    std::string title, library;
    // The -1 defaults make a field that was never read fail its check.
    int process = -1, cut = -1, type = -1, machine = -1, zephran = -1, browse_sensitive = -1;
    std::vector<std::string> machines;
  } shown;
  open_options({[&](int id) {
    // The dialog title is read from the dialog-level item.
    shown.title = sim::item(id, UF_STYLER_DIALOG_INDEX).label;
    shown.library = sim::item(id, "OP_LIB_NAME").text;
    shown.process = sim::item(id, "RADIO_PROCESS").integer;
    shown.cut = sim::item(id, "RADIO_CUT_MODE").integer;
    shown.type = sim::item(id, "RADIO_TP_TYPE").integer;
    shown.machine = sim::item(id, "OPTION_MACHINE_TYPE").integer;
    shown.zephran = sim::item(id, "TOGGLE_ZEPHRAN").integer;
    shown.browse_sensitive = sim::item(id, "ACTION_OP_LIB_BROWSE").sensitivity.at(0);
    shown.machines = sim::item(id, "OPTION_MACHINE_TYPE").options;
  }});
  EXPECT_EQ(shown.title, "Process Options");
  EXPECT_EQ(shown.library, "/libs/zeph.olb");
  EXPECT_EQ(shown.process, 1);
  EXPECT_EQ(shown.cut, 1);
  EXPECT_EQ(shown.type, 1);
  EXPECT_EQ(shown.machine, 2);
  // Op mode 1 shows as the toggle switched on, which also makes the browse button sensitive.
  EXPECT_EQ(shown.zephran, 1);
  EXPECT_EQ(shown.browse_sensitive, 1);
  EXPECT_EQ(shown.machines, (std::vector<std::string>{"fanuc", "heidenhain", "siemens"}));

  EXPECT_EQ(get_process_mode(), 1);
  EXPECT_EQ(get_process_cut_mode(), 1);
  EXPECT_EQ(get_process_tp_type(), 1);
  EXPECT_EQ(get_process_machine_type(), 2);
  EXPECT_EQ(get_process_op_mode(), 1);
  EXPECT_EQ(get_process_op_lib(), "/libs/zeph.olb");
}

// At opening, with op mode off, the library controls are insensitive. Switching the toggle on
// makes them sensitive. Closing with the toggle on but no library turns op mode back to 0 and
// shows no message.
TEST_F(ProcessDialogTest, zephran_follows_its_toggle_and_needs_a_library) {
  int browse_sensitive = -1;
  int name_sensitive = -1;
  open_options({[&](int id) {
                  EXPECT_EQ(sim::item(id, "ACTION_OP_LIB_BROWSE").sensitivity.at(0), 0);
                  EXPECT_EQ(sim::item(id, "OP_LIB_NAME").sensitivity.at(0), 0);
                },
                choose("TOGGLE_ZEPHRAN", 1),
                [&](int id) {
                  browse_sensitive = sim::item(id, "ACTION_OP_LIB_BROWSE").sensitivity.at(0);
                  name_sensitive = sim::item(id, "OP_LIB_NAME").sensitivity.at(0);
                }});
  EXPECT_EQ(browse_sensitive, 1);
  EXPECT_EQ(name_sensitive, 1);
  // On without a library: switched off again, without a message.
  EXPECT_EQ(get_process_op_mode(), 0);
  EXPECT_EQ(get_process_op_lib(), std::nullopt);
  EXPECT_TRUE(error_messages().empty());
}

// When dialog creation fails with 77, the callback returns that code. The host's error text goes
// to the status line and the session log, and nothing is printed to stdout.
TEST_F(ProcessDialogTest, a_dialog_that_cannot_open_is_reported_on_the_status_line) {
  sim::fail_call("UF_STYLER_create_dialog", 77);
  // stdout is captured so the test can show that it stays empty. stderr is captured only to keep
  // it out of the test output.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  EXPECT_EQ(create_process_options_cb(main_), 77);
  // The stderr text is read only to end its capture, and its content is not checked.
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(ui_texts("status"),
            std::vector<std::string>{"Injected failure of UF_STYLER_create_dialog"});
  // The host's text goes to its session log, not past the host.
  EXPECT_EQ(ui_texts("log"),
            std::vector<std::string>{"Injected failure of UF_STYLER_create_dialog"});
}

}  // namespace
}  // namespace toolpath_test
