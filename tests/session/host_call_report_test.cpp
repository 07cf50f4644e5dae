// Host-call reporting: the two warning windows of a failed call, nothing for
// a successful one, and the status handed back unchanged.
#include "session/host_call_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugin_test_util.h"
#include "sim.h"
#include "uf.h"
#include "uf_ui.h"

using namespace hlm;

namespace {

using hlm_test::Message;
using hlm_test::messages;

// Asks the host for the text of `status`; a nonzero result means the host has none, which fails
// the expectation, and the zeroed buffer then gives an empty string.
std::string host_fail_text(int status) {
  char text[UF_FAIL_MESSAGE_BUFSIZE] = {};
  EXPECT_EQ(UF_get_fail_message(status, text), 0) << status;
  return text;
}

class DebugReportTest : public hlm_test::FreshPluginTest {};

TEST_F(DebugReportTest, SuccessShowsNothing) {
  EXPECT_EQ(debug_report("hlmverify", 12, "UF_STYLER_set_value(dialog_id, &object)", 0), 0);
  EXPECT_TRUE(messages().empty());
}

TEST_F(DebugReportTest, StatusWithoutHostTextShowsTheNumber) {
  const int unknown = 987654;
  char text[UF_FAIL_MESSAGE_BUFSIZE] = {};
  // Precondition for the expected second window: a status the host has no text for is shown as a
  // bare number, not as "returned error N:  text".
  ASSERT_NE(UF_get_fail_message(unknown, text), 0) << "the host must not know this status";

  EXPECT_EQ(debug_report("maketpfile", 321, "UF_SETUP_ask_setup(&setup)", unknown), unknown);
  EXPECT_EQ(messages(), (std::vector<Message>{
                            {"Warning!", "maketpfile, line 321:  UF_SETUP_ask_setup(&setup)\n", 1},
                            {"Warning!", "    returned a 987654\n", 1}}));
}

TEST_F(DebugReportTest, FailedHostCallShowsWhereAndTheHostText) {
  const int injected = 1305;
  hlm::sim::fail_call("UF_UI_set_status", injected);
  // The report names the line of the HLM_REPORT call, so that call must stay on the very next line
  // for this value to match.
  const int line = __LINE__ + 1;
  const int status = HLM_REPORT("hlmverify", UF_UI_set_status("Generating"));
  EXPECT_EQ(status, injected);

  const std::string host_text = host_fail_text(injected);
  ASSERT_FALSE(host_text.empty());
  EXPECT_EQ(
      messages(),
      (std::vector<Message>{
          {"Warning!",
           "hlmverify, line " + std::to_string(line) + ":  UF_UI_set_status(\"Generating\")\n", 1},
          {"Warning!", "    returned error 1305:  " + host_text + "\n", 1}}));
}

TEST_F(DebugReportTest, MissingNamesAreShownEmpty) {
  // Null module and call names leave their parts of the first window empty, and the status is
  // still returned unchanged.
  EXPECT_EQ(debug_report(nullptr, 5, nullptr, 987654), 987654);
  ASSERT_EQ(messages().size(), 2u);
  EXPECT_EQ(messages()[0].text, ", line 5:  \n");
}

}  // namespace
