// The program-group name, the MCS list of the setup's geometry groups with
// its 6-decimal key matching, and the saved coordinate-system list.
#include "session/coordinate_systems.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugin_test_util.h"
#include "sim.h"

using namespace hlm;

namespace sim = hlm::sim;

namespace {

// Read as the X, Y and Z axes, three numbers each, in the order frame_of copies them. The MCS list
// reports it as angles "0 0 90".
const sim::Mat9 kRotatedZ90 = {0, 1, 0, -1, 0, 0, 0, 0, 1};  // X along +Y

// Keeps the three compared fields of McsEntry, so a whole list is checked with one == against an
// expected vector.
struct Mcs {
  std::string name, angle_key, origin_key;
  bool operator==(const Mcs&) const = default;
};

// Copies the list as it stands now, so it shows the effect of each build or free.
std::vector<Mcs> listed_mcs() {
  std::vector<Mcs> out;
  for (const McsEntry& entry : get_mcs_list()) {
    out.push_back({entry.name, entry.angle_key, entry.origin_key});
  }
  return out;
}

struct Saved {
  std::string name;
  Frame matrix;
  bool operator==(const Saved&) const = default;
};

std::vector<Saved> saved_list() {
  std::vector<Saved> out;
  for (const WcsEntry& entry : get_wcs_list()) out.push_back({entry.name, entry.matrix});
  return out;
}

// A Frame holds the nine axis numbers first, then the origin at indices 9 to 11.
Frame frame_of(const sim::Mat9& axes, const sim::Vec3& origin) {
  Frame f{};
  for (int i = 0; i < 9; ++i) f[i] = axes[i];
  for (int i = 0; i < 3; ++i) f[9 + i] = origin[i];
  return f;
}

// Each test starts with a fresh plugin, a new part and a CAM session, so the three lists start
// empty.
class CoordinateSystemsTest : public hlm_test::FreshPluginTest {
 protected:
  void SetUp() override {
    FreshPluginTest::SetUp();
    sim::create_part("/parts/bracket.prt", 1);
    sim::init_cam();
  }

