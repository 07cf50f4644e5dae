// A fresh stand-in host, fresh model settings and the shipped dialog files
// for every model export test that goes through the host.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hlmoptions.h"
#include "language.h"
#include "model_files.h"
#include "model_writer.h"
#include "sim.h"

namespace model_test {

class ModelHostTest : public testing::Test {
 protected:
  void SetUp() override { reset_all(); }
  void TearDown() override { reset_all(); }

  static void reset_all() {
    hlm::sim::reset();
    hlm::sim::set_dialog_directory(HLM_SOURCE_ROOT "/vendor/application");
    freeLanguage();
    reset_file_options();
    reset_model_file_names();
    simulate_full_disk_after(std::nullopt);
  }

  // The message windows shown, as "title|text".
  static std::vector<std::string> messages() {
    std::vector<std::string> shown;
    for (const auto& record : hlm::sim::session().ui) {
      if (record.kind == "message") shown.push_back(record.title + "|" + record.text);
    }
    return shown;
  }
};

}  // namespace model_test
