// The tool list: locating the tool-describing program, collecting the tool
// names of the program order, turning the rows into tool records and
// numbering them.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/string_utils.h"
#include "plugin_test_util.h"
#include "sim.h"
#include "tools/tool_host_fixture.h"
#include "tools/tool_library.h"
#include "uf_ui.h"

using namespace hlm;

namespace {

using hlm_test::Message;
using hlm_test::messages;
using hlm_test::ScopedEnv;
using Messages = std::vector<Message>;
using tools_test::grip_row;
using tools_test::ToolHostTest;

// These are the exact messages expected, each shown at the top; the environment text is compared
// character for character.
const Message kGrxError = {"Error!!!", "Error in hlmgettoollist.grx", UF_UI_MSG_POS_TOP};
const Message kEnvError = {"Error!!!",
                           "Could not environment variable: UGALLAINCE_DIR or UGII_VENDOR_DIR",
                           UF_UI_MSG_POS_TOP};

// The name array is zero-filled first, so a shorter name ends in NUL. A name as long as the array
// is copied whole, with no NUL.
void set_name(GripName& text, const std::string& name) {
  text.fill('\0');
  std::memcpy(text.data(), name.data(), std::min(name.size(), text.size()));
}

// UGII_VENDOR_DIR wins when set. Without it, UGALLIANCE_DIR + "/vendor" is used, and with neither
// set there is no path.
TEST(GripProgramPath, VendorDirectoryFirst) {
  struct Case {
    std::optional<std::string> vendor, alliance, expected;
  };
  const Case cases[] = {
      {"/opt/ug/vendor", std::nullopt, "/opt/ug/vendor/application/hlmgettoollist.grx"},
      {std::nullopt, "/opt/ug", "/opt/ug/vendor/application/hlmgettoollist.grx"},
      {"/site/vendor", "/opt/ug", "/site/vendor/application/hlmgettoollist.grx"},
      {std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    ScopedEnv vendor("UGII_VENDOR_DIR", c.vendor);
    ScopedEnv alliance("UGALLIANCE_DIR", c.alliance);
    EXPECT_EQ(grip_program_path(), c.expected)
        << c.vendor.value_or("-") << " " << c.alliance.value_or("-");
  }
}

// Numbers of 0 or -939 mean no number, and such tools take the lowest numbers no tool brought, in
// list order. {1, 0, 3, 0, 2} uses 1 to 3, so the zeros get 4 and 5. For {1.5, 0, -2}, 1 is still
// free.
TEST(FillTools, NumbersToolsThatCameWithout) {
  struct Case {
    std::vector<double> numbers;
    std::vector<double> expected;
  };
  const Case cases[] = {
      {{0, 1, 2, 0}, {3, 1, 2, 4}},
      {{5, -939, -939}, {5, 1, 2}},
      {{1, 0, 3, 0, 2}, {1, 4, 3, 5, 2}},
      {{2, 2, 0}, {2, 2, 1}},  // numbers a tool brought stay, duplicates too
      {{1.5, 0, -2}, {1.5, 1, -2}},
  };
  for (const Case& c : cases) {
    auto names = std::make_unique<GripNames>();
    auto rows = std::make_unique<GripRows>();
    const int n = static_cast<int>(c.numbers.size());
    for (int i = 0; i < n; ++i) {
      set_name((*names)[i], "T" + std::to_string(i));
      (*rows)[i][0] = 2;  // the 7-parameter cutter keeps its number in p11
      (*rows)[i][11] = c.numbers[i];
    }
    const std::vector<ToolRecord> tools = fillTools(*names, *rows, n);
    ASSERT_EQ(tools.size(), static_cast<std::size_t>(n));
    std::vector<double> numbers;
    for (const ToolRecord& tool : tools) numbers.push_back(tool.tool_number);
    EXPECT_EQ(numbers, c.expected);
  }
}

// Each row position k holds 1000·(i+1)+k, so a value read from the wrong position shows. Numbers
// come from p12 for kinds 1, 3, 8, 301 and 302, from p11 for kind 2, from p14 for 4, 7 and 401,
// and from p13 for 5, 501 and 502. Teeth come from p7 for kinds 1 and 8, from p6 for kind 2, and
// from p9 for the rest. Kinds 3, 4, 5 and 301 to 502 set holder 1.
TEST_F(ToolHostTest, FillToolsTakesNumberHolderFlagAndTeethByKind) {
  struct Case {
    double kind;
    int number_position;  // 0: numbered by the pass
    int holder;
    int teeth_position;  // 0: no teeth
  };
  const Case cases[] = {{1, 12, 0, 7},   {2, 11, 0, 6},   {3, 12, 1, 9},   {4, 14, 1, 9},
                        {5, 13, 1, 9},   {7, 14, 0, 9},   {8, 12, 0, 7},   {301, 12, 1, 9},
                        {302, 12, 1, 9}, {401, 14, 1, 9}, {501, 13, 1, 9}, {502, 13, 1, 9},
                        {6, 0, 0, 0},    {0, 0, 0, 0},    {-939, 0, 0, 0}};
  auto names = std::make_unique<GripNames>();
  auto rows = std::make_unique<GripRows>();
  const int n = static_cast<int>(std::size(cases));
  for (int i = 0; i < n; ++i) {
    set_name((*names)[i], "K" + std::to_string(i));
    // Every position holds its own value, so a wrong position shows.
    for (int k = 1; k < kToolParams; ++k) (*rows)[i][k] = 1000 * (i + 1) + k;
    (*rows)[i][0] = cases[i].kind;
  }
  const std::vector<ToolRecord> tools = fillTools(*names, *rows, n);
  ASSERT_EQ(tools.size(), static_cast<std::size_t>(n));
  // Kinds 6, 0 and -939 take no number from the row; every row number is at least 1000, so these
  // get 1, 2 and 3 in order.
  double next_free = 1;
  for (int i = 0; i < n; ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE("kind " + std::to_string(c.kind));
    EXPECT_EQ(tools[i].name, "K" + std::to_string(i));
    EXPECT_EQ(tools[i].p, (*rows)[i]);
    EXPECT_EQ(tools[i].holder, c.holder);
    // Derived when the table is built, before any file is written.
    EXPECT_EQ(tools[i].teeth, c.teeth_position ? 1000 * (i + 1) + c.teeth_position : 0);
    EXPECT_EQ(tools[i].tool_number,
              c.number_position ? 1000 * (i + 1) + c.number_position : next_free++);
  }
  // Only an unsupported kind above 0 is announced, at the cursor.
  EXPECT_EQ(
      messages(),
      (Messages{{"Error!!!", "Sorry makeTlsFile currently cannot work with a tool type = 6.000000",
                 UF_UI_MSG_POS_CURSOR}}));
}

// Row 0's 133 bytes hold no NUL, yet its name is 132 'A's: the last byte is not taken, and row 1
// is not read since n is 1.
TEST(FillTools, NameIsReadNoFurtherThanItsText) {
  auto names = std::make_unique<GripNames>();
  auto rows = std::make_unique<GripRows>();
  (*names)[0].fill('A');  // no terminating NUL in all 133 bytes
  (*names)[1].fill('B');
  (*rows)[0][0] = (*rows)[1][0] = 1;
  const std::vector<ToolRecord> tools = fillTools(*names, *rows, 1);
  ASSERT_EQ(tools.size(), 1u);
  EXPECT_EQ(tools[0].name, std::string(132, 'A'));
}

// Every member returns 1. Only operations add a name, each name once. "em10" counts as the already
// listed "EM10", and a tool named exactly "NONE" is skipped while "none" is listed.
TEST_F(ToolHostTest, LookupToolNamesAddsEachOperationsToolOnce) {
  using namespace hlm::sim;
  const tag_t em10 = add_tool("EM10", grip_row({{0, 2}}));
  const tag_t em10_lower = add_tool("em10", grip_row({{0, 2}}));
  const tag_t none = add_tool("NONE", grip_row({}));
  const tag_t group = add_program_group(root(), "PROGRAM_A");
  struct Step {
    tag_t member;
    std::vector<std::string> listed;
  };
  const Step steps[] = {
      {group, {}},  // a group
      {em10, {}},   // not an operation: a tool
      {add_operation(group, "OP1", em10, NULL_TAG), {"EM10"}},
      {add_operation(group, "OP2", em10_lower, NULL_TAG), {"EM10"}},
      {add_operation(group, "OP3", none, NULL_TAG), {"EM10"}},
      // No tool at all: the operation's own name must not pass for a tool.
      {add_operation(group, "OP4", NULL_TAG, NULL_TAG), {"EM10"}},
      {add_operation(group, "OP5", add_tool("none", grip_row({})), NULL_TAG), {"EM10", "none"}},
  };
  UniqueNames names;
  for (const Step& step : steps) {
    EXPECT_EQ(lookupToolNames(step.member, &names), 1);
    EXPECT_EQ(names.names(), step.listed) << "member " << step.member;
  }
}

// The walk is depth first in insertion order: ROUGH, DRILL, FINISH, TURN, SPOT, PROBE. em10 and
// the second EM10 repeat a name, and PROBE has no tool, so three tools remain. The first EM10's
// row is kept, so p1 is 10, not 99.
TEST_F(ToolHostTest, GetToolDataCollectsNamesFromNestedGroups) {
  using namespace hlm::sim;
  const tag_t em10 = add_tool("EM10", grip_row({{0, 2}, {1, 10}, {11, 7}}));
  const tag_t em10_lower = add_tool("em10", grip_row({{0, 2}, {1, 99}, {11, 99}}));
  const tag_t drill = add_tool("DR5", grip_row({{0, 2}, {1, 5}}));
  const tag_t turn = add_tool("OD_80", grip_row({{0, 301}, {1, 0.8}, {12, 3}}));
  // Members keep the order they were added in; the cycle goes depth first.
  const tag_t outer = add_program_group(root(), "PROGRAM_A");
  add_operation(outer, "ROUGH", em10, NULL_TAG);
  const tag_t inner = add_program_group(outer, "SUB");
  add_operation(inner, "DRILL", drill, NULL_TAG);
  add_operation(inner, "FINISH", em10_lower, NULL_TAG);
  add_operation(add_program_group(inner, "DEEPER"), "TURN", turn, NULL_TAG);
  add_operation(root(), "SPOT", em10, NULL_TAG);
  add_operation(root(), "PROBE", NULL_TAG, NULL_TAG);

  const ToolData data = getToolData();
  ASSERT_EQ(data.status, 0);
  const std::vector<ToolRecord>& tools = data.tools;
  ASSERT_EQ(tools.size(), 3u);
  EXPECT_EQ(tools[0].name, "EM10");
  EXPECT_EQ(tools[0].p[1], 10);
  EXPECT_EQ(tools[0].tool_number, 7);
  EXPECT_EQ(tools[1].name, "DR5");
  // DR5's p11 is 0; 7 and 3 are taken by the other tools, so it gets 1.
  EXPECT_EQ(tools[1].tool_number, 1);  // the first free number
  EXPECT_EQ(tools[2].name, "OD_80");
  EXPECT_EQ(tools[2].holder, 1);
  EXPECT_EQ(tools[2].tool_number, 3);
  EXPECT_EQ(messages(), Messages{});
}

// With UGALLIANCE_DIR unset by the fixture, removing the vendor variable leaves no path at all.
TEST_F(ToolHostTest, GetToolDataFailures) {
  using namespace hlm::sim;
  struct Case {
    const char* what;
    bool operation_with_tool;
    std::function<void(ToolHostTest&)> arrange;
    int status;
    Messages messages;
  };
  const Case cases[] = {
      {"no vendor variable",
       true,
       [](ToolHostTest&) { unsetenv("UGII_VENDOR_DIR"); },
       1,
       {kEnvError}},
      {"missing program file",
       true,
       [](ToolHostTest& t) { std::filesystem::remove(t.grip_program()); },
       1,
       {kGrxError}},
      {"program fails",
       true,
       [](ToolHostTest&) { fail_call("UF_call_grip", 4711); },
       1,
       {kGrxError}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // SetUp does not rebuild the fixture's environment members, so the vendor variable is set
    // again by hand at the end of each case.
    SetUp();
    add_tool("NONE", grip_row({}));
    if (c.operation_with_tool) {
      add_operation(root(), "OP", add_tool("EM10", grip_row({{0, 2}, {11, 3}})), NULL_TAG);
    }
    c.arrange(*this);
    const ToolData data = getToolData();
    EXPECT_EQ(data.status, c.status);
    EXPECT_TRUE(data.tools.empty());
    EXPECT_EQ(messages(), c.messages);
    setenv("UGII_VENDOR_DIR", (dir / "vendor").c_str(), 1);
  }
}

// The first two host failures give fixed statuses 1 and 2. A cycle failure returns its own code,
// here 4713.
TEST_F(ToolHostTest, GetToolDataHostFailuresAreReturned) {
  using namespace hlm::sim;
  struct Case {
    const char* operation;
    int injected;
    int status;
  };
  const Case cases[] = {{"UF_SETUP_ask_setup", 4711, 1},
                        {"UF_SETUP_ask_program_root", 4712, 2},
                        {"UF_NCGROUP_cycle_members", 4713, 4713}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operation);
    SetUp();
    add_operation(root(), "OP", add_tool("EM10", grip_row({{0, 2}})), NULL_TAG);
    fail_call(c.operation, c.injected);
    const ToolData data = getToolData();
    EXPECT_EQ(data.status, c.status);
    EXPECT_TRUE(data.tools.empty());
    // These failures end the step silently: the status is the caller's.
    EXPECT_TRUE(messages().empty());
  }
}

// Status 0 with no tools, even though calling the program would fail, shows it is never called.
TEST_F(ToolHostTest, OperationsWithoutToolsNeedNoDescription) {
  using namespace hlm::sim;
  // Only tool-less operations, or none at all: there is nothing to describe,
  // so the program is not even called (here it could not be: it is missing).
  std::filesystem::remove(grip_program());
  for (const bool with_operations : {false, true}) {
    SCOPED_TRACE(with_operations ? "tool-less operations" : "no operations");
    SetUp();
    // SetUp writes the program file again, so it is removed again after each SetUp.
    std::filesystem::remove(grip_program());
    if (with_operations) {
      add_operation(root(), "NOTOOL", add_tool("NONE", grip_row({})), NULL_TAG);
      add_operation(root(), "PROBE", NULL_TAG, NULL_TAG);
    }
    const ToolData data = getToolData();
    EXPECT_EQ(data.status, 0);
    EXPECT_TRUE(data.tools.empty());
    EXPECT_EQ(messages(), Messages{});
  }
}

}  // namespace
