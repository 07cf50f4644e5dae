// The user file reader: whole user files as the user file writer produces
// them (APT with polygon models and several MCS; G-code in inch with STL
// models and the tool-change list; G-code in work coordinates with the
// machine-setup and coordinate-system tables; the default stock box) read
// back to their content.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "readers/readers_test_util.h"
#include "readers/user_file_reader.h"
#include "user_file/user_file_golden.h"

namespace {

using hlm::readers::LengthUnits;
using hlm::readers::ModelFileKind;
using hlm::readers::ModelRole;
using hlm::readers::read_user_file;
using hlm::readers::ToolpathSource;
using hlm::readers::UserFile;
using readers_test::expect_vec;
using readers_test::lines;

// This library path is passed in to build the file and is expected back unchanged at tool_library.
const std::string kTls = "/parts/bracket.tls";

// The files of the user file writer's whole-file tests, with paths of this
// test's own.
std::string apt_metric_file() {
  // The golden text is built with this test's own paths, so each model and toolpath can be matched
  // against them.
  return lines(usr_golden::apt_metric_file(kTls, "/parts/bracket_PROGRAM.cls", "/parts/bracket.stk",
                                           "/parts/bracket.fxt", "/parts/bracket.dsn"));
}

// Reads the APT file in millimetres, then checks each scalar setting with its line and checks the
// toolpath, model, view and coordinate-system tables.
TEST(UserFileReader, AptMetricWithPolygonModelsAndSeveralMcs) {
  const auto result = read_user_file(apt_metric_file(), "bracket.usr");
  EXPECT_READS_CLEAN(result);
  const UserFile& f = result.value;
  EXPECT_EQ(f.version, "5.3");
  EXPECT_EQ(f.system_units->value, LengthUnits::kMillimetre);
  // Settings keep their 1-based source line next to their value.
  EXPECT_EQ(f.system_units->line, 3u);
  EXPECT_EQ(f.status_box->value, "on");
  EXPECT_EQ(f.tool_library->value, kTls);
  EXPECT_EQ(f.tool_library->line, 5u);
  EXPECT_EQ(f.toolpath_units->value, LengthUnits::kMillimetre);

  ASSERT_EQ(f.toolpaths.size(), 2u);
  EXPECT_EQ(f.toolpaths[0].file, "/parts/bracket_PROGRAM.cls");
  EXPECT_EQ(f.toolpaths[0].orient, "Current");
  EXPECT_EQ(f.toolpaths[0].line, 8u);
  // The orient record has its own line, two after the toolpath's.
  EXPECT_EQ(f.toolpaths[0].orient_line, 10u);
  // The second toolpath comes from the golden text itself. Its path keeps the space.
  EXPECT_EQ(f.toolpaths[1].file, "/nc/by hand.cls");
  EXPECT_EQ(f.toolpaths[1].tool_id, "none");
  EXPECT_EQ(f.toolpaths[1].tool_filter_flag, 0);
  EXPECT_EQ(f.toolpaths[1].use_flag, 1);

  EXPECT_EQ(f.toolpath_source->value, ToolpathSource::kApt);
  EXPECT_EQ(f.tool_change_by->value, "tool_name");
  EXPECT_EQ(f.tool_change_list->value, "cutter_desc");
  // The APT file has no tool-change list. Both G-code files below have one.
  EXPECT_FALSE(f.tool_changes);
  EXPECT_EQ(f.zephran.file_pattern, "*.zeph");
  EXPECT_EQ(f.zephran.library, "none");
  EXPECT_EQ(f.zephran.machine, "Default");
  EXPECT_EQ(f.zephran.override_feedrate, 100);

  ASSERT_EQ(f.models.size(), 3u);
  // The expected models are listed in file order (stock, fixture, design), which the reader keeps.
  const struct {
    ModelRole role;
    const char* name;
    const char* path;
    int colour;
  } models[] = {{ModelRole::kStock, "Stock", "/parts/bracket.stk", 6},
                {ModelRole::kFixture, "Fixture", "/parts/bracket.fxt", 5},
                {ModelRole::kDesign, "Design", "/parts/bracket.dsn", 4}};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(models[i].name);
    EXPECT_EQ(f.models[i].role, models[i].role);
    EXPECT_EQ(f.models[i].name, models[i].name);
    EXPECT_EQ(f.models[i].colour, models[i].colour);
    ASSERT_TRUE(f.models[i].file);
    EXPECT_EQ(f.models[i].file->kind, ModelFileKind::kPolygon);
    EXPECT_EQ(f.models[i].file->path, models[i].path);
    EXPECT_EQ(f.models[i].file->units, LengthUnits::kMillimetre);
    // Polygon models have no normals setting and no stock box.
    EXPECT_FALSE(f.models[i].file->normals);
    EXPECT_FALSE(f.models[i].box);
  }

