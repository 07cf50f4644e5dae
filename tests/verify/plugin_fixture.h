// A stand-in host with the plug-in registered, a small milling part and the
// environment the verifier's launch needs, for the tests that drive the main
// dialog the way a user does.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "plugin/main_dialog_callbacks.h"
#include "plugin/ufsta.h"
#include "plugin_test_util.h"
#include "sim.h"
#include "verify/export_driver.h"
#include "verify/main_dialog.h"
#include "verify/part_names.h"
#include "verify/settings.h"
#include "verify/verify_test_util.h"

namespace hlm_verify_test {

using namespace hlm;

namespace sim = hlm::sim;

using Actions = std::vector<std::function<void(int dialog_id)>>;
using Close = sim::DialogScript::Close;

// A flat end mill (kind 1): diameter 10, length 75, flute 30, 4 teeth, number 1.
inline std::array<double, 19> end_mill_params() {
  std::array<double, 19> p{};
  p.fill(sim::kNotSet);
  p[0] = 1;
  p[1] = 10;
  p[2] = 0;
  p[3] = 75;
  p[4] = 0;
  p[5] = 0;
  p[6] = 30;
  p[7] = 4;
  p[12] = 1;
  p[13] = 0;
  p[14] = 0;
  p[15] = 0;
  p[16] = 0;
  p[17] = 0;
  return p;
}

class PluginTest : public hlm_test::FreshPluginTest {
 protected:
  PluginTest()
      : vendor_("UGII_VENDOR_DIR", dir_ / "vendor"),
        alliance_("UGALLIANCE_DIR", std::nullopt),
        products_("HALMOR_PRODUCTS", dir_ / "products"),
        library_("HALMOR_LIBRARY", dir_ / "library") {}

  void SetUp() override { fresh_host(); }

  // An empty host with the plug-in registered and every module's state as
  // after loading; tables of cases call it before each case.
  void fresh_host() {
    reset_all();
    // The reset took the recorder's place in the launcher: a fresh recorder
    // takes it back.
    if (recorder_) recorder_.emplace();
    // An empty catalogue shows every default text; the tool-describing
    // program only has to exist where the host looks for it.
    write_file(dir_ / "vendor/application/ugRes.local", "");
    write_file(dir_ / "vendor/application/hlmgettoollist.grx", "tool-describing program\n");
    fs::create_directories(out());
    int unused = 0;
    ufsta(nullptr, &unused, 0);
  }

  std::string out() const { return dir_ / "out"; }
  std::string launcher() const { return dir_ / "products/commands/torvane"; }
  std::string library() const { return dir_ / "library"; }
  const std::vector<std::vector<std::string>>& launches() const { return recorder_->launches(); }

  // Part /parts/bracket.prt: program group PROGRAM_1 with operation OP1
  // (tool EM10), geometry group MCS_MILL; OP1 selected in the navigator.
  void make_part(const std::string& name = "/parts/bracket.prt", int units = 1) {
    sim::create_part(name, units);
    sim::init_cam();
    const sim::Session& s = sim::session();
    tag_t csys = sim::add_csys("MCS_MILL_CSYS", sim::kIdentity9, {0, 0, 0});
    tag_t geometry = sim::add_geometry_group(s.cam.geometry_root, "MCS_MILL", csys);
    tag_t program = sim::add_program_group(s.cam.program_root, "PROGRAM_1");
    tag_t tool = sim::add_tool("EM10", end_mill_params());
    operation_ = sim::add_operation(program, "OP1", tool, geometry, {{0, 0, 50}, {10, 0, 5}});
    select_operation();
  }

  void select_operation() { sim::session().cam.navigator_selection = {operation_}; }

  void set_attribute(const std::string& title, const std::string& value) {
    sim::session().part->attributes[title] = value;
  }

  // Opens the main dialog from the menu, does `actions` and closes it.
  void run_main_dialog(Actions actions, Close close = Close::kOk) {
    sim::queue_dialog(kMainDialogFile, sim::DialogScript{std::move(actions), close});
    ASSERT_EQ(sim::open_menu_dialog(kMainDialogFile), 0);
  }

  // The usual run: output directory and base name typed, then OK.
  void run_export(Actions more = {}, Close close = Close::kOk) {
    Actions actions = {[this](int d) { sim::item(d, "OUTPUT_DIR").text = out(); },
                       [](int d) { sim::item(d, "FILE_NAME").text = "bracket"; }};
    actions.insert(actions.end(), more.begin(), more.end());
    run_main_dialog(std::move(actions), close);
  }

  static void set_text(int dialog_id, const std::string& item_id, const std::string& text) {
    sim::item(dialog_id, item_id).text = text;
  }

  TempDir dir_;
  ScopedEnv vendor_;
  ScopedEnv alliance_;
  ScopedEnv products_;
  ScopedEnv library_;
  // Launches are recorded; a test that wants the real spawn resets this.
  std::optional<LaunchRecorder> recorder_{std::in_place};
  tag_t operation_ = NULL_TAG;
};

}  // namespace hlm_verify_test
