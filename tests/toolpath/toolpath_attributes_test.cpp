// The toolpath list kept per program group in part attributes.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "session/coordinate_systems.h"
#include "toolpath/toolpath.h"
#include "toolpath/toolpath_test_util.h"

using namespace hlm;

namespace toolpath_test {
namespace {

// Fixture on the shop part with the main dialog open. Its helpers reach the dialog's toolpath list
// and the part's attribute map directly.
class GroupAttributesTest : public ShopTest {
 protected:
  void SetUp() override {
    ShopTest::SetUp();
    main_ = sim::open_dialog("hlmverify.dlg");
  }

  sim::DialogItem& item(const char* id) { return sim::item(main_, id); }
  std::vector<std::string>& list() { return item("TOOLPATH_LIST").strings; }
  std::map<std::string, std::string>& attributes() { return sim::session().part->attributes; }
  // The part's attributes whose titles begin with "HLM".
  std::map<std::string, std::string> hlm_attributes() {
    std::map<std::string, std::string> found;
    for (const auto& [title, value] : attributes()) {
      // Only titles starting with "HLM" are compared, so other attributes kept on the part, such
      // as MCS names stored under file names, do not disturb the expectations.
      if (title.starts_with("HLM")) found.emplace(title, value);
    }
    return found;
  }