  EXPECT_EQ(f.view_layout->value, "tile vertically");
  ASSERT_EQ(f.views.size(), 1u);
  EXPECT_EQ(f.views[0].type, "WORKPIECE");
  EXPECT_EQ(f.views[0].attach, "Stock");
  expect_vec(f.views[0].rotation, {0, 0, -90});
  // The viewport is six numbers and is compared as a whole vector.
  EXPECT_EQ(f.views[0].viewport, (std::vector<double>{-18, 18, -27, 27, -63, 63}));

  // There are no machine setups, but the coordinate-system table is present.
  EXPECT_TRUE(f.machine_setups.empty());
  ASSERT_TRUE(f.coordinate_systems);
  ASSERT_EQ(f.coordinate_systems->size(), 3u);
  const hlm::readers::CsysEntry& side = (*f.coordinate_systems)[1];
  EXPECT_EQ(side.name, "MCS_SIDE");
  EXPECT_EQ(side.type, "COMP_CSYS(BASE)");
  expect_vec(side.position, {10, -20.5, 30.25});
  expect_vec(side.rotation, {0, 0, 90});
  // The six-decimal value 1.000001 is read back without loss.
  expect_vec((*f.coordinate_systems)[2].position, {0, 1.000001, -3});
  EXPECT_EQ(f.toolpath_matrix->value, "process");
  EXPECT_TRUE(f.complete);
}

