// The current operation and program group from the navigator's selection.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "session/host_state.h"
#include "toolpath/toolpath_test_util.h"

using namespace hlm;

namespace toolpath_test {
namespace {

class SelectionTest : public ShopTest {
 protected:
  static std::string name_of(tag_t tag) {
    return tag == NULL_TAG ? "none" : sim::session().nodes.at(tag).name;
  }
};

TEST_F(SelectionTest, the_first_operation_of_the_selection_and_its_group) {
  sim::add_program_group(sim::session().cam.program_root, "EMPTY");
  struct Case {
    std::initializer_list<const char*> selection;
    std::function<void()> arrange;
    const char* operation;
    const char* group;
  };
  const Case cases[] = {
      {{}, [] {}, "none", "none"},
      {{"P1"}, [] {}, "A", "P1"},
      {{"SUB"}, [] {}, "S1", "SUB"},
      {{"NC_PROGRAM"}, [] {}, "A", "P1"},
      {{"C", "A"}, [] {}, "C", "P1"},
      {{"EMPTY", "F"}, [] {}, "F", "P2"},
      // Only empty groups: the search ends on a group, which has no program group.
      {{"EMPTY"}, [] {}, "EMPTY", "none"},
      // A failing host call ends that descent; the next object is tried.
      {{"P1", "E"}, [] { sim::fail_call("UF_NCGROUP_is_group", 3); }, "E", "P2"},
      {{"P1", "E"}, [] { sim::fail_call("UF_NCGROUP_ask_member_list", 3); }, "E", "P2"},
      {{"A"}, [] { sim::fail_call("UF_UI_ONT_ask_selected_nodes", 3); }, "none", "none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.operation) + " in " + c.group);
    select(c.selection);
    c.arrange();
    EXPECT_EQ(name_of(get_selected_operation()), c.operation);
    c.arrange();
    EXPECT_EQ(name_of(get_active_program_group()), c.group);
  }
}

}  // namespace
}  // namespace toolpath_test
