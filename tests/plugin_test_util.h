// The stand-in host fixture of the plug-in's tests: an empty host, the
// shipped dialog files and every plug-in module's state as after loading,
// before and after each test.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/atomic_file.h"
#include "host_test_util.h"
#include "model/model_file_names.h"
#include "model/model_file_options.h"
#include "session/coordinate_systems.h"
#include "session/text_catalogue.h"
#include "sim.h"
#include "toolpath/process_options.h"
#include "tools/tool_library.h"
#include "verify/verifier_launch.h"

namespace hlm_test {

using namespace hlm;

// Empties the host and returns every plug-in module to its state after
// loading: texts, coordinate systems, process, tool and model file options,
// remembered model files, the verifier's launch and the injected faults.
inline void reset_plugin_state() {
  hlm::sim::reset();
  freeLanguage();
  reset_coordinate_systems();
  reset_process_options();
  reset_file_options();
  reset_model_file_names();
  simulate_full_disk_after(std::nullopt);
  reset_launcher();
}

// An empty host whose dialogs are the shipped ones, and every plug-in
// module's state as after loading.
class FreshPluginTest : public testing::Test {
 protected:
  void SetUp() override { reset_all(); }
  void TearDown() override {
    reset_plugin_state();
    hlm::sim::set_dialog_directory("");
  }

  // The state of SetUp; tables of cases call it before each case.
  static void reset_all() {
    reset_plugin_state();
    hlm::sim::set_dialog_directory(shipped_dialogs());
  }
};

// The texts of the plug-in's error windows ("Error!!!"), in order.
inline std::vector<std::string> error_messages() { return ui_texts("message", "Error!!!"); }

}  // namespace hlm_test
