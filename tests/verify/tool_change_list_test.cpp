// A G-code export's tool-change list against the tool library of the same
// run, for every kind of tool: the verifier matches the list's tool numbers
// to the library's tools, and its feed-rate optimisation reads their teeth.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "readers/tool_library_reader.h"
#include "readers/user_file_reader.h"
#include "test_util.h"
#include "toolpath/process_options.h"
#include "tools/tool_library.h"
#include "uf_part.h"
#include "user_file/user_file.h"
#include "verify/plugin_fixture.h"

using namespace hlm;

namespace {

using namespace hlm_verify_test;

struct KindCase {
  int kind;
  int number_position;
  int teeth_position;
  bool holder;
};

// Where each kind keeps its tool number and teeth, and whether it has a
// holder record, as the tool-describing program lays out its rows.
const std::vector<KindCase> kKinds = {
    {1, 12, 7, false},  {2, 11, 6, false},  {3, 12, 9, true},   {4, 14, 9, true},
    {5, 13, 9, true},   {7, 14, 9, false},  {8, 12, 7, false},  {301, 12, 9, true},
    {302, 12, 9, true}, {401, 14, 9, true}, {501, 13, 9, true}, {502, 13, 9, true},
};

// A row of the kind: every position holds a plausible length, the teeth and
// the tool number differ from tool to tool so that a list matched to the
// wrong tool shows.
std::array<double, 19> row_of(const KindCase& c, int index) {
  std::array<double, 19> p{};
  for (int i = 1; i < 19; ++i) p[i] = 2.0 + i;
  p[0] = c.kind;
  p[c.teeth_position] = 2 + index;
  p[c.number_position] = 10 + index;
  return p;
}

class ToolChangeListTest : public PluginTest {
 protected:
  // One operation per kind of tool in PROGRAM_1; G-code toolpaths.
  void make_part_with_every_kind() {
    make_part();
    const tag_t program = sim::add_program_group(sim::session().cam.program_root, "ALL_KINDS");
    for (std::size_t i = 0; i < kKinds.size(); ++i) {
      const std::string name = "T" + std::to_string(kKinds[i].kind);
      const tag_t tool = sim::add_tool(name, row_of(kKinds[i], static_cast<int>(i)));
      sim::add_operation(program, "OP_" + name, tool, NULL_TAG, {{0, 0, 50}});
    }
    set_process_tp_type(kToolpathGcode);
  }

  std::string read(const std::string& name) { return hlm_test::read_file(out() + "/" + name); }
};

TEST_F(ToolChangeListTest, GcodeListMatchesTheToolLibraryForEveryKind) {
  make_part_with_every_kind();
  run_export();
  const auto library = readers::read_tool_library(read("bracket.tls"), "bracket.tls");
  const auto user = readers::read_user_file(read("bracket.usr"), "bracket.usr");
  ASSERT_TRUE(user.ok());
  ASSERT_TRUE(user.value.tool_changes.has_value());
  const std::vector<readers::ToolChangeItem>& items = user.value.tool_changes->items;
  ASSERT_EQ(items.size(), library.value.tools.size());

  for (std::size_t i = 0; i < kKinds.size(); ++i) {
    const KindCase& c = kKinds[i];
    const std::string name = "T" + std::to_string(c.kind);
    SCOPED_TRACE("kind " + std::to_string(c.kind));
    const readers::ToolEntry* tool = nullptr;
    for (const readers::ToolEntry& entry : library.value.tools)
      if (entry.name == name) tool = &entry;
    const readers::ToolChangeItem* item = nullptr;
    for (const readers::ToolChangeItem& entry : items)
      if (entry.cutter_id == name) item = &entry;
    ASSERT_NE(tool, nullptr);
    ASSERT_NE(item, nullptr);

    const int teeth = 2 + static_cast<int>(i);
    EXPECT_EQ(tool->teeth, teeth);
    EXPECT_EQ(item->teeth, teeth);
    EXPECT_EQ(tool->zephran_description, name);
    EXPECT_EQ(item->tool_description, name);
    EXPECT_EQ(tool->holder.has_value(), c.holder);
    EXPECT_EQ(item->holder_id, c.holder ? name : "none");
    EXPECT_EQ(item->cutter_description, std::to_string(10 + i));
  }
}

TEST_F(ToolChangeListTest, UserFileIsTheSameBeforeAndAfterTheToolLibraryIsWritten) {
  make_part_with_every_kind();
  std::string before, after, tool_library;
  run_main_dialog({[&](int d) {
                    sim::item(d, "TOOLPATH_LIST").strings = {"/nc/a.ptp"};
                    const tag_t part = UF_ASSEM_ask_work_part();
                    const std::string tls = out() + "/every.tls";
                    const ToolData data = getToolData();
                    ASSERT_EQ(data.status, 0);
                    ASSERT_EQ(data.tools.size(), kKinds.size() + 1);  // and EM10
                    before = makeUsrText(part, d, tls, 1, data.tools, 0).text();
                    ASSERT_TRUE(writeTlsFile(tls, 1, data.tools));
                    tool_library = hlm_test::read_file(tls);
                    after = makeUsrText(part, d, tls, 1, data.tools, 0).text();
                  }},
                  Close::kCancel);
  EXPECT_EQ(before, after);
  EXPECT_NE(before.find("TC_TEETH\t\t\tTCTEETH\t\t4\n"), std::string::npos) << before;
  EXPECT_NE(tool_library.find("\tZEPHRAN_TEETH 4\n"), std::string::npos);
}

}  // namespace
