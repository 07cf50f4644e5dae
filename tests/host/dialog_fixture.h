// Fixtures of the dialog, script and hlmhost tests: the test plug-in (loaded
// as the host loads a plug-in), the traces its callbacks leave, the JSON
// examples of the documents, and a host whose dialogs are read from the test
// plug-in's dialog files.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "host_fixture.h"
#include "host_test_util.h"
#include "sim.h"

namespace hlm_host_test {

// Loads the test plug-in and calls its ufsta, which registers "hlmtest.dlg".
inline void start_test_plugin() {
  void* library = ::dlopen(HLM_TEST_PLUGIN, RTLD_NOW);
  ASSERT_NE(library, nullptr) << ::dlerror();
  auto ufsta = reinterpret_cast<void (*)(char*, int*, int)>(::dlsym(library, "ufsta"));
  ASSERT_NE(ufsta, nullptr);
  char param[1] = {'\0'};
  int retcode = 0;
  ufsta(param, &retcode, 0);
}

// The ```json blocks of a document in docs/, in order.
inline std::vector<std::string> documented_json(const std::string& doc) {
  std::ifstream in(std::string(HLM_SOURCE_ROOT) + "/docs/" + doc);
  EXPECT_TRUE(in) << doc;
  std::vector<std::string> blocks;
  std::string line, block;
  bool inside = false;
  while (std::getline(in, line)) {
    if (!inside && line == "```json") {
      inside = true;
      block.clear();
    } else if (inside && line == "```") {
      inside = false;
      blocks.push_back(block);
    } else if (inside) {
      block += line + "\n";
    }
  }
  return blocks;
}

// What the test plug-in's callbacks saw, in order.
inline std::vector<std::string> traces() { return hlm_test::ui_texts("message", "trace"); }

// A fresh host whose dialog files are the test plug-in's.
class DialogTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    hlm::sim::set_dialog_directory(HLM_TEST_DIALOGS);
  }
  void TearDown() override {
    hlm::sim::set_dialog_directory("");
    HostTest::TearDown();
  }
};

}  // namespace hlm_host_test
