// Toolpath files generated through the temporary program group, against the
// stand-in host's CAM setup.
#include "toolpath/toolpath.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "toolpath/toolpath_test_util.h"

using namespace hlm;

namespace toolpath_test {
namespace {

class MakeTpFileTest : public ShopTest {
 protected:
  std::vector<std::string> generated_operations(const std::string& file) {
    return lines_starting(file, "TOOL PATH/");
  }
};

TEST_F(MakeTpFileTest, generates_the_selection_and_puts_every_operation_back) {
  struct Case {
    std::initializer_list<const char*> selection;
    std::vector<std::string> generated;
  };
  const Case cases[] = {
      // A program group: all of it, in group order, nested groups where they stand.
      {{"P1"},
       {"TOOL PATH/A,TOOL,T1", "TOOL PATH/B,TOOL,T1", "TOOL PATH/S1,TOOL,T1",
        "TOOL PATH/C,TOOL,T1"}},
      {{"SUB", "E"}, {"TOOL PATH/S1,TOOL,T1"}},
      {{"NC_PROGRAM"},
       {"TOOL PATH/A,TOOL,T1", "TOOL PATH/B,TOOL,T1", "TOOL PATH/S1,TOOL,T1", "TOOL PATH/C,TOOL,T1",
        "TOOL PATH/E,TOOL,T1", "TOOL PATH/F,TOOL,T1"}},
      // Operations: in selection order, only those of the first one's group.
      {{"C", "A", "E"}, {"TOOL PATH/C,TOOL,T1", "TOOL PATH/A,TOOL,T1"}},
      {{"B", "A"}, {"TOOL PATH/B,TOOL,T1", "TOOL PATH/A,TOOL,T1"}},
      {{"C", "B", "A"}, {"TOOL PATH/C,TOOL,T1", "TOOL PATH/B,TOOL,T1", "TOOL PATH/A,TOOL,T1"}},
      {{"F", "E"}, {"TOOL PATH/F,TOOL,T1", "TOOL PATH/E,TOOL,T1"}},
      {{"A", "A", "S1"}, {"TOOL PATH/A,TOOL,T1"}},
      {{"S1"}, {"TOOL PATH/S1,TOOL,T1"}},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string file = dir_ / ("out_" + std::to_string(n++) + ".cls");
    SCOPED_TRACE(file);
    select(c.selection);
    EXPECT_EQ(makeTpFile(file), 1);
    EXPECT_EQ(generated_operations(file), c.generated);
    EXPECT_EQ(tree(), kShopTree);
    EXPECT_TRUE(error_messages().empty());
  }
}

TEST_F(MakeTpFileTest, output_units_follow_the_part) {
  struct Case {
    int part_units;
    const char* first_line;
  };
  for (const Case& c : {Case{1, "UNITS/MM"}, Case{2, "UNITS/INCHES"}}) {
    SCOPED_TRACE(c.part_units);
    sim::session().part->units = c.part_units;
    const std::string file = dir_ / ("units_" + std::to_string(c.part_units) + ".cls");
    select({"A"});
    ASSERT_EQ(makeTpFile(file), 1);
    EXPECT_EQ(lines_of(read_file(file)).at(0), c.first_line);
  }
}

TEST_F(MakeTpFileTest, gcode_goes_through_the_post_at_the_chosen_index) {
  sim::session().cam.post_names = {"fanuc", "heidenhain", "siemens"};
  set_process_tp_type(1);
  set_process_machine_type(1);
  select({"E"});
  const std::string file = dir_ / "part_P2_0.ptp";
  ASSERT_EQ(makeTpFile(file), 1);
  EXPECT_EQ(lines_of(read_file(file)),
            (std::vector<std::string>{"%", "(POST heidenhain)", "G90 G21", "(OPERATION E)", "T0 M6",
                                      "G0 X13.0000 Y14.0000 Z15.0000", "M30", "%"}));
  EXPECT_EQ(tree(), kShopTree);
}

TEST_F(MakeTpFileTest, a_machine_type_beyond_the_posts_generates_nothing) {
  sim::session().cam.post_names = {"fanuc"};
  set_process_tp_type(1);
  for (const int machine_type : {1, -1}) {
    SCOPED_TRACE(machine_type);
    sim::session().ui.clear();
    set_process_machine_type(machine_type);
    select({"E"});
    EXPECT_EQ(makeTpFile(dir_ / "x.ptp"), 0);
    EXPECT_FALSE(fs::exists(dir_ / "x.ptp"));
    EXPECT_EQ(
        ui_texts("acknowledge"),
        std::vector<std::string>{"The chosen machine type is not a post-processor of this host."});
    EXPECT_EQ(tree(), kShopTree);
  }
}

TEST_F(MakeTpFileTest, a_failed_generation_keeps_the_earlier_file_and_says_so) {
  const std::string file = dir_ / "old.cls";
  write_file(file, "an old toolpath\n");
  sim::fail_call("UF_SETUP_generate_clsf", 42);
  select({"A", "B"});
  EXPECT_EQ(makeTpFile(file), 0);
  EXPECT_EQ(read_file(file), "an old toolpath\n");
  EXPECT_EQ(ui_texts("acknowledge"),
            std::vector<std::string>{"Injected failure of UF_SETUP_generate_clsf\n"
                                     "The earlier toolpath file is kept: " +
                                     file});
  EXPECT_EQ(tree(), kShopTree);
  // Nothing the generation wrote is left beside it.
  EXPECT_EQ(hlm_test::directory_entries(dir_.path()), std::vector<std::string>{"old.cls"});

  // Without an earlier file there is nothing to keep, and nothing is said of one.
  sim::session().ui.clear();
  sim::fail_call("UF_SETUP_generate_clsf", 42);
  EXPECT_EQ(makeTpFile(dir_ / "new.cls"), 0);
  EXPECT_EQ(ui_texts("acknowledge"),
            std::vector<std::string>{"Injected failure of UF_SETUP_generate_clsf"});
  EXPECT_EQ(hlm_test::directory_entries(dir_.path()), std::vector<std::string>{"old.cls"});

  // A generation that succeeds replaces it.
  EXPECT_EQ(makeTpFile(file), 1);
  EXPECT_EQ(generated_operations(file),
            (std::vector<std::string>{"TOOL PATH/A,TOOL,T1", "TOOL PATH/B,TOOL,T1"}));
  EXPECT_EQ(hlm_test::directory_entries(dir_.path()), std::vector<std::string>{"old.cls"});
}

TEST_F(MakeTpFileTest, a_name_that_cannot_be_written_generates_nothing) {
  // A FIFO at the name would hold the host's write for ever.
  const std::string fifo = dir_ / "pipe.cls";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  select({"A"});
  EXPECT_EQ(makeTpFile(fifo), 0);
  EXPECT_EQ(error_messages(),
            std::vector<std::string>{"The toolpath file could not be written:\ncannot write "
                                     "toolpath file " +
                                     fifo + ": it is a FIFO, not a regular file"});
  EXPECT_EQ(tree(), kShopTree);
}

TEST_F(MakeTpFileTest, the_mcs_name_is_recorded_under_the_file_name) {
  build_mcs_list();
  select({"A"});
  ASSERT_EQ(makeTpFile(dir_ / "part_P1_0.cls"), 1);
  EXPECT_EQ(sim::attribute("part_P1_0.cls"), "MCS_MILL");

  select({"E"});
  ASSERT_EQ(makeTpFile(dir_ / "part_P1_0.cls"), 1);
  EXPECT_EQ(sim::attribute("part_P1_0.cls"), "MCS_TURN");

  // Groups moved whole: the MCS of the first operation inside them.
  select({"NC_PROGRAM"});
  ASSERT_EQ(makeTpFile(dir_ / "all.cls"), 1);
  EXPECT_EQ(sim::attribute("all.cls"), "MCS_MILL");
  EXPECT_TRUE(ui_texts("message").empty());
}

TEST_F(MakeTpFileTest, without_a_known_mcs_nothing_is_recorded) {
  // The MCS list is empty: no coordinate system has a name.
  select({"A"});
  ASSERT_EQ(makeTpFile(dir_ / "part_P1_0.cls"), 1);
  EXPECT_EQ(sim::attribute("part_P1_0.cls"), std::nullopt);
}

TEST_F(MakeTpFileTest, every_early_failure_leaves_the_setup_as_it_was) {
  struct Case {
    const char* operation;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {"UF_UI_ONT_ask_selected_nodes", {}},
      {"UF_SETUP_ask_setup", {}},
      {"UF_SETUP_ask_program_root", {}},
      {"UF_CAM_opt_ask_types", {}},
      {"UF_CAM_opt_ask_subtypes", {}},
      {"UF_NCPROG_create", {}},
      {"UF_PARAM_reinit", {"Error in UF_PARAM_reinit."}},
      {"UF_NCGROUP_can_accept_member", {}},
      {"UF_NCGROUP_accept_member", {"Program can not accept member"}},
      {"UF_NCGROUP_is_group", {}},
      {"UF_OPER_ask_program_group", {}},
      {"UF_NCGROUP_ask_member_list", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operation);
    sim::session().ui.clear();
    const std::size_t objects = sim::session().nodes.size();
    const std::string file = dir_ / "early.cls";
    write_file(file, "kept\n");
    select({"C", "A"});
    sim::fail_call(c.operation, 9);
    EXPECT_EQ(makeTpFile(file), 0);
    sim::fail_call(c.operation, 0);
    EXPECT_EQ(tree(), kShopTree);
    EXPECT_EQ(sim::session().nodes.size(), objects) << "the temporary group is left";
    EXPECT_EQ(error_messages(), c.messages);
    EXPECT_EQ(read_file(file), "kept\n") << "nothing was generated";
  }
}

TEST_F(MakeTpFileTest, an_operation_that_cannot_go_back_keeps_its_temporary_group) {
  // Putting back runs from the last home position to the first; the first
  // insert_member is made to fail, so the later operation stays behind and
  // the earlier one goes back before the first follower that is in place.
  struct Case {
    std::initializer_list<const char*> selection;
    std::string tree;
  };
  const Case cases[] = {
      // C goes back at the end (no insert); A's insert before B fails.
      {{"A", "C"}, "NC_PROGRAM[P1[B,SUB[S1],C],P2[E,F],PROGRAM[A]]"},
      // B's insert before SUB fails; A then goes back before SUB.
      {{"B", "A"}, "NC_PROGRAM[P1[A,SUB[S1],C],P2[E,F],PROGRAM[B]]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tree);
    ShopTest::SetUp();
    select(c.selection);
    sim::fail_call("UF_NCGROUP_insert_member", 13);
    EXPECT_EQ(makeTpFile(dir_ / "stuck.cls"), 0);
    EXPECT_EQ(error_messages(), std::vector<std::string>{"Program can not accept member"});
    // The temporary group is kept: deleting it would delete the operation.
    EXPECT_EQ(tree(), c.tree);
  }
}

}  // namespace
}  // namespace toolpath_test
