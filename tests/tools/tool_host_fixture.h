// A stand-in host with a metric part, a CAM setup and the tool-describing
// program installed in a scratch vendor directory.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "language.h"
#include "maketlsfile.h"
#include "sim.h"
#include "tools_test_util.h"

namespace tools_test {

// A message window as "title|text|position".
inline std::vector<std::string> shown_messages() {
  std::vector<std::string> shown;
  for (const hlm::sim::UiRecord& record : hlm::sim::session().ui) {
    if (record.kind == "message") {
      shown.push_back(record.title + "|" + record.text + "|" + std::to_string(record.position));
    }
  }
  return shown;
}

// A GRIP row of the given kind with `values` (position, value); 0 elsewhere.
inline std::array<double, kToolParams> grip_row(
    std::initializer_list<std::pair<int, double>> values) {
  std::array<double, kToolParams> row{};
  for (const auto& [position, value] : values) row[position] = value;
  return row;
}

class ToolHostTest : public ::testing::Test {
 public:
  void SetUp() override {
    hlm::sim::reset();
    reset_tools();
    freeLanguage();
    hlm::sim::create_part(dir.file("part.prt"), 1);
    hlm::sim::init_cam();
    write_file(grip_program(), "GRIP program stand-in\n");
  }
  void TearDown() override {
    hlm::sim::reset();
    reset_tools();
  }

  std::string grip_program() const { return dir.file("vendor/application/hlmgettoollist.grx"); }
  tag_t root() const { return hlm::sim::session().cam.program_root; }

  TempDir dir;
  ScopedEnv vendor{"UGII_VENDOR_DIR", dir.file("vendor")};
  ScopedEnv alliance{"UGALLIANCE_DIR", std::nullopt};
};

}  // namespace tools_test
