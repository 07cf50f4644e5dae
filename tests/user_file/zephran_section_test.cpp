// The Zephran lines for each state of the feed-rate optimisation options.
#include "user_file/user_file_test_util.h"

using namespace hlm;

namespace usr_test {
namespace {

// The library line names the library only when optimisation is on and a library is set; otherwise
// it reads "none". The machine line takes the selected program group's machine text (MILL_3AX in
// the fixture) only when the option is on and the text can be read. It falls back to "Default"
// when the option is off, nothing is selected or the read fails. Stock material and override feed
// rate are the same in every case.
TEST_F(UsrFileTest, ZephranLinesFollowTheProcessOptions) {
  struct Case {
    const char* why;
    int on;
    const char* library;
    bool selected;     // an operation (and so a program group) is selected
    bool param_fails;  // the group's machine text cannot be read
    std::string lib_value, machine_value;
  };
  const std::vector<Case> cases = {
      {"off", 0, "/lib/steel.zlb", true, false, "none", "Default"},
      {"on", 1, "/lib/steel.zlb", true, false, "/lib/steel.zlb", "MILL_3AX"},
      {"on without library", 1, nullptr, true, false, "none", "MILL_3AX"},
      {"on without program group", 1, "/lib/steel.zlb", false, false, "/lib/steel.zlb", "Default"},
      {"machine text unreadable", 1, "/lib/steel.zlb", true, true, "/lib/steel.zlb", "Default"},
  };
  for (const Case& c : cases) {
    set_process_op_mode(c.on);
    set_process_op_lib(c.library);
    // Cleared on every pass so that a case without a selection does not keep the previous case's
    // one.
    sim::session().cam.navigator_selection.clear();
    if (c.selected) sim::session().cam.navigator_selection = {operation_};
    if (c.param_fails) sim::fail_call("UF_PARAM_ask_str_value", 1308);
    const std::string text = run();
    EXPECT_EQ(section(text, "ZEPHRAN_FILENAME\t\tZEPHFNAME\t*.zeph",
                      "ZEPHRAN_OVERRIDE_FEEDRATE\tZEPHORFR\t100"),
              (std::vector<std::string>{"ZEPHRAN_FILENAME\t\tZEPHFNAME\t*.zeph",
                                        "ZEPHRAN_LIB_FILENAME\t\tZEPHLBNM\t" + c.lib_value,
                                        "ZEPHRAN_STOCK_MATERIAL\t\tZEPHSTKM\tDefault",
                                        "ZEPHRAN_MACHINE\t\tZEPHMACH\t" + c.machine_value,
                                        "ZEPHRAN_OVERRIDE_FEEDRATE\tZEPHORFR\t100"}))
        << c.why;
  }
}

}  // namespace
}  // namespace usr_test
