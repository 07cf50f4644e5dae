// The CAM setup: template lists, the setup and its roots, ordered group
// membership, member cycling, operations and their parameters.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host_fixture.h"
#include "internal.h"
#include "sim.h"
#include "uf_cam.h"
#include "uf_part.h"

namespace {

using namespace hlm::sim;
using hlm_host_test::CamTest;
using hlm_host_test::fail_message;

// NC_PROGRAM: PROGRAM_A (OP1 OP2 OP3), PROGRAM_B (SUB (OP4), OP5)
// GEOMETRY:   MCS_MILL [C1] (WORKPIECE), MCS_EMPTY
class SetupTest : public CamTest {
 protected:
  // SetUp builds the tree described above the class, and each call needs tags made by an earlier
  // one: WORKPIECE needs MCS_MILL, and OP1 needs PROGRAM_A, the tool and WORKPIECE. CamTest::SetUp
  // runs first so that root and geometry_root already exist.
  void SetUp() override {
    CamTest::SetUp();
    // C1 has the identity axes and origin (1,2,3). Only MCS_MILL names it, so the MCS cases expect
    // WORKPIECE and the operations below MCS_MILL to reach C1 through their ancestors.
    c1 = add_csys("C1", kIdentity9, {1, 2, 3});
    mcs_mill = add_geometry_group(geometry_root, "MCS_MILL", c1);
    // NULL_TAG: WORKPIECE has no coordinate system of its own.
    workpiece = add_geometry_group(mcs_mill, "WORKPIECE", NULL_TAG);
    // Nothing above MCS_EMPTY carries a coordinate system either, so asking its MCS gives kNoMcs.
    mcs_empty = add_geometry_group(geometry_root, "MCS_EMPTY", NULL_TAG);
    tool = add_tool("EM10", {});
    // Only PROGRAM_A gets machine text. The machine text test relies on this to see the text
    // copied into SUB by UF_PARAM_reinit.
    program_a = add_program_group(root, "PROGRAM_A", "FANUC 3-AXIS");
    program_b = add_program_group(root, "PROGRAM_B");
    sub = add_program_group(program_b, "SUB");
    op1 = add_operation(program_a, "OP1", tool, workpiece);
    op2 = add_operation(program_a, "OP2", tool, mcs_mill);
    // OP3 has no tool, so its cutter group reads back as NULL_TAG. It sits in MCS_EMPTY, so it has
    // no MCS.
    op3 = add_operation(program_a, "OP3", NULL_TAG, mcs_empty);
    // OP4 has no geometry group, which is the "operation without geometry" MCS case.
    op4 = add_operation(sub, "OP4", tool, NULL_TAG);
    op5 = add_operation(program_b, "OP5", tool, workpiece);
  }

  // The program order tree as text, checking that every member names its
  // group as parent.
  static std::string tree(tag_t group) {
    // at() throws std::out_of_range for a tag the session does not hold, so a dangling member tag
    // aborts the comparison.
    const Node& node = session().nodes.at(group);
    std::string text = node.name;
    // Operations are leaves and are written as a bare name. A group always gets parentheses, even
    // when it is empty, which is how an emptied group shows as "PROGRAM()".
    if (node.kind == NodeKind::kOperation) return text;
    text += "(";
    for (std::size_t i = 0; i < node.members.size(); ++i) {
      const Node& member = session().nodes.at(node.members[i]);
      // EXPECT rather than ASSERT, so the text is still built and the string comparison reports
      // too.
      EXPECT_EQ(member.parent, group) << member.name << " does not know its group";
      // A comma goes only between members. For example, PROGRAM_B gives "PROGRAM_B(SUB(OP4),OP5)".
      text += (i ? "," : "") + tree(member.tag);
    }
    return text + ")";
  }

