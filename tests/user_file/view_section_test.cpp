// The views: the workpiece view turned as the host's work view in the frame
// the models are written in, and the combined view of G-code runs in work
// coordinates.
#include "user_file/user_file_test_util.h"

using namespace hlm;

namespace usr_test {
namespace {

// The prefix of a view's rotation line; view_rotations keeps only the three numbers after it.
const std::string kRotationKey = "\t\t\t\t\t\t  ROTATION\t= ";

// The ROTATION values of the views, in order.
std::vector<std::string> view_rotations(const std::string& text) {
  std::vector<std::string> out;
  // Only lines from the begin line of the view definitions through their end line are searched, so
  // ROTATION lines elsewhere in the file are not counted.
  for (const std::string& line :
       section(text, "VIEW_DEFINITIONS\t\tVIEWDEFS\tBEGIN_VIEW_DEFINITIONS",
               "\t\t\t\t\t\tEND_VIEW_DEFINITIONS"))
    if (line.starts_with(kRotationKey)) out.push_back(line.substr(kRotationKey.size()));
  return out;
}

// The rotation written depends on the coordinate setting: 0 measures the work view against
// absolute axes, 1 against the selected operation's MCS and 2 against the WCS. A view turned
// exactly as the frame it is written in gives zero. For example, a plain view in the MCS turned
// about Z gives 90, and the turned view in absolute axes gives -90.
TEST_F(UsrFileTest, WorkViewIsTurnedIntoTheModelFrame) {
  const sim::Mat9 tilted_x = {1, 0, 0, 0, 0, 1, 0, -1, 0};
  const tag_t side = add_mcs("MCS_SIDE", kTurnedZ90, {10, 0, 0});
  const tag_t side_op = sim::add_operation(program_, "SIDE_1", NULL_TAG, side);
  set_wcs(kTurnedZ90, {100, 50, 0});
  struct Case {
    const char* why;
    int coordinate;
    sim::Mat9 view;
    bool side_selected;
    bool view_fails;
    std::string rotation;
  };
  const std::vector<Case> cases = {
      {"absolute, plain view", 0, sim::kIdentity9, false, false, "0.000000 0.000000 0.000000"},
      {"absolute, view turned about Z", 0, kTurnedZ90, false, false,
       "0.000000 0.000000 -90.000000"},
      {"absolute, view tilted about X", 0, tilted_x, false, false, "-90.000000 0.000000 0.000000"},
      {"plain view in the turned MCS", 1, sim::kIdentity9, true, false,
       "0.000000 0.000000 90.000000"},
      {"view turned as the MCS", 1, kTurnedZ90, true, false, "0.000000 0.000000 0.000000"},
      {"plain view in the untouched MCS", 1, sim::kIdentity9, false, false,
       "0.000000 0.000000 0.000000"},
      {"view turned as the WCS", 2, kTurnedZ90, false, false, "0.000000 0.000000 0.000000"},
      {"unreadable view", 0, kTurnedZ90, false, true, "0.000000 0.000000 0.000000"},
  };
  for (const Case& c : cases) {
    set_output_file_coordinate(c.coordinate);
    sim::session().part->work_view = c.view;
    sim::session().cam.navigator_selection = {c.side_selected ? side_op : operation_};
    // The last case makes the host's view query fail. The view is then written unrotated even
    // though the part's view is turned.
    if (c.view_fails) sim::fail_call("uc6433", 1201);
    // Each case expects a single view: the combined view needs G-code toolpaths as well as
    // coordinate setting 2.
    EXPECT_EQ(view_rotations(run()), std::vector<std::string>{c.rotation}) << c.why;
  }
}

// A second view of TYPE COMBINED is written only for toolpath type 1 with coordinate setting 2.
// The toolpath matrix line says "process" only for coordinate 0 and "ignore" for 1 and 2.
TEST_F(UsrFileTest, CombinedViewOnlyForGcodeInWorkCoordinates) {
  for (int tp_type : {0, 1}) {
    for (int coordinate : {0, 1, 2}) {
      set_process_tp_type(tp_type);
      set_output_file_coordinate(coordinate);
      const std::string text = run();
      const bool combined = tp_type == 1 && coordinate == 2;
      EXPECT_EQ(view_rotations(text).size(), combined ? 2u : 1u) << tp_type << coordinate;
      EXPECT_EQ(text.find("\t\t\t\t\t\t  TYPE\t\t= COMBINED\n") != std::string::npos, combined)
          << tp_type << coordinate;
      EXPECT_NE(text.find(coordinate == 0 ? "PROCESS_TP_MATRIX \t\tTPMAT\t\tprocess\n"
                                          : "PROCESS_TP_MATRIX \t\tTPMAT\t\tignore\n"),
                std::string::npos);
    }
  }
}

}  // namespace
}  // namespace usr_test