  // Creates a coordinate system named after the group and hangs the group under parent, or under
  // the geometry root when parent is NULL_TAG.
  tag_t group(const std::string& name, const sim::Mat9& axes, const sim::Vec3& origin,
              tag_t parent = NULL_TAG) {
    const tag_t csys = sim::add_csys(name + "_csys", axes, origin);
    return sim::add_geometry_group(parent ? parent : sim::session().cam.geometry_root, name, csys);
  }
};

TEST_F(CoordinateSystemsTest, ListsEachDistinctNamedMcsOnceInSetupOrder) {
  group("MCS_MILL", sim::kIdentity9, {0, 0, 0});
  group("MCS_COPY", sim::kIdentity9, {0, 0, 0});  // same frame: the first name stays
  group("NONE", sim::kIdentity9, {5, 5, 5});      // never listed
  const tag_t side = group("MCS_SIDE", kRotatedZ90, {10, -20.5, 30.25});
  group("MCS_INNER", sim::kIdentity9, {0, 0, 12.125}, side);  // nested groups count too

  // The expected keys drop trailing zeros, for example 30.25 and not 30.250000.
  build_mcs_list();
  const std::vector<Mcs> expected = {{"MCS_MILL", "0 0 0", "0 0 0"},
                                     {"MCS_SIDE", "0 0 90", "10 -20.5 30.25"},
                                     {"MCS_INNER", "0 0 0", "0 0 12.125"}};
  EXPECT_EQ(listed_mcs(), expected);

  EXPECT_EQ(get_mcs_name(frame_of(sim::kIdentity9, {0, 0, 0})), "MCS_MILL");
  EXPECT_EQ(get_mcs_name(frame_of(kRotatedZ90, {10, -20.5, 30.25})), "MCS_SIDE");
  // NONE is never listed, so its frame has no name.
  EXPECT_EQ(get_mcs_name(frame_of(sim::kIdentity9, {5, 5, 5})), std::nullopt);  // the NONE one
  // The rotation matches MCS_SIDE but the origin does not, and both keys must match.
  EXPECT_EQ(get_mcs_name(frame_of(kRotatedZ90, {0, 0, 0})), std::nullopt);

  build_mcs_list();  // appends, but every frame is known already
  EXPECT_EQ(listed_mcs(), expected);
  EXPECT_EQ(hlm_test::messages().size(), 0u);
}

// Both keys are text at six decimals. 1.0000001, 1.0000002 and 1.0000004 all format to "1", while
// 1.0000006 rounds to "1.000001".
TEST_F(CoordinateSystemsTest, KeysMatchAfterFormattingToSixDecimals) {
  group("NEAR_ONE", sim::kIdentity9, {1.0000001, 0, 0});
  group("STILL_ONE", sim::kIdentity9, {1.0000002, 0, 0});  // same text "1": not listed
  group("ROUNDS_DOWN", sim::kIdentity9, {0, 1.0000004, 0});
  group("ROUNDS_UP", sim::kIdentity9, {0, 1.0000006, 0});

  build_mcs_list();
  EXPECT_EQ(listed_mcs(), (std::vector<Mcs>{{"NEAR_ONE", "0 0 0", "1 0 0"},
                                            {"ROUNDS_DOWN", "0 0 0", "0 1 0"},
                                            {"ROUNDS_UP", "0 0 0", "0 1.000001 0"}}));

  struct Case {
    sim::Vec3 origin;
    std::optional<std::string> name;
  };
  // 1.0000014 formats to "1.000001" and finds ROUNDS_UP, while 1.0000016 gives "1.000002" and
  // finds nothing. A Y of 6e-7 gives "0.000001", not "0".
  const std::vector<Case> cases = {
      {{1.0000002, 0, 0}, "NEAR_ONE"},    {{1.0000001, 0, 0}, "NEAR_ONE"},
      {{1.0000004, 0, 0}, "NEAR_ONE"},    {{1.0000006, 0, 0}, std::nullopt},
      {{0, 1.0000004, 0}, "ROUNDS_DOWN"}, {{0, 1.0000006, 0}, "ROUNDS_UP"},
      {{0, 1.0000014, 0}, "ROUNDS_UP"},   {{0, 1.0000016, 0}, std::nullopt},
      {{1.0000001, 1e-7, 0}, "NEAR_ONE"}, {{1.0000001, 6e-7, 0}, std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(get_mcs_name(frame_of(sim::kIdentity9, c.origin)), c.name)
        << c.origin[0] << " " << c.origin[1];

  // Angles are matched the same way: a turn far below 1e-6 degrees is none.
  const double tiny = 1e-10;
  // A turn of 1e-10 formats to angle 0, so the frame matches NEAR_ONE's "0 0 0" with origin "1 0
  // 0".
  const sim::Mat9 almost = {1, tiny, 0, -tiny, 1, 0, 0, 0, 1};
  EXPECT_EQ(get_mcs_name(frame_of(almost, {1, 0, 0})), "NEAR_ONE");
}

TEST_F(CoordinateSystemsTest, HostFailuresSkipSilently) {
  group("FIRST", sim::kIdentity9, {1, 0, 0});
  group("SECOND", sim::kIdentity9, {2, 0, 0});
  group("THIRD", sim::kIdentity9, {3, 0, 0});

  // When the setup query fails, nothing is listed. The message count checked later stays 0, so the
  // skip adds no message.
  sim::fail_call("UF_SETUP_ask_setup", 1301);
  build_mcs_list();
  EXPECT_TRUE(listed_mcs().empty());

  sim::fail_call("UF_SETUP_ask_geom_root", 1301);
  build_mcs_list();
  EXPECT_TRUE(listed_mcs().empty());

  // One failed query per group skips that group only.
  sim::fail_call("UF_CSYS_ask_csys_info", 1002);
  sim::fail_call("UF_OBJ_ask_name", 1002);
  build_mcs_list();
  // The two failed per-group queries drop two groups, and THIRD is still listed.
  EXPECT_EQ(listed_mcs(), (std::vector<Mcs>{{"THIRD", "0 0 0", "3 0 0"}}));
  EXPECT_EQ(hlm_test::messages().size(), 0u);

  // Freeing the list also empties lookups, so a frame that matched THIRD finds no name.
  free_mcs_list();
  EXPECT_TRUE(listed_mcs().empty());
  EXPECT_EQ(get_mcs_name(frame_of(sim::kIdentity9, {3, 0, 0})), std::nullopt);
}

TEST_F(CoordinateSystemsTest, SavedListKeepsOneEntryPerNameWithTheLastMatrix) {
  const Frame first = frame_of(sim::kIdentity9, {1, 2, 3});
  const Frame second = frame_of(kRotatedZ90, {4, 5, 6});
  // A saved name that already exists keeps its place and takes the newer matrix, so WCS_PROGRAM
  // ends up with second.
  save_current_wcs("WCS_PROGRAM", first);
  save_current_wcs("WCS_ROUGH", second);
  // An empty name is ignored.
  save_current_wcs("", second);  // nothing
  save_current_wcs("WCS_PROGRAM", second);
  save_current_wcs("wcs_program", first);  // names compare exactly
  EXPECT_EQ(
      saved_list(),
      (std::vector<Saved>{{"WCS_PROGRAM", second}, {"WCS_ROUGH", second}, {"wcs_program", first}}));
  free_wcs_list();
  EXPECT_TRUE(saved_list().empty());
}

TEST_F(CoordinateSystemsTest, ProgramGroupNameIsShownOnceWhenItChanges) {
  sim::set_dialog_directory(std::string(HLM_SOURCE_ROOT) + "/vendor/application");
  const int dialog = sim::open_dialog("hlmverify.dlg");
  auto label = [&] { return sim::item(dialog, "LABEL_ACTIVE_GRP").label; };

  // This returns "" before any name is set.
  EXPECT_EQ(get_current_program_attributes(), "");
  // A null name returns 0, and nothing is remembered.
  EXPECT_EQ(set_current_program_attributes(nullptr, dialog), 0);
  // This returns 1 when the name differs from the remembered one and sets the dialog label.
  EXPECT_EQ(set_current_program_attributes("PROGRAM", dialog), 1);
  EXPECT_EQ(label(), "PROGRAM");
  EXPECT_EQ(get_current_program_attributes(), "PROGRAM");

  sim::item(dialog, "LABEL_ACTIVE_GRP").label = "untouched";
  // The same name again returns 0 and leaves the label as it is.
  EXPECT_EQ(set_current_program_attributes("PROGRAM", dialog), 0);
  EXPECT_EQ(label(), "untouched");

  // The label gets the raw text, while the remembered name is trimmed of spaces, tabs and
  // newlines.
  EXPECT_EQ(set_current_program_attributes(" \tROUGH \n", dialog), 1);
  EXPECT_EQ(label(), " \tROUGH \n");
  EXPECT_EQ(get_current_program_attributes(), "ROUGH");
  // All whitespace trims to "", which differs from "ROUGH", so it returns 1.
  EXPECT_EQ(set_current_program_attributes("   ", dialog), 1);
  EXPECT_EQ(get_current_program_attributes(), "");

  release_current_program_attributes();
  EXPECT_EQ(get_current_program_attributes(), "");
  // After release, the same name counts as a change again.
  EXPECT_EQ(set_current_program_attributes("PROGRAM", dialog), 1);  // none remembered now
  EXPECT_EQ(hlm_test::messages().size(), 0u);

  // A label the host refuses is reported; the name is remembered anyway.
  sim::fail_call("UF_STYLER_set_value", 1005);
  EXPECT_EQ(set_current_program_attributes("FINISH", dialog), 1);
  EXPECT_EQ(get_current_program_attributes(), "FINISH");
  // One refused label yields two messages. The first UI text names the failing call and starts
  // with "hlmverify, line ".
  ASSERT_EQ(hlm_test::messages().size(), 2u);
  EXPECT_NE(sim::session().ui[0].text.find("UF_STYLER_set_value("), std::string::npos);
  EXPECT_EQ(sim::session().ui[0].text.rfind("hlmverify, line ", 0), 0u);
  sim::close_dialog(dialog);
}

// Fills the MCS list, the saved list and the program name, then checks that one reset empties each
// of them.
TEST_F(CoordinateSystemsTest, ResetEmptiesAllThree) {
  group("MCS_MILL", sim::kIdentity9, {0, 0, 0});
  build_mcs_list();
  save_current_wcs("WCS_PROGRAM", kIdentityFrame);
  const int dialog = [] {
    sim::set_dialog_directory(std::string(HLM_SOURCE_ROOT) + "/vendor/application");
    return sim::open_dialog("hlmverify.dlg");
  }();
  set_current_program_attributes("PROGRAM", dialog);
  reset_coordinate_systems();
  EXPECT_TRUE(listed_mcs().empty());
  EXPECT_TRUE(saved_list().empty());
  EXPECT_EQ(get_current_program_attributes(), "");
  sim::close_dialog(dialog);
}

}  // namespace