  // These are zero-initialised and filled by SetUp before each test.
  tag_t c1{}, mcs_mill{}, workpiece{}, mcs_empty{}, tool{};
  tag_t program_a{}, program_b{}, sub{}, op1{}, op2{}, op3{}, op4{}, op5{};
};

// The tree exactly as SetUp builds it. Tests that must leave the setup unchanged compare against
// it.
constexpr const char* kTree = "NC_PROGRAM(PROGRAM_A(OP1,OP2,OP3),PROGRAM_B(SUB(OP4),OP5))";

TEST_F(SetupTest, OperationsMovedIntoATemporaryGroupAndBackLeaveTheTreeAsItWas) {
  ASSERT_EQ(tree(root), kTree);
  tag_t temporary = NULL_TAG;
  // A newly created group is named after its subtype, here "PROGRAM", and is not attached anywhere
  // yet.
  ASSERT_EQ(UF_NCPROG_create("mill_planar", "PROGRAM", &temporary), 0);
  EXPECT_EQ(session().nodes.at(temporary).parent, NULL_TAG) << "a new group is unattached";
  // UF_PARAM_reinit copies the second object's parameters into the first, as the machine text test
  // shows, so the new group starts from the root's parameters.
  ASSERT_EQ(UF_PARAM_reinit(temporary, root), 0);
  logical yes = FALSE;
  char reason[UF_MAX_NAME_BUFSIZE];
  // can_accept_member only answers; the group is attached by accept_member after it.
  ASSERT_EQ(UF_NCGROUP_can_accept_member(root, temporary, &yes, reason), 0);
  ASSERT_EQ(yes, TRUE);
  // accept_member appends, so the new group comes after PROGRAM_B in the root.
  ASSERT_EQ(UF_NCGROUP_accept_member(root, temporary), 0);

  // Selection order OP3, OP1: their successors at home are none and OP2.
  ASSERT_EQ(UF_NCGROUP_accept_member(temporary, op3), 0);
  // OP1 is appended after OP3, so the temporary group keeps the order the members were accepted
  // in, not their order at home.
  ASSERT_EQ(UF_NCGROUP_accept_member(temporary, op1), 0);
  EXPECT_EQ(tree(root), "NC_PROGRAM(PROGRAM_A(OP2),PROGRAM_B(SUB(OP4),OP5),PROGRAM(OP3,OP1))");
  tag_t group = NULL_TAG;
  ASSERT_EQ(UF_OPER_ask_program_group(op1, &group), 0);
  EXPECT_EQ(group, temporary);

  // Back, last moved first.
  ASSERT_EQ(UF_NCGROUP_insert_member(program_a, op1, op2, UF_NCGROUP_INSERT_BEFORE), 0);
  ASSERT_EQ(UF_NCGROUP_accept_member(program_a, op3), 0);
  EXPECT_EQ(tree(root), "NC_PROGRAM(PROGRAM_A(OP1,OP2,OP3),PROGRAM_B(SUB(OP4),OP5),PROGRAM())");
  // Deleting the emptied group removes it from the root and from the session, so find_node no
  // longer finds it.
  ASSERT_EQ(UF_OBJ_delete_object(temporary), 0);
  EXPECT_EQ(tree(root), kTree);
  EXPECT_EQ(find_node(temporary), nullptr);
}

TEST_F(SetupTest, AcceptMovesToTheEndAndInsertPlacesBeforeOrAfter) {
  // OP1 is already a member, yet accepting it again moves it from first to last.
  ASSERT_EQ(UF_NCGROUP_accept_member(program_a, op1), 0);
  EXPECT_EQ(member_names(program_a), (std::vector<std::string>{"OP2", "OP3", "OP1"}))
      << "a member accepted again moves to the end";
  // The insert also takes OP5 out of PROGRAM_B, which is left holding only SUB.
  ASSERT_EQ(UF_NCGROUP_insert_member(program_a, op5, op2, UF_NCGROUP_INSERT_AFTER), 0);
  EXPECT_EQ(member_names(program_a), (std::vector<std::string>{"OP2", "OP5", "OP3", "OP1"}));
  EXPECT_EQ(member_names(program_b), (std::vector<std::string>{"SUB"}));
  // Groups can be inserted as well. PROGRAM_A moves under PROGRAM_B with all its members, ahead of
  // SUB, and the root is left with PROGRAM_B alone.
  ASSERT_EQ(UF_NCGROUP_insert_member(program_b, program_a, sub, UF_NCGROUP_INSERT_BEFORE), 0);
  EXPECT_EQ(tree(root), "NC_PROGRAM(PROGRAM_B(PROGRAM_A(OP2,OP5,OP3,OP1),SUB(OP4)))");
}

TEST_F(SetupTest, InsertNeedsASuccessorInTheGroup) {
  // OP4 belongs to SUB, not PROGRAM_A, so the successor is not in the group. The failure message
  // names the group.
  int status = UF_NCGROUP_insert_member(program_a, op5, op4, UF_NCGROUP_INSERT_BEFORE);
  EXPECT_EQ(status, kNotAMember);
  EXPECT_EQ(fail_message(status).find("is not another member of PROGRAM_A") != std::string::npos,
            true)
      << fail_message(status);
  // A member cannot be its own successor: the successor has to be another member.
  EXPECT_EQ(UF_NCGROUP_insert_member(program_a, op1, op1, UF_NCGROUP_INSERT_BEFORE), kNotAMember);
  // The position value 7 is refused with kBadArgument, not treated as before or after.
  EXPECT_EQ(UF_NCGROUP_insert_member(program_a, op5, op2, 7), kBadArgument);
  // None of the three refused inserts moved anything.
  EXPECT_EQ(tree(root), kTree) << "a refused insert moves nothing";
}

TEST_F(SetupTest, GroupsRefuseMembersThatDoNotFit) {
  // An empty reason means the group accepts the member. Otherwise the reason is the exact refusal
  // text.
  struct Case {
    tag_t group;
    tag_t member;
    const char* reason;
  };
  // The accepting cases draw members from other groups. The refusals cover a kind mismatch in both
  // directions, a group put into itself or into its own subgroup, and the root.
  const Case cases[] = {
      {program_a, op5, ""},
      {program_a, sub, ""},
      {program_a, mcs_mill, "MCS_MILL does not fit in PROGRAM_A"},
      {mcs_mill, op1, "OP1 does not fit in MCS_MILL"},
      {program_b, program_b, "PROGRAM_B cannot become a member of itself or of a group below it"},
      {sub, program_b, "PROGRAM_B cannot become a member of itself or of a group below it"},
      {program_a, root, "NC_PROGRAM is a root and belongs to no group"},
      {mcs_empty, workpiece, ""},
  };
  for (const Case& c : cases) {
    // The answer starts at -1 and the reason at "stale", so a call that leaves either untouched
    // fails. Accepting must clear the reason to "".
    logical answer = -1;
    char reason[UF_MAX_NAME_BUFSIZE] = "stale";
    ASSERT_EQ(UF_NCGROUP_can_accept_member(c.group, c.member, &answer, reason), 0);
    EXPECT_EQ(answer, c.reason[0] == '\0' ? TRUE : FALSE) << c.reason;
    EXPECT_STREQ(reason, c.reason);
    // Each refusal is checked again through accept_member, which must fail with kCannotAccept and
    // carry the same text in its failure message.
    if (c.reason[0] != '\0') {
      const int status = UF_NCGROUP_accept_member(c.group, c.member);
      EXPECT_EQ(status, kCannotAccept);
      EXPECT_EQ(fail_message(status), c.reason);
    }
  }
  // The accepting cases were only asked, never performed, so the tree is unchanged.
  EXPECT_EQ(tree(root), kTree);
  logical answer = FALSE;
  // An operation is not a group, so the call fails before any answer is given.
  EXPECT_EQ(UF_NCGROUP_can_accept_member(op1, op2, &answer, nullptr), kNotAGroup);
}

TEST_F(SetupTest, CycleVisitsMembersDepthFirstInGroupOrder) {
  struct Visit {
    std::vector<std::string> names;
    std::string stop_at;
  };
  // The callback returns FALSE once the name it just recorded equals stop_at, which stops the
  // cycle after that member.
  auto record = [](tag_t member, void* data) -> logical {
    auto* visit = static_cast<Visit*>(data);
    visit->names.push_back(session().nodes.at(member).name);
    return visit->names.back() == visit->stop_at ? FALSE : TRUE;
  };
  Visit all;
  // Depth first: a group comes before its members and its next sibling. The root itself is not
  // visited.
  ASSERT_EQ(UF_NCGROUP_cycle_members(root, record, &all), 0);
  EXPECT_EQ(all.names, (std::vector<std::string>{"PROGRAM_A", "OP1", "OP2", "OP3", "PROGRAM_B",
                                                 "SUB", "OP4", "OP5"}));
  Visit until_sub{{}, "SUB"};
  // The cycle stops at SUB. SUB is recorded, OP4 and OP5 are not, and the stopped cycle still
  // returns 0.
  ASSERT_EQ(UF_NCGROUP_cycle_members(root, record, &until_sub), 0);
  EXPECT_EQ(until_sub.names,
            (std::vector<std::string>{"PROGRAM_A", "OP1", "OP2", "OP3", "PROGRAM_B", "SUB"}));
  Visit geometry;
  // The geometry root lists only geometry groups. The tool EM10 is not among them.
  ASSERT_EQ(UF_NCGROUP_cycle_members(geometry_root, record, &geometry), 0);
  EXPECT_EQ(geometry.names, (std::vector<std::string>{"MCS_MILL", "WORKPIECE", "MCS_EMPTY"}));
  // A refused call records nothing, so reusing the geometry visit is harmless.
  EXPECT_EQ(UF_NCGROUP_cycle_members(op1, record, &geometry), kNotAGroup);
}

TEST_F(SetupTest, MemberListsAndKinds) {
  int count = -1;
  tag_t* members = nullptr;
  // The list is in group order and is allocated for the caller, who releases it with UF_free.
  ASSERT_EQ(UF_NCGROUP_ask_member_list(program_b, &count, &members), 0);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(members[0], sub);
  EXPECT_EQ(members[1], op5);
  UF_free(members);
  tag_t empty = NULL_TAG;
  ASSERT_EQ(UF_NCPROG_create("mill_planar", "PROGRAM", &empty), 0);
  // For an empty group the count is 0 and the list pointer is set to nullptr, not to an empty
  // allocation.
  ASSERT_EQ(UF_NCGROUP_ask_member_list(empty, &count, &members), 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(members, nullptr);

  struct Case {
    tag_t object;
    int status;
    logical group;
  };
  // Program and geometry groups are groups; operations and tools are not. An unknown tag fails and
  // leaves the answer unwritten, still -1.
  const Case cases[] = {{program_a, 0, TRUE},
                        {mcs_mill, 0, TRUE},
                        {op1, 0, FALSE},
                        {tool, 0, FALSE},
                        {999999, kUnknownObject, -1}};
  for (const Case& c : cases) {
    logical is_group = -1;
    EXPECT_EQ(UF_NCGROUP_is_group(c.object, &is_group), c.status) << c.object;
    EXPECT_EQ(is_group, c.group) << c.object;
  }
}

TEST_F(SetupTest, OperationQueries) {
  char name[UF_MAX_NAME_BUFSIZE];
  // The name buffer is UF_MAX_NAME_BUFSIZE wide.
  ASSERT_EQ(UF_OPER_ask_name_from_tag(op4, name), 0);
  EXPECT_STREQ(name, "OP4");
  // A program group is not an operation, and the failure message names it by its tag number.
  const int status = UF_OPER_ask_name_from_tag(sub, name);
  EXPECT_EQ(status, kNotAnOperation);
  EXPECT_EQ(fail_message(status), "Object " + std::to_string(sub) + " is not an operation");
  tag_t found = NULL_TAG;
  ASSERT_EQ(UF_OPER_ask_cutter_group(op1, &found), 0);
  EXPECT_EQ(found, tool);
  // For OP3, which has no tool, the query succeeds and gives NULL_TAG.
  ASSERT_EQ(UF_OPER_ask_cutter_group(op3, &found), 0);
  EXPECT_EQ(found, NULL_TAG);
  ASSERT_EQ(UF_OPER_ask_program_group(op4, &found), 0);
  EXPECT_EQ(found, sub);
  // The program group query refuses program groups with kNotAnOperation.
  EXPECT_EQ(UF_OPER_ask_program_group(program_a, &found), kNotAnOperation);
}

TEST_F(SetupTest, MachineCoordinateSystemOfGroupsAndOperations) {
  struct Case {
    const char* what;
    tag_t object;
    int index;
    int status;
    tag_t csys;
  };
  // The MCS comes from a geometry group's own coordinate system, otherwise from the nearest
  // ancestor that has one. An operation reaches it through its geometry group. Program groups,
  // index 58 and unknown tags are refused outright.
  const Case cases[] = {
      {"geometry group with its own", mcs_mill, UF_PARAM_MCS, 0, c1},
      {"geometry group below one", workpiece, UF_PARAM_MCS, 0, c1},
      {"geometry group without", mcs_empty, UF_PARAM_MCS, kNoMcs, NULL_TAG},
      {"operation in a group below one", op1, UF_PARAM_MCS, 0, c1},
      {"operation in the group", op2, UF_PARAM_MCS, 0, c1},
      {"operation in a group without", op3, UF_PARAM_MCS, kNoMcs, NULL_TAG},
      {"operation without geometry", op4, UF_PARAM_MCS, kNoMcs, NULL_TAG},
      {"program group", program_a, UF_PARAM_MCS, kUnknownParameter, NULL_TAG},
      {"other index", mcs_mill, 58, kUnknownParameter, NULL_TAG},
      {"not an object", 999999, UF_PARAM_MCS, kUnknownObject, NULL_TAG},
  };
  for (const Case& c : cases) {
    // The value is reset for each case, so a failing call must leave it as NULL_TAG.
    tag_t value = NULL_TAG;
    EXPECT_EQ(UF_PARAM_ask_tag_value(c.object, c.index, &value), c.status) << c.what;
    EXPECT_EQ(value, c.csys) << c.what;
  }
}

TEST_F(SetupTest, MachineTextOfProgramGroups) {
  char text[UF_PARAM_STR_BUFSIZE] = "";
  ASSERT_EQ(UF_PARAM_ask_str_value(program_a, UF_PARAM_MACHINE_TEXT, text), 0);
  EXPECT_STREQ(text, "FANUC 3-AXIS");
  // UF_PARAM_STR_BUFSIZE - 1 characters plus the terminator fill the buffer exactly, so this is
  // the longest text that is returned.
  session().nodes.at(program_b).machine_text = std::string(UF_PARAM_STR_BUFSIZE - 1, 'm');
  ASSERT_EQ(UF_PARAM_ask_str_value(program_b, UF_PARAM_MACHINE_TEXT, text), 0);
  EXPECT_EQ(std::string(text).size(), UF_PARAM_STR_BUFSIZE - 1u);
  // One character more no longer fits. The call fails with kTextTooLong and leaves the caller's
  // buffer as it was ("kept").
  session().nodes.at(program_b).machine_text += "m";
  std::strcpy(text, "kept");
  EXPECT_EQ(UF_PARAM_ask_str_value(program_b, UF_PARAM_MACHINE_TEXT, text), kTextTooLong);
  EXPECT_STREQ(text, "kept");
  // Machine text is a parameter of program groups only, and index 104 is not known on them either.
  EXPECT_EQ(UF_PARAM_ask_str_value(op1, UF_PARAM_MACHINE_TEXT, text), kUnknownParameter);
  EXPECT_EQ(UF_PARAM_ask_str_value(program_a, 104, text), kUnknownParameter);

  // SUB had no machine text. Re-initialising it from PROGRAM_A gives it "FANUC 3-AXIS".
  ASSERT_EQ(UF_PARAM_reinit(sub, program_a), 0);
  ASSERT_EQ(UF_PARAM_ask_str_value(sub, UF_PARAM_MACHINE_TEXT, text), 0);
  EXPECT_STREQ(text, "FANUC 3-AXIS") << "re-initialised from the source";
  // An operation cannot be re-initialised from a program group.
  EXPECT_EQ(UF_PARAM_reinit(op1, program_a), kWrongObjectKind);
}

TEST_F(SetupTest, DeletingAProgramGroupTakesItsMembers) {
  // The selection holds OP4, which the delete removes, and OP1, which survives.
  session().cam.navigator_selection = {op4, op1};
  // Deleting PROGRAM_B also removes everything below it: SUB, OP4 and OP5.
  ASSERT_EQ(UF_OBJ_delete_object(program_b), 0);
  EXPECT_EQ(tree(root), "NC_PROGRAM(PROGRAM_A(OP1,OP2,OP3))");
  for (const char* gone : {"PROGRAM_B", "SUB", "OP4", "OP5"}) {
    EXPECT_EQ(find(gone), NULL_TAG) << gone;
  }
  // Deleted objects drop out of the navigator selection, and the survivors keep their order.
  EXPECT_EQ(session().cam.navigator_selection, std::vector<tag_t>{op1});
  // Deleting operations does not delete the tools they used.
  EXPECT_NE(find("EM10"), NULL_TAG) << "tools stay";
  // The program root and single operations cannot be deleted this way, and the refusals leave the
  // tree as it was.
  EXPECT_EQ(UF_OBJ_delete_object(root), kWrongObjectKind);
  EXPECT_EQ(UF_OBJ_delete_object(op1), kWrongObjectKind);
  EXPECT_EQ(tree(root), "NC_PROGRAM(PROGRAM_A(OP1,OP2,OP3))");
}

TEST_F(SetupTest, SetupRootsAndTemplateLists) {
  tag_t setup = NULL_TAG;
  // The setup belongs to the current work part, and its program and geometry roots are the
  // fixture's root and geometry_root.
  ASSERT_EQ(UF_SETUP_ask_setup(&setup), 0);
  tag_t found = NULL_TAG;
  ASSERT_EQ(UF_SETUP_ask_program_root(setup, &found), 0);
  EXPECT_EQ(found, root);
  ASSERT_EQ(UF_SETUP_ask_geom_root(setup, &found), 0);
  EXPECT_EQ(found, geometry_root);
  // The program root is not a setup, so asking it for a root is refused.
  EXPECT_EQ(UF_SETUP_ask_program_root(root, &found), kUnknownObject);

  int count = 0;
  char** names = nullptr;
  // The fixture's CAM session offers one template type, "mill_planar", with the one program
  // subtype "PROGRAM".
  ASSERT_EQ(UF_CAM_opt_ask_types(&count, &names), 0);
  ASSERT_EQ(count, 1);
  EXPECT_STREQ(names[0], "mill_planar");
  // Each string array is released with UF_free_string_array using the count it came with.
  UF_free_string_array(count, names);
  ASSERT_EQ(UF_CAM_opt_ask_subtypes("mill_planar", UF_CAM_PROGRAM_SUBTYPE, &count, &names), 0);
  ASSERT_EQ(count, 1);
  EXPECT_STREQ(names[0], "PROGRAM");
  UF_free_string_array(count, names);
  // An unknown template type fails with kUnknownTemplate.
  EXPECT_EQ(UF_CAM_opt_ask_subtypes("turning", UF_CAM_PROGRAM_SUBTYPE, &count, &names),
            kUnknownTemplate);
  // The post names are listed straight from the session, in their stored order.
  session().cam.post_names = {"MILL_3_AXIS", "LATHE_2_AXIS"};
  ASSERT_EQ(UF_CAM_opt_ask_post_names(&count, &names), 0);
  ASSERT_EQ(count, 2);
  EXPECT_STREQ(names[1], "LATHE_2_AXIS");
  UF_free_string_array(count, names);
}

TEST_F(SetupTest, NewProgramGroupsAreNamedAfterTheirSubtype) {
  tag_t first = NULL_TAG, second = NULL_TAG;
  ASSERT_EQ(UF_NCPROG_create("mill_planar", "PROGRAM", &first), 0);
  ASSERT_EQ(UF_NCPROG_create("mill_planar", "PROGRAM", &second), 0);
  EXPECT_EQ(session().nodes.at(first).name, "PROGRAM");
  // A second group of the same subtype gets the suffix "_1", so names stay unique.
  EXPECT_EQ(session().nodes.at(second).name, "PROGRAM_1");
  tag_t none = NULL_TAG;
  // An unknown subtype creates nothing and leaves the output as NULL_TAG.
  EXPECT_EQ(UF_NCPROG_create("mill_planar", "WORKFLOW", &none), kUnknownTemplate);
  EXPECT_EQ(none, NULL_TAG);
}

TEST_F(SetupTest, CamListsNeedTheCamSession) {
  // With the CAM session cleared, the template lists and group creation fail with
  // kCamNotInitialized until UF_CAM_init_session runs.
  session().cam.initialized = false;
  logical initialized = TRUE;
  ASSERT_EQ(UF_CAM_is_session_initialized(&initialized), 0);
  EXPECT_EQ(initialized, FALSE);
  int count = 0;
  char** names = nullptr;
  EXPECT_EQ(UF_CAM_opt_ask_types(&count, &names), kCamNotInitialized);
  tag_t group = NULL_TAG;
  EXPECT_EQ(UF_NCPROG_create("mill_planar", "PROGRAM", &group), kCamNotInitialized);
  ASSERT_EQ(UF_CAM_init_session(), 0);
  ASSERT_EQ(UF_CAM_is_session_initialized(&initialized), 0);
  EXPECT_EQ(initialized, TRUE);
  ASSERT_EQ(UF_CAM_opt_ask_types(&count, &names), 0);
  UF_free_string_array(count, names);
}

TEST(CamWithoutPart, SetupQueriesFail) {
  // reset() leaves no work part. The setup query fails with kNoWorkPart and overwrites the 5 with
  // NULL_TAG, and init_session fails the same way.
  reset();
  tag_t setup = 5;
  EXPECT_EQ(UF_SETUP_ask_setup(&setup), kNoWorkPart);
  EXPECT_EQ(setup, NULL_TAG);
  EXPECT_EQ(UF_CAM_init_session(), kNoWorkPart);
  // A part created without a CAM setup has no setup to find, which is a different error from
  // having no part.
  create_part("/parts/bare.prt", 1);
  EXPECT_EQ(UF_SETUP_ask_setup(&setup), kUnknownObject) << "a part without a CAM setup";
  // Resetting again keeps this bare part from outliving the test.
  reset();
}

}  // namespace
