// Fixtures of the stand-in host's tests: a fresh host per test, a metric part
// with a CAM setup, and the host's failure texts.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "host_test_util.h"
#include "sim.h"
#include "uf.h"

namespace hlm_host_test {

// Every test starts and ends with an empty host.
using HostTest = hlm_test::FreshHostTest;

// The host's text for a failure status ("<none>" when it knows none).
inline std::string fail_message(int status) {
  char text[UF_FAIL_MESSAGE_BUFSIZE] = {};
  if (UF_get_fail_message(status, text) != 0) return "<none>";
  return text;
}

// A metric part with a CAM setup.
class CamTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    hlm::sim::create_part("/parts/bracket.prt", 1);
    hlm::sim::init_cam();
    root = hlm::sim::session().cam.program_root;
    geometry_root = hlm::sim::session().cam.geometry_root;
  }
  tag_t root = NULL_TAG;
  tag_t geometry_root = NULL_TAG;
};

}  // namespace hlm_host_test