TEST(UserFileReader, GcodeInchWithStlModelsAndToolChangeList) {
  const std::string text =
      lines(usr_golden::gcode_inch_file("/parts/bracket_PROGRAM.ptp", "/parts/bracket_stk.stl",
                                        "/parts/bracket (1)_fxt.stl", "/parts/bracket_dsn.stl"));
  // The read items are compared one by one against the same list the golden text was built from.
  const std::vector<usr_golden::ToolChange>& items = usr_golden::kInchToolChanges;

  const auto result = read_user_file(text, "bracket.usr");
  EXPECT_READS_CLEAN(result);
  const UserFile& f = result.value;
  EXPECT_EQ(f.system_units->value, LengthUnits::kInch);
  EXPECT_FALSE(f.tool_library);
  ASSERT_EQ(f.toolpaths.size(), 1u);
  EXPECT_EQ(f.toolpaths[0].orient, "MCS_MILL");
  EXPECT_EQ(f.toolpath_source->value, ToolpathSource::kGcode);
  EXPECT_EQ(f.tool_change_by->value, "tool_num");
  ASSERT_TRUE(f.tool_changes);
  // declared_count is the number stated in the file, checked apart from the items actually read.
  EXPECT_EQ(f.tool_changes->declared_count, 4);
  ASSERT_EQ(f.tool_changes->items.size(), items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    const hlm::readers::ToolChangeItem& item = f.tool_changes->items[i];
    SCOPED_TRACE(items[i].name);
    // The index counts from 1.
    EXPECT_EQ(item.index, static_cast<int>(i + 1));
    // The cutter description keeps the number's text, while tool_number holds its value by stod.
    // Teeth are compared by stoi.
    EXPECT_EQ(item.cutter_description, items[i].number);
    EXPECT_EQ(item.tool_number, std::stod(items[i].number));
    EXPECT_EQ(item.cutter_id, items[i].name);
    EXPECT_EQ(item.holder_id, items[i].holder);
    EXPECT_EQ(item.tool_description, items[i].description);
    EXPECT_EQ(item.teeth, std::stoi(items[i].teeth));
  }
  ASSERT_EQ(f.models.size(), 3u);
  // Model names come from the file, not from their role, as the design model named "Table" shows
  // too.
  EXPECT_EQ(f.models[0].name, "Vise Stock");
  EXPECT_EQ(f.models[0].file->kind, ModelFileKind::kStl);
  EXPECT_EQ(f.models[0].file->normals, "OUTWARD");
  EXPECT_EQ(f.models[0].file->units, LengthUnits::kInch);
  // The path is everything between the first "(" and the last ")".
  EXPECT_EQ(f.models[1].file->path, "/parts/bracket (1)_fxt.stl");
  EXPECT_EQ(f.models[2].role, ModelRole::kDesign);
  EXPECT_EQ(f.models[2].name, "Table");
  ASSERT_TRUE(f.models[2].file);
  EXPECT_EQ(f.models[2].file->kind, ModelFileKind::kStl);
  EXPECT_EQ(f.models[2].file->path, "/parts/bracket_dsn.stl");
  EXPECT_EQ(f.models[2].file->normals, "OUTWARD");
  // This file has no coordinate-system table, so the optional is empty.
  EXPECT_FALSE(f.coordinate_systems);
}

TEST(UserFileReader, GcodeInWorkCoordinatesWithTheTables) {
  // The part's box as the default stock.
  const std::string text = lines(usr_golden::gcode_work_coordinates_file(
      kTls, "/nc/bracket_PROGRAM.ptp", usr_golden::wcs_turned_stock_block()));

  const auto result = read_user_file(text, "bracket.usr");
  EXPECT_READS_CLEAN(result);
  const UserFile& f = result.value;
  ASSERT_TRUE(f.tool_changes);
  // The tool-change list is present but has no items.
  EXPECT_TRUE(f.tool_changes->items.empty());
  ASSERT_EQ(f.models.size(), 1u);
  // The default stock is a box, not a file.
  EXPECT_FALSE(f.models[0].file);
  ASSERT_TRUE(f.models[0].box);
  expect_vec(f.models[0].box->size, {40, 20, 10});
  // The box position equals the COMP_CSYS(Stock) position read at the coordinate-system table.
  expect_vec(f.models[0].box->position, {-50, 100, 0});
  expect_vec(f.models[0].box->rotation, {0, 0, -90});
  ASSERT_EQ(f.views.size(), 2u);
  EXPECT_EQ(f.views[1].type, "COMBINED");
  expect_vec(f.views[1].rotation, {-30, 20, 30});
  ASSERT_EQ(f.machine_setups.size(), 1u);
  EXPECT_EQ(f.machine_setups[0].table, "Input Program Zero");
  EXPECT_EQ(f.machine_setups[0].coordinate_system, "MCS_MILL");
  ASSERT_EQ(f.coordinate_systems->size(), 3u);
  EXPECT_EQ((*f.coordinate_systems)[0].type, "COMP_CSYS(Stock)");
  expect_vec((*f.coordinate_systems)[0].position, {-50, 100, 0});
  EXPECT_EQ((*f.coordinate_systems)[2].name, "WCS_PROGRAM");
  // The toolpath matrix setting reads "ignore" here, against "process" in the APT file.
  EXPECT_EQ(f.toolpath_matrix->value, "ignore");
}

}  // namespace