  int main_ = 0;
};

// A run writes HLM<group>TpNum and HLM<group>TpFile<i> from the list and removes the group's old
// entries beyond the new count. P1 goes from 3 files to 2, so TpFile2 disappears. P2 is untouched.
// An empty list removes P1's count as well.
TEST_F(GroupAttributesTest, a_run_replaces_the_groups_list) {
  attributes() = {{"HLMP1TpNum", "3"},          {"HLMP1TpFile0", "/o/0.cls"},
                  {"HLMP1TpFile1", "/o/1.cls"}, {"HLMP1TpFile2", "/o/2.cls"},
                  {"HLMP2TpNum", "1"},          {"HLMP2TpFile0", "/o/p2.cls"}};
  list() = {"/o/new.cls", "/o/0.cls"};
  update_tp_attributes(part_, main_, "P1");
  EXPECT_EQ(hlm_attributes(), (std::map<std::string, std::string>{
                                  {"HLMP1TpNum", "2"},
                                  {"HLMP1TpFile0", "/o/new.cls"},
                                  {"HLMP1TpFile1", "/o/0.cls"},
                                  {"HLMP2TpNum", "1"},
                                  {"HLMP2TpFile0", "/o/p2.cls"},
                              }));

  list().clear();
  update_tp_attributes(part_, main_, "P1");
  EXPECT_EQ(hlm_attributes(), (std::map<std::string, std::string>{
                                  {"HLMP2TpNum", "1"},
                                  {"HLMP2TpFile0", "/o/p2.cls"},
                              }));
}

TEST_F(GroupAttributesTest, a_stored_count_beyond_the_attributes_present_is_bounded) {
  // The count drove the loops: 2^31 attribute reads on loading the list and
  // again on replacing it. The entries present are used, the disagreement
  // is said once, and the reads stay within what the part holds.
  attributes() = {
      {"HLMP1TpNum", "2147483647"}, {"HLMP1TpFile0", "/o/0.cls"}, {"HLMP1TpFile1", "/o/1.cls"}};
  // Reads are counted from here on, covering both loading and replacing the list.
  const std::uint64_t reads_before = sim::attribute_read_count();
  // Operation A belongs to P1, so loading uses P1's attributes.
  select({"A"});
  display_current_op_group(main_);
  EXPECT_EQ(list(), (std::vector<std::string>{"/o/0.cls", "/o/1.cls"}));
  list() = {"/o/new.cls"};
  update_tp_attributes(part_, main_, "P1");
  EXPECT_EQ(hlm_attributes(), (std::map<std::string, std::string>{
                                  {"HLMP1TpNum", "1"},
                                  {"HLMP1TpFile0", "/o/new.cls"},
                              }));
  // Loading and replacing together stay far below the stored count, which would otherwise drive
  // about 2^31 reads.
  EXPECT_LT(sim::attribute_read_count() - reads_before, 100u);
  EXPECT_EQ(error_messages(),
            std::vector<std::string>{"The part counts more entries of this setting than it holds; "
                                     "the entries it holds are used: HLMP1TpNum = 2147483647"});
}

// Selecting an operation loads its group's list, template and in-process file into the main
// dialog.
TEST_F(GroupAttributesTest, switching_groups_reloads_the_dialog) {
  attributes() = {{"HLMP1TpNum", "3"},
                  {"HLMP1TpFile0", "/o/0.cls"},
                  {"HLMP1TpFile2", "/o/2.cls"},
                  {"HLMP1UsrTemplate", "/t/mill.usr"},
                  {"HLMP1InProcess", "/t/stock.ip"}};
  select({"A"});
  display_current_op_group(main_);
  EXPECT_EQ(item("LABEL_ACTIVE_GRP").label, "P1");
  // A missing number is skipped.
  EXPECT_EQ(list(), (std::vector<std::string>{"/o/0.cls", "/o/2.cls"}));
  EXPECT_EQ(item("USR_FILE").text, "/t/mill.usr");
  EXPECT_EQ(item("IP_FILE").text, "/t/stock.ip");

  // The same group again: the dialog keeps what the user changed.
  list().push_back("/o/extra.cls");
  // C is also in P1, so the group is unchanged and the user's added entry stays.
  select({"C"});
  display_current_op_group(main_);
  EXPECT_EQ(list().size(), 3u);

  // A group without attributes: empty list, template and in-process file kept.
  select({"F"});
  // F belongs to P2, which has no attributes. Its list is empty, and the two file fields keep P1's
  // values.
  display_current_op_group(main_);
  EXPECT_EQ(item("LABEL_ACTIVE_GRP").label, "P2");
  EXPECT_TRUE(list().empty());
  EXPECT_EQ(item("USR_FILE").text, "/t/mill.usr");
  EXPECT_EQ(item("IP_FILE").text, "/t/stock.ip");
}

// With nothing selected, the list is stored under names without a group, such as HLMTpNum.
TEST_F(GroupAttributesTest, a_list_stored_without_a_group_comes_back) {
  select({});
  display_current_op_group(main_);
  list() = {"/o/a.cls", "/o/b.cls"};
  update_tp_attributes(part_, main_, get_current_program_attributes());
  EXPECT_EQ(sim::attribute("HLMTpNum"), "2");

  // The dialog is opened again later.
  release_current_program_attributes();
  list().clear();
  display_current_op_group(main_);
  EXPECT_EQ(list(), (std::vector<std::string>{"/o/a.cls", "/o/b.cls"}));
}

// The limit is 132 characters, so the 132-character path fits and the 137-character one does not.
// The long path stays in the list and gets a message, but no attribute. The fitting path keeps its
// position 1, so TpFile0 is absent while TpNum is 2, and reloading skips the missing number.
TEST_F(GroupAttributesTest, a_path_too_long_for_an_attribute_stays_listed_with_a_message) {
  const std::string long_path = "/o/" + std::string(130, 'x') + ".cls";  // 137 characters
  const std::string fitting = "/o/" + std::string(125, 'y') + ".cls";    // 132 characters
  list() = {long_path, fitting};
  update_tp_attributes(part_, main_, "P1");
  EXPECT_EQ(list(), (std::vector<std::string>{long_path, fitting}));
  EXPECT_EQ(error_messages(),
            std::vector<std::string>{"This toolpath file path is longer than 132 characters and "
                                     "cannot be remembered with the part:\n" +
                                     long_path});
  EXPECT_EQ(hlm_attributes(), (std::map<std::string, std::string>{
                                  {"HLMP1TpNum", "2"},
                                  {"HLMP1TpFile1", fitting},
                              }));

  select({"A"});
  list().clear();
  display_current_op_group(main_);
  EXPECT_EQ(list(), std::vector<std::string>{fitting});
}

}  // namespace
}  // namespace toolpath_test
