// A stand-in host with a metric part, a CAM setup and the tool-describing
// program installed in a scratch vendor directory.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

#include "plugin_test_util.h"
#include "sim.h"
#include "tools/tool_library.h"

namespace tools_test {

using namespace hlm;

// A GRIP row of the given kind with `values` (position, value); 0 elsewhere.
inline std::array<double, kToolParams> grip_row(
    std::initializer_list<std::pair<int, double>> values) {
  std::array<double, kToolParams> row{};
  for (const auto& [position, value] : values) row[position] = value;
  return row;
}

class ToolHostTest : public hlm_test::FreshPluginTest {
 public:
  void SetUp() override {
    FreshPluginTest::SetUp();
    hlm::sim::create_part(dir / "part.prt", 1);
    hlm::sim::init_cam();
    hlm_test::write_file(grip_program(), "GRIP program stand-in\n");
  }

  std::string grip_program() const { return dir / "vendor/application/hlmgettoollist.grx"; }
  tag_t root() const { return hlm::sim::session().cam.program_root; }

  hlm_test::TempDir dir;
  hlm_test::ScopedEnv vendor{"UGII_VENDOR_DIR", dir / "vendor"};
  hlm_test::ScopedEnv alliance{"UGALLIANCE_DIR", std::nullopt};
};

}  // namespace tools_test
