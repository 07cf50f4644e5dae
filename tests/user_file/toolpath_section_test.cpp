// The toolpath file list: the orientation each file is given in, with its
// fall-backs, and the list's frame.
#include "user_file/user_file_test_util.h"

using namespace hlm;

namespace usr_test {
namespace {

class OrientationTest : public UsrFileTest {
 protected:
  void SetUp() override {
    UsrFileTest::SetUp();
    add_mcs("MCS_SIDE", kTurnedZ90, {10, 0, 0});
    build_mcs_list();
    set_process_tp_type(1);
    auto& attributes = sim::session().part->attributes;
    attributes["side.ptp"] = "MCS_SIDE";
    attributes["blank.ptp"] = "";
    set_toolpaths({"/nc/side.ptp", "/nc/blank.ptp", "/nc/by_hand.ptp", "side.ptp"});
  }

  // The ORIENT value of every file, in list order.
  std::vector<std::string> orientations() {
    std::vector<std::string> out;
    const std::string key = "\t\t\t\t\t\t    ORIENT\t\t= ";
    for (const std::string& line : lines_of(run()))
      if (line.starts_with(key)) out.push_back(line.substr(key.size()));
    return out;
  }

  // Selects an operation whose MCS is not among the listed ones.
  void select_unlisted_mcs() {
    const tag_t csys = sim::add_csys("LATE", sim::kIdentity9, {7, 7, 7});
    const tag_t group = sim::add_geometry_group(sim::session().cam.geometry_root, "MCS_LATE", csys);
    sim::session().cam.navigator_selection = {
        sim::add_operation(program_, "FINISH", NULL_TAG, group)};
  }
};

TEST_F(OrientationTest, GcodeInAbsoluteCoordinatesFallsBackToTheCurrentMcs) {
  // Recorded name; empty record and no record take the current MCS; the
  // attribute is named after the file without its folder.
  EXPECT_EQ(orientations(),
            (std::vector<std::string>{"MCS_SIDE", "MCS_MILL", "MCS_MILL", "MCS_SIDE"}));
  select_unlisted_mcs();
  EXPECT_EQ(orientations(),
            (std::vector<std::string>{"MCS_SIDE", "Current", "Current", "MCS_SIDE"}));
  sim::session().cam.navigator_selection.clear();  // no operation: the absolute frame
  EXPECT_EQ(orientations(),
            (std::vector<std::string>{"MCS_SIDE", "MCS_MILL", "MCS_MILL", "MCS_SIDE"}));
  EXPECT_TRUE(shown().empty());
}

TEST_F(OrientationTest, UnreadableAttributeFallsBackSilently) {
  sim::fail_call("UF_ATTR_read_value", 1101, 1);
  EXPECT_EQ(orientations(),
            (std::vector<std::string>{"MCS_MILL", "MCS_MILL", "MCS_MILL", "MCS_SIDE"}));
  EXPECT_TRUE(shown().empty());
}

TEST_F(OrientationTest, OtherKindsOfRunAreCurrent) {
  const std::vector<std::string> current(4, "Current");
  struct Case {
    int tp_type, coordinate;
  };
  for (const Case& c : std::vector<Case>{{0, 0}, {0, 1}, {1, 1}, {1, 2}}) {
    set_process_tp_type(c.tp_type);
    set_output_file_coordinate(c.coordinate);
    EXPECT_EQ(orientations(), current) << c.tp_type << " " << c.coordinate;
  }
}

TEST_F(UsrFileTest, EmptyToolpathListKeepsItsFrame) {
  const std::string text = run();
  EXPECT_EQ(
      section(text, "TOOL_PATH_FILE_LIST\t\tTPFLLST\t\tBEGIN_TOOL_PATH_FILE_LIST ",
              "\t\t\t\t\t\tEND_TOOL_PATH_FILE_LIST"),
      (std::vector<std::string>{"TOOL_PATH_FILE_LIST\t\tTPFLLST\t\tBEGIN_TOOL_PATH_FILE_LIST ",
                                "\t\t\t\t\t\tEND_TOOL_PATH_FILE_LIST"}));
}

}  // namespace
}  // namespace usr_test
