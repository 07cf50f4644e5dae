// The Model File Options dialog and its settings, through the stand-in host.
#include "model/model_file_options.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "plugin_test_util.h"
#include "sim.h"
#include "uf_styler.h"
#include "uf_ui.h"

using namespace hlm;

namespace {

using hlm::sim::DialogScript;
using hlm::sim::item;
using hlm_test::message_lines;

// Both run_dialog and the Ok/Apply test queue their scripts under this dialog file name, so that
// create_file_options_cb finds the script when it opens the dialog.
constexpr const char* kDialogFile = "hlmoptions.dlg";

// Every field starts at -1, so a value that was never read stands apart from a real 0 or 0.0 shown
// by the dialog.
struct Shown {
  std::string title, type_label, format_label, coords_label, tol_label;
  int type = -1, format = -1, coords = -1;
  double part = -1, blank = -1, fixture = -1;
};

// Opens the dialog as the main dialog's button does, records what it shows
// after construction, lets `change` act as the user and closes it with `close`.
Shown run_dialog(DialogScript::Close close, std::function<void(int)> change = {}) {
  Shown shown;
  DialogScript script;
  // This first action runs right after the dialog is built and before `change`. Shown therefore
  // holds what construction put in the items, not the user's edits.
  script.actions.push_back([&shown](int id) {
    shown.title = item(id, UF_STYLER_DIALOG_INDEX).label;
    shown.type_label = item(id, "OUTPUT_TYPE").label;
    shown.format_label = item(id, "OUTPUT_FORMAT").label;
    shown.coords_label = item(id, "OUTPUT_COORDS").label;
    shown.tol_label = item(id, "TOL").label;
    shown.type = item(id, "OUTPUT_TYPE").integer;
    shown.format = item(id, "OUTPUT_FORMAT").integer;
    shown.coords = item(id, "OUTPUT_COORDS").integer;
    shown.part = item(id, "PART_TOL").real;
    shown.blank = item(id, "BLANK_TOL").real;
    shown.fixture = item(id, "FIXTURE_TOL").real;
  });
  if (change) script.actions.push_back(change);
  script.close = close;
  hlm::sim::queue_dialog(kDialogFile, std::move(script));
  // The callback returns 0 when the dialog opened and closed normally. Any failed EXPECT inside a
  // script action is collected in action_failures, and the first one is printed.
  EXPECT_EQ(create_file_options_cb(0, nullptr, nullptr), 0);
  EXPECT_TRUE(hlm::sim::session().action_failures.empty())
      << hlm::sim::session().action_failures.front();
  return shown;
}

class hlmoptions : public hlm_test::FreshPluginTest {};

TEST_F(hlmoptions, dialog_shows_texts_settings_and_default_tolerances_by_units) {
  struct Case {
    int units;
    double shown_default;
  };
  // The default tolerance follows the part's units: units 1 show 0.1 and units 2 show 0.005. Stock
  // was set to 0.02 beforehand and shows that value, while Design and Fixture are still 0.0 and
  // show the default.
  for (const Case c : {Case{1, 0.1}, Case{2, 0.005}}) {
    SCOPED_TRACE(c.units);
    reset_all();
    hlm::sim::create_part("/parts/bracket.prt", c.units);
    set_output_file_type(1);
    set_output_file_format(1);
    set_output_file_coordinate(2);
    set_output_file_tolerance(ModelKind::kStock, 0.02);  // set: shown as it is
    const Shown shown = run_dialog(DialogScript::Close::kCancel);
    EXPECT_EQ(shown.title, "Model File Options");
    EXPECT_EQ(shown.type_label, "Output File Type");
    EXPECT_EQ(shown.format_label, "Output File Format");
    EXPECT_EQ(shown.coords_label, "Output Coordinate");
    EXPECT_EQ(shown.tol_label, "Tolerance");
    EXPECT_EQ(shown.type, 1);
    EXPECT_EQ(shown.format, 1);
    EXPECT_EQ(shown.coords, 2);
    EXPECT_DOUBLE_EQ(shown.part, c.shown_default);
    EXPECT_DOUBLE_EQ(shown.blank, 0.02);
    EXPECT_DOUBLE_EQ(shown.fixture, c.shown_default);
    // Cancel stores nothing.
    EXPECT_EQ(get_output_file_tolerance(ModelKind::kDesign), 0.0);
    // The coordinate set before the dialog stays 2 after Cancel.
    EXPECT_EQ(get_output_file_coordinate(), 2);
  }
}

TEST_F(hlmoptions, ok_stores_the_shown_default_tolerances) {
  // Closing with Ok and no edits stores the shown defaults. Every kind ends at 0.1 for units 1, or
  // at 0.005 for units 2.
  for (const auto& [units, expected] : {std::pair{1, 0.1}, std::pair{2, 0.005}}) {
    reset_all();
    hlm::sim::create_part("/parts/bracket.prt", units);
    run_dialog(DialogScript::Close::kOk);
    for (const ModelKind kind : kModelKinds) {
      EXPECT_DOUBLE_EQ(get_output_file_tolerance(kind), expected)
          << model_kind_names(kind).label << " units " << units;
    }
  }
}

TEST_F(hlmoptions, ok_and_apply_store_what_the_user_entered) {
  hlm::sim::create_part("/parts/bracket.prt", 1);
  // All six items are overwritten, so each stored value can be traced back to this entry.
  auto enter = [](int id) {
    item(id, "OUTPUT_TYPE").integer = 1;
    item(id, "OUTPUT_FORMAT").integer = 1;
    item(id, "OUTPUT_COORDS").integer = 1;
    item(id, "PART_TOL").real = 0.25;
    item(id, "BLANK_TOL").real = 0.5;
    item(id, "FIXTURE_TOL").real = -1.0;  // taken as entered, unchecked
  };
  for (auto close : {DialogScript::Close::kOk, DialogScript::Close::kApply}) {
    // The options are reset before each pass, so the Apply pass cannot pass on values the Ok pass
    // already stored.
    reset_file_options();
    run_dialog(close, enter);
    EXPECT_EQ(get_output_file_type(), 1);
    EXPECT_EQ(get_output_file_format(), 1);
    EXPECT_EQ(get_output_file_coordinate(), 1);
    EXPECT_DOUBLE_EQ(get_output_file_tolerance(ModelKind::kDesign), 0.25);
    EXPECT_DOUBLE_EQ(get_output_file_tolerance(ModelKind::kStock), 0.5);
    EXPECT_DOUBLE_EQ(get_output_file_tolerance(ModelKind::kFixture), -1.0);
  }
  reset_file_options();
  // Cancel after the same edits stores none of them: the type stays 0 and the Design tolerance
  // stays 0.0.
  run_dialog(DialogScript::Close::kCancel, enter);
  EXPECT_EQ(get_output_file_type(), 0);
  EXPECT_EQ(get_output_file_tolerance(ModelKind::kDesign), 0.0);
}

TEST_F(hlmoptions, ok_closes_and_apply_keeps_the_dialog_open) {
  hlm::sim::create_part("/parts/bracket.prt", 1);
  int ok_result = -1, apply_result = -1;
  DialogScript script;
  // The Apply and Ok callbacks are fired from inside the open dialog. Apply asks the host to keep
  // the dialog open and Ok asks it to exit. The script then closes with Cancel, so only the two
  // return codes are under test.
  script.actions.push_back([&](int id) {
    apply_result = hlm::sim::fire_callback(id, UF_STYLER_DIALOG_INDEX, UF_STYLER_APPLY_CB);
    ok_result = hlm::sim::fire_callback(id, UF_STYLER_DIALOG_INDEX, UF_STYLER_OK_CB);
  });
  script.close = DialogScript::Close::kCancel;
  hlm::sim::queue_dialog(kDialogFile, std::move(script));
  EXPECT_EQ(create_file_options_cb(0, nullptr, nullptr), 0);
  EXPECT_EQ(apply_result, UF_UI_CB_CONTINUE_DIALOG);
  EXPECT_EQ(ok_result, UF_UI_CB_EXIT_DIALOG);
}

TEST_F(hlmoptions, failures_are_reported_and_the_rest_goes_on) {
  hlm::sim::create_part("/parts/bracket.prt", 1);
  // The dialog cannot be created: the host's text on the status line and in
  // the session log, nothing printed past the host, settings untouched.
  hlm::sim::fail_call("UF_STYLER_create_dialog", 4711);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  EXPECT_EQ(create_file_options_cb(0, nullptr, nullptr), 4711);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  const auto& ui = hlm::sim::session().ui;
  ASSERT_GE(ui.size(), 2u);
  const auto& status = ui[ui.size() - 2];
  EXPECT_EQ(status.kind, "status");
  EXPECT_EQ(ui.back().kind, "log");
  EXPECT_EQ(ui.back().text, status.text);
  EXPECT_EQ(get_output_file_tolerance(ModelKind::kDesign), 0.0);

  // The first item read fails: it is reported, the other five are stored.
  hlm::sim::session().ui.clear();
  // Only the first read, the output type, fails with 4712. The type keeps its reset value 0, the
  // format takes the entered 1, and Fixture stores the 0.1 default for units 1. Two warning
  // windows appear: one names the call and the other its error code.
  hlm::sim::fail_call("UF_STYLER_ask_value", 4712);
  run_dialog(DialogScript::Close::kOk, [](int id) {
    item(id, "OUTPUT_TYPE").integer = 1;
    item(id, "OUTPUT_FORMAT").integer = 1;
  });
  EXPECT_EQ(get_output_file_type(), 0);  // its read failed
  EXPECT_EQ(get_output_file_format(), 1);
  EXPECT_DOUBLE_EQ(get_output_file_tolerance(ModelKind::kFixture), 0.1);
  const auto shown = message_lines();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_TRUE(shown[0].starts_with("Warning!|hlmoptions, line "));
  EXPECT_NE(shown[0].find("UF_STYLER_ask_value(dialog_id, &object)"), std::string::npos)
      << shown[0];
  EXPECT_TRUE(shown[1].starts_with("Warning!|    returned error 4712:")) << shown[1];
}

// Without a dialog or a part, each kind's tolerance is stored and read back separately.
TEST_F(hlmoptions, tolerances_are_kept_per_kind) {
  set_output_file_tolerance(ModelKind::kDesign, 0.1);
  set_output_file_tolerance(ModelKind::kStock, 0.2);
  set_output_file_tolerance(ModelKind::kFixture, 0.3);
  EXPECT_EQ(get_output_file_tolerance(ModelKind::kDesign), 0.1);
  EXPECT_EQ(get_output_file_tolerance(ModelKind::kStock), 0.2);
  EXPECT_EQ(get_output_file_tolerance(ModelKind::kFixture), 0.3);
}

}  // namespace
