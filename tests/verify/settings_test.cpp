// The settings kept as attributes of the part: what a run writes, what
// opening the dialog on the part reads back, and how the saved coordinate
// systems are stored.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "verify/plugin_fixture.h"

using namespace hlm;

namespace {

using namespace hlm_verify_test;
using Attributes = std::map<std::string, std::string>;

// Rotated a quarter turn about Z, origin (10.5, -2, 0.25).
constexpr Frame kTurned = {0, 1, 0, -1, 0, 0, 0, 0, 1, 10.5, -2, 0.25};

class SettingsTest : public PluginTest {
 protected:
  // The part's attributes whose titles start with `prefix`.
  static Attributes attributes_with(const std::string& prefix) {
    Attributes found;
    for (const auto& [title, value] : sim::session().part->attributes) {
      if (title.rfind(prefix, 0) == 0) found[title] = value;
    }
    return found;
  }

  // Everything a closed and reopened part keeps: its attributes. The
  // plug-in's in-memory state starts over, as in a new host session.
  void reopen_part(int units = 1) {
    Attributes kept = sim::session().part->attributes;
    fresh_host();
    make_part("/parts/bracket.prt", units);
    sim::session().part->attributes = kept;
  }

  static std::vector<std::pair<std::string, Frame>> saved_coordinate_systems() {
    std::vector<std::pair<std::string, Frame>> saved;
    for (const WcsEntry& entry : get_wcs_list()) saved.emplace_back(entry.name, entry.matrix);
    return saved;
  }
};

// A run writes each setting into the part as text. Tolerances are written in their shortest form,
// so 2.0 becomes "2" and 0.0 becomes "0". HLMFileFormat is never set here, so it is stored with
// its default of 0. Only the design model has a file name, so no HLMStockFilename attribute
// appears.
TEST_F(SettingsTest, ARunStoresEverySettingAsText) {
  make_part();
  set_output_file_tolerance(ModelKind::kDesign, 0.5);
  set_output_file_tolerance(ModelKind::kStock, 2.0);
  set_output_file_tolerance(ModelKind::kFixture, 0.0);
  set_output_file_type(1);
  set_output_file_coordinate(2);
  set_process_machine_type(3);
  set_process_op_lib("/zeph/steel.olb");
  set_model_file_name(ModelKind::kDesign, "/out/bracket_dsn.stl");
  save_current_wcs("WCS_A", kIdentityFrame);
  save_current_wcs("WCS_B", kTurned);
  // The run's printing to stdout is captured and thrown away so that it does not mix with the test
  // output.
  testing::internal::CaptureStdout();
  run_export({[](int d) { sim::item(d, "TOGGLE_TLS").integer = 1; }});
  testing::internal::GetCapturedStdout();

  EXPECT_EQ(attributes_with("HLMFile"), (Attributes{
                                            {"HLMFileType", "1"},
                                            {"HLMFileFormat", "0"},
                                            {"HLMFileCoordinate", "2"},
                                            {"HLMFilePartTol", "0.5"},
                                            {"HLMFileBlankTol", "2"},
                                            {"HLMFileFixtureTol", "0"},
                                        }));
  EXPECT_EQ(sim::attribute("HLMPartFilename"), "/out/bracket_dsn.stl");
  EXPECT_EQ(sim::attribute("HLMStockFilename"), std::nullopt);
  EXPECT_EQ(sim::attribute("HLMProcessMachineType"), "3");
  EXPECT_EQ(sim::attribute("HLMProcessOpLibname"), "/zeph/steel.olb");
  EXPECT_EQ(sim::attribute("HLMProcessStockName"), std::nullopt);
  EXPECT_EQ(sim::attribute("HLMUserTemplateTls"), "1");
  // Each coordinate system takes five attributes, HLMWcsValue<i>_<j>. Here j = 0 is the name, j =
  // 1 to 3 are the rows of the 3x3 matrix, and j = 4 is the origin. For kTurned, the twelve frame
  // values split into the rows 0,1,0 / -1,0,0 / 0,0,1 and the origin 10.5,-2,0.25.
  EXPECT_EQ(attributes_with("HLMWcs"), (Attributes{
                                           {"HLMWcsNum", "2"},
                                           {"HLMWcsValue0_0", "WCS_A"},
                                           {"HLMWcsValue0_1", "1,0,0"},
                                           {"HLMWcsValue0_2", "0,1,0"},
                                           {"HLMWcsValue0_3", "0,0,1"},
                                           {"HLMWcsValue0_4", "0,0,0"},
                                           {"HLMWcsValue1_0", "WCS_B"},
                                           {"HLMWcsValue1_1", "0,1,0"},
                                           {"HLMWcsValue1_2", "-1,0,0"},
                                           {"HLMWcsValue1_3", "0,0,1"},
                                           {"HLMWcsValue1_4", "10.5,-2,0.25"},
                                       }));
}

// The settings are first stored by a run, then read back after the in-memory state starts over.
TEST_F(SettingsTest, SettingsSurviveASaveAndAReopenOfThePart) {
  make_part();
  set_output_file_tolerance(ModelKind::kDesign, 0.5);
  set_output_file_tolerance(ModelKind::kStock, 2.0);
  set_output_file_format(1);
  set_process_mode(1);
  set_process_tp_type(1);
  set_process_op_lib("/zeph/steel.olb");
  set_model_file_name(ModelKind::kStock, "/out/bracket.stk");
  save_current_wcs("WCS_A", kIdentityFrame);
  save_current_wcs("WCS_B", kTurned);
  testing::internal::CaptureStdout();
  run_export({[](int d) { sim::item(d, "TOGGLE_TLS").integer = 1; }});
  testing::internal::GetCapturedStdout();

  reopen_part();
  // Process mode is back to 0 after the reopen. So the 1 expected later can only come from the
  // attributes read when the dialog opens.
  ASSERT_EQ(get_process_mode(), 0);  // a fresh session
  int seen_toggle = -1;
  std::string seen_dir, seen_base;
  // The dialog is cancelled, so nothing is written back. Every value checked below was loaded when
  // the dialog opened.
  run_main_dialog({[&](int d) {
                    seen_toggle = sim::item(d, "TOGGLE_TLS").integer;
                    seen_dir = sim::item(d, "OUTPUT_DIR").text;
                    seen_base = sim::item(d, "FILE_NAME").text;
                  }},
                  Close::kCancel);
  EXPECT_EQ(seen_toggle, 1);
  EXPECT_EQ(seen_dir, out());
  EXPECT_EQ(seen_base, "bracket");
  EXPECT_EQ(get_output_file_tolerance(ModelKind::kDesign), 0.5);
  EXPECT_EQ(get_output_file_tolerance(ModelKind::kStock), 2.0);
  // The fixture tolerance was never set, so it reads back as its default of 0.
  EXPECT_EQ(get_output_file_tolerance(ModelKind::kFixture), 0.0);
  EXPECT_EQ(get_output_file_format(), 1);
  EXPECT_EQ(get_process_mode(), 1);
  EXPECT_EQ(get_process_tp_type(), 1);
  EXPECT_EQ(get_process_op_lib(), "/zeph/steel.olb");
  EXPECT_EQ(get_model_file_name(ModelKind::kStock), "/out/bracket.stk");
  // Only the stock file name was set, so the design name stays unset after the reload.
  EXPECT_EQ(get_model_file_name(ModelKind::kDesign), std::nullopt);
  const std::vector<std::pair<std::string, Frame>> expected = {{"WCS_A", kIdentityFrame},
                                                               {"WCS_B", kTurned}};
  EXPECT_EQ(saved_coordinate_systems(), expected);
}

// Two systems are stored beforehand, and the action empties the in-memory list before OK. Pressing
// OK must then remove every HLMWcs attribute, HLMWcsNum included, rather than leave a count of 0
// behind.
TEST_F(SettingsTest, AnEmptiedCoordinateSystemListDeletesTheStoredOnes) {
  make_part();
  set_attribute("HLMWcsNum", "2");
  for (int i = 0; i < 2; ++i) {
    for (int j = 0; j < 5; ++j) {
      set_attribute("HLMWcsValue" + std::to_string(i) + "_" + std::to_string(j), "1,2,3");
    }
  }
  testing::internal::CaptureStdout();
  run_export({[](int) { free_wcs_list(); }});
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(attributes_with("HLMWcs"), Attributes{});
}

TEST_F(SettingsTest, AStoredCountBeyondTheAttributesPresentIsBounded) {
  // HLMWcsNum = 2^31 - 1 made opening the dialog read 2^31 x 5 attributes,
  // and OK as many again. The entries present are used, the disagreement is
  // said once, and the reads stay within what the part holds.
  make_part();
  // The count is 2147483647, but only entries 0 and 1 exist, and only some of their rows.
  set_attribute("HLMWcsNum", "2147483647");
  set_attribute("HLMWcsValue0_0", "WCS_A");
  set_attribute("HLMWcsValue1_0", "WCS_B");
  set_attribute("HLMWcsValue1_4", "10.5,-2,0.25");
  // The read counter is sampled first so that only the reads made by this run are compared against
  // the bound.
  const std::uint64_t reads_before = sim::attribute_read_count();
  testing::internal::CaptureStdout();
  run_export({[this](int) {
    // Rows that are missing read as zeros, not as identity. Entry 0 has only a name, so its frame
    // is all zeros. Entry 1 has only an origin, so its nine matrix values are zero.
    EXPECT_EQ(saved_coordinate_systems(),
              (std::vector<std::pair<std::string, Frame>>{
                  {"WCS_A", {}}, {"WCS_B", {0, 0, 0, 0, 0, 0, 0, 0, 0, 10.5, -2, 0.25}}}));
  }});
  testing::internal::GetCapturedStdout();
  // A loop that trusted the stored count would make billions of reads. The bound of 2000 allows
  // only a walk over the entries that actually exist.
  EXPECT_LT(sim::attribute_read_count() - reads_before, 2000u);
  const std::string mismatch =
      "The part counts more entries of this setting than it holds; the entries it holds are "
      "used: HLMWcsNum = 2147483647";
  // The error messages are counted for an exact match. The streamed list shows all of them if the
  // count is wrong.
  const std::vector<std::string> errors = hlm_test::error_messages();
  EXPECT_EQ(std::count(errors.begin(), errors.end(), mismatch), 1)
      << testing::PrintToString(errors);
  // OK stored the list it had.
  EXPECT_EQ(sim::attribute("HLMWcsNum"), "2");
  EXPECT_EQ(sim::attribute("HLMWcsValue1_0"), "WCS_B");
}

// A stored list replaces the in-memory one completely, which is why IN_MEMORY is absent from the
// result. Each row is parsed as leniently as possible.
TEST_F(SettingsTest, StoredCoordinateSystemsReplaceTheListRowByRow) {
  make_part();
  save_current_wcs("IN_MEMORY", kTurned);
  set_attribute("HLMWcsNum", "3");
  // The stored count is 3, but entry 1 has an empty name and is skipped. That leaves two systems,
  // with LAST second.
  set_attribute("HLMWcsValue0_0", "SHORT_ROWS");
  set_attribute("HLMWcsValue0_1", "1,2");
  set_attribute("HLMWcsValue0_2", "a,5,6,7");
  set_attribute("HLMWcsValue0_4", " 7.5 , -1e1,3");
  set_attribute("HLMWcsValue1_0", "");  // no name: skipped
  set_attribute("HLMWcsValue2_0", "LAST");
  run_main_dialog({}, Close::kCancel);
  // A frame holds nine matrix values and then the origin. For SHORT_ROWS: "1,2" gives 1,2,0, since
  // the missing value is 0. "a,5,6,7" gives 0,5,6, since "a" reads as 0 and the fourth value is
  // dropped. The missing row _3 gives 0,0,0. " 7.5 , -1e1,3" gives 7.5,-10,3, since spaces are
  // allowed and exponents are read.
  const std::vector<std::pair<std::string, Frame>> expected = {
      {"SHORT_ROWS", {1, 2, 0, 0, 5, 6, 0, 0, 0, 7.5, -10, 3}},
      {"LAST", {}},
  };
  EXPECT_EQ(saved_coordinate_systems(), expected);
}

TEST_F(SettingsTest, MissingOrUnreadableAttributesLeaveTheSettingsAsTheyWere) {
  make_part();
  set_process_mode(1);
  set_output_file_tolerance(ModelKind::kDesign, 0.25);
  save_current_wcs("IN_MEMORY", kTurned);
  // "fast" is not a number, and the empty tolerance cannot be read. Both attributes are expected
  // to leave their settings untouched.
  set_attribute("HLMProcessCutMode", "fast");
  set_attribute("HLMFileBlankTol", "");
  // A stored count of 0 does not empty the in-memory list. IN_MEMORY remains as its one entry.
  set_attribute("HLMWcsNum", "0");
  // These values are set after the attributes and before the dialog opens. The read on open must
  // not overwrite them with the unreadable stored text.
  set_process_cut_mode(1);
  set_output_file_tolerance(ModelKind::kStock, 3.0);
  run_main_dialog({}, Close::kCancel);
  EXPECT_EQ(get_process_mode(), 1);
  EXPECT_EQ(get_process_cut_mode(), 1);
  EXPECT_EQ(get_output_file_tolerance(ModelKind::kDesign), 0.25);
  EXPECT_EQ(get_output_file_tolerance(ModelKind::kStock), 3.0);
  EXPECT_EQ(saved_coordinate_systems().size(), 1u);
}

// Passing null to set_process_op_lib during the dialog makes OK delete the stale library attribute
// instead of writing it.
TEST_F(SettingsTest, ANullProcessLibraryDeletesItsAttribute) {
  make_part();
  set_attribute("HLMProcessOpLibname", "/zeph/old.olb");
  testing::internal::CaptureStdout();
  run_export({[](int) { set_process_op_lib(nullptr); }});
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(sim::attribute("HLMProcessOpLibname"), std::nullopt);
}

// With the part manager inactive, the directory field is empty. The base name is the part's file
// name without its directory or extension: "/parts/bracket.prt" gives "bracket".
TEST_F(SettingsTest, ANewPartShowsThePartManagersDirectoryAndThePartsName) {
  make_part();
  sim::session().part_manager.active = false;
  int seen = 0;
  std::string dir, base;
  run_main_dialog({[&](int d) {
                    // The action is counted so that the checks below are known to run exactly
                    // once, on the opened dialog.
                    ++seen;
                    dir = sim::item(d, "OUTPUT_DIR").text;
                    base = sim::item(d, "FILE_NAME").text;
                  }},
                  Close::kCancel);
  ASSERT_EQ(seen, 1);
  EXPECT_EQ(dir, "");
  EXPECT_EQ(base, "bracket");
}

}  // namespace
