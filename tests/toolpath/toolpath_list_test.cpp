// Adding toolpath files to the main dialog's list and removing them.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "toolpath/toolpath.h"
#include "toolpath/toolpath_test_util.h"

using namespace hlm;

namespace toolpath_test {
namespace {

class ToolpathListTest : public ShopTest {
 protected:
  void SetUp() override {
    ShopTest::SetUp();
    main_ = sim::open_dialog("hlmverify.dlg");
    item("OUTPUT_DIR").text = dir_.path();
    item("FILE_NAME").text = "part";
  }

  sim::DialogItem& item(const char* id) { return sim::item(main_, id); }
  std::vector<std::string>& list() { return item("TOOLPATH_LIST").strings; }
  std::vector<int>& selected() { return item("TOOLPATH_LIST").selected; }
  std::string out(const std::string& name) { return dir_ / name; }

  int main_ = 0;
};

// The selection and mode choose generation, so each insert writes a file for P1 and takes the
// lowest number no listed file carries: first 0, then 1.
TEST_F(ToolpathListTest, generated_files_join_the_list_under_numbers_no_listed_file_carries) {
  select({"P1"});
  item("TP_MODE").integer = 0;
  tp_file_list_insert(main_);
  // Selecting operation A's group P1 is enough for the first insert to show P1 as the active
  // group.
  EXPECT_EQ(item("LABEL_ACTIVE_GRP").label, "P1");
  tp_file_list_insert(main_);
  ASSERT_EQ(list(), (std::vector<std::string>{out("part_P1_0.cls"), out("part_P1_1.cls")}));
  // P1 holds four operations, counting S1 inside SUB, and the second file has exactly four TOOL
  // PATH/ lines.
  EXPECT_EQ(lines_starting(out("part_P1_1.cls"), "TOOL PATH/").size(), 4u);

  // After removing the first file, the next one takes its number instead of
  // replacing the file still listed.
  write_file(out("part_P1_1.cls"), "still listed\n");
  // Removing entry 0 leaves only part_P1_1.cls, so number 0 is free again and the next insert,
  // with nothing selected, appends part_P1_0.cls.
  selected() = {0};
  tp_file_list_remove_selected(main_);
  selected().clear();
  tp_file_list_insert(main_);
  EXPECT_EQ(list(), (std::vector<std::string>{out("part_P1_1.cls"), out("part_P1_0.cls")}));
  EXPECT_EQ(read_file(out("part_P1_1.cls")), "still listed\n");
  // Neither inserting nor removing files changes the program tree.
  EXPECT_EQ(tree(), kShopTree);
  EXPECT_TRUE(error_messages().empty());
}

// With a post name and toolpath type 1 the file ends in .ptp; E belongs to P2, so P2 goes into the
// name.
TEST_F(ToolpathListTest, gcode_files_are_named_ptp) {
  sim::session().cam.post_names = {"fanuc"};
  set_process_tp_type(1);
  select({"E"});
  tp_file_list_insert(main_);
  EXPECT_EQ(list(), std::vector<std::string>{out("part_P2_0.ptp")});
  EXPECT_TRUE(fs::exists(out("part_P2_0.ptp")));
}

TEST_F(ToolpathListTest, the_first_insertion_loads_the_group_first) {
  // Part attributes give P1 one stored file, which is loaded ahead of the newly generated one when
  // B selects P1.
  sim::session().part->attributes["HLMP1TpNum"] = "1";
  sim::session().part->attributes["HLMP1TpFile0"] = "/old/kept.cls";
  select({"B"});
  tp_file_list_insert(main_);
  EXPECT_EQ(list(), (std::vector<std::string>{"/old/kept.cls", out("part_P1_0.cls")}));
}

// The new entry goes after the lowest selected index, whatever order the indices come in: {4, 2}
// puts it at 3. With nothing selected it is appended, and into an empty list it goes at 0.
TEST_F(ToolpathListTest, a_picked_file_goes_after_the_first_selected_entry) {
  struct Case {
    std::size_t entries;
    std::vector<int> selected;
    std::size_t position;
  };
  const Case cases[] = {
      {5, {}, 5}, {5, {2, 4}, 3}, {5, {4, 2}, 3}, {5, {4}, 5}, {5, {0}, 1}, {0, {}, 0},
  };
  // The dialog has shown its (empty) program group, so the list is not reloaded.
  display_current_op_group(main_);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.selected));
    std::vector<std::string> entries;
    for (std::size_t i = 0; i < c.entries; ++i)
      entries.push_back("/t/" + std::to_string(i) + ".cls");
    list() = entries;
    selected() = c.selected;
    item("TP_MODE").integer = 1;
    // Mode 1 takes its file from the queued file box answer instead of generating one.
    sim::session().filebox_answers.push_back("/picked/new.cls");
    tp_file_list_insert(main_);
    // The expected list is the same entries with the picked path inserted at the case's position.
    entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(c.position), "/picked/new.cls");
    EXPECT_EQ(list(), entries);
  }
}

// Each case leaves the one existing entry alone and checks the exact errors and acknowledgements
// shown.
TEST_F(ToolpathListTest, nothing_is_added_when_no_file_comes) {
  struct Case {
    const char* what;
    int mode;
    std::function<void()> arrange;
    std::vector<std::string> messages;
    std::vector<std::string> acknowledged;
  };
  const Case cases[] = {
      {"file box cancelled",
       1,
       [] { sim::session().filebox_answers.push_back(std::nullopt); },
       {},
       {}},
      {"nothing selected", 0, [] { select({}); }, {"Nothing selected to post process."}, {}},
      {"generation failed",
       0,
       [] {
         select({"A"});
         // The injected failure makes the generation call fail; its name then appears in the
         // acknowledged text.
         sim::fail_call("UF_SETUP_generate_clsf", 21);
       },
       {"Toolpath file creation failed."},
       {"Injected failure of UF_SETUP_generate_clsf"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The case's arrangement runs before the group is shown, and the UI record is cleared
    // afterwards, so only the insert's messages are compared.
    c.arrange();
    display_current_op_group(main_);
    sim::session().ui.clear();
    list() = {"/t/a.cls"};
    item("TP_MODE").integer = c.mode;
    tp_file_list_insert(main_);
    EXPECT_EQ(list(), std::vector<std::string>{"/t/a.cls"});
    EXPECT_EQ(error_messages(), c.messages);
    EXPECT_EQ(ui_texts("acknowledge"), c.acknowledged);
  }
}

// Every selected index is removed whatever its order, and an empty selection removes nothing.
TEST_F(ToolpathListTest, removal_takes_every_selected_entry) {
  struct Case {
    std::vector<int> selected;
    std::vector<std::string> left;
  };
  const Case cases[] = {
      {{0, 2}, {"b"}}, {{2, 0}, {"b"}}, {{1}, {"a", "c"}}, {{}, {"a", "b", "c"}}, {{0, 1, 2}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.selected));
    list() = {"a", "b", "c"};
    selected() = c.selected;
    tp_file_list_remove_selected(main_);
    EXPECT_EQ(list(), c.left);
  }
}

}  // namespace
}  // namespace toolpath_test
