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

namespace {

using hlm::readers::LengthUnits;
using hlm::readers::ModelFileKind;
using hlm::readers::ModelRole;
using hlm::readers::read_user_file;
using hlm::readers::ToolpathSource;
using hlm::readers::UserFile;
using readers_test::append;
using readers_test::expect_vec;
using readers_test::lines;
using Lines = std::vector<std::string>;

// The writer's lines, as its own tests spell them out.
Lines head_lines(const std::string& units, const std::string* tls) {
  Lines l = {"TORVANE-user", "Version-5.3", "SYSTEM_UNITS\t\t\tSYSUNITS\t" + units,
             "STATUS_BOX_OP_FEEDRATE\t\tSBOPFEED\ton"};
  if (tls) l.push_back("TOOL_LIBRARY_FILENAME\t\tTLIBFNAM\t" + *tls);
  l.push_back("TOOL_PATH_UNITS\t\t\tTPUNITS\t\t" + units);
  return l;
}

Lines toolpath_block(const std::string& file, const std::string& orient) {
  return {"\t\t\t\t\t\t  BEGIN_TOOL_PATH_FILE",    "\t\t\t\t\t\t    FILE\t\t= " + file,
          "\t\t\t\t\t\t    ORIENT\t\t= " + orient, "\t\t\t\t\t\t    TOOLID\t\t= none",
          "\t\t\t\t\t\t    TOOLFILTERFLAG\t= 0",   "\t\t\t\t\t\t    TOOLPATHUSEFLAG\t= 1",
          "\t\t\t\t\t\t  END_TOOL_PATH_FILE"};
}

const Lines kZephranOff = {
    "ZEPHRAN_FILENAME\t\tZEPHFNAME\t*.zeph", "ZEPHRAN_LIB_FILENAME\t\tZEPHLBNM\tnone",
    "ZEPHRAN_STOCK_MATERIAL\t\tZEPHSTKM\tDefault", "ZEPHRAN_MACHINE\t\tZEPHMACH\tDefault",
    "ZEPHRAN_OVERRIDE_FEEDRATE\tZEPHORFR\t100"};

Lines model_head(const std::string& begin, const std::string& type, const std::string& name,
                 const std::string& visible, const std::string& colour) {
  return {begin,
          "\t\t\t\t\t\t    TYPE      = " + type,
          "\t\t\t\t\t\t    NAME      = " + name,
          "\t\t\t\t\t\t    VISIBLE   = " + visible,
          "\t\t\t\t\t\t    COLOR_INDEX = " + colour,
          "\t\t\t\t\t\t    DRAW_MODE = SHADED",
          "\t\t\t\t\t\t    POSITION  = 0 0 0",
          "\t\t\t\t\t\t    ROTATION  = 0 0 0"};
}

Lines view_one(const std::string& attach, const std::string& rotation) {
  return {"VIEW_LAYOUT_STYLE\t\tLYOSTYLE\ttile vertically",
          "VIEW_DEFINITIONS\t\tVIEWDEFS\tBEGIN_VIEW_DEFINITIONS",
          "\t\t\t\t\t\tBEGIN_VIEW",
          "\t\t\t\t\t\t  TYPE\t\t= WORKPIECE",
          "\t\t\t\t\t\t  NAME\t\t= VIEW 1",
          "\t\t\t\t\t\t  LIGHT\t\t= 0 0 1",
          "\t\t\t\t\t\t  DRAW\t\t= SHADED",
          "\t\t\t\t\t\t  BG_STYLE\t= SHADED",
          "\t\t\t\t\t\t  ATTACH\t= " + attach,
          "\t\t\t\t\t\t  CLIP\t\t= 0",
          "\t\t\t\t\t\t  ROTATION\t= " + rotation,
          "\t\t\t\t\t\t  VIEWPORT\t= -18 18 -27 27 -63 63",
          "\t\t\t\t\t\t  LOCATION\t= 0 0 50 100 0",
          "\t\t\t\t\t\t  TRANSLUCENT = off",
          "\t\t\t\t\t\t  OPEN_GL = NO",
          "\t\t\t\t\t\tEND_VIEW"};
}

const Lines kCombinedView = {"\t\t\t\t\t\tBEGIN_VIEW",
                             "\t\t\t\t\t\t  TYPE\t\t= COMBINED",
                             "\t\t\t\t\t\t  NAME\t\t= VIEW 2",
                             "\t\t\t\t\t\t  LIGHT\t\t= 0 0 1",
                             "\t\t\t\t\t\t  DRAW\t\t= SHADED",
                             "\t\t\t\t\t\t  BG_STYLE\t= SHADED",
                             "\t\t\t\t\t\t  ATTACH\t= Base",
                             "\t\t\t\t\t\t  CLIP\t\t= 0",
                             "\t\t\t\t\t\t  ROTATION\t= -30 20 30",
                             "\t\t\t\t\t\t  VIEWPORT\t= 0 0 0 0 0 0",
                             "\t\t\t\t\t\t  LOCATION\t= 50 0 50 100 0",
                             "\t\t\t\t\t\t  TRANSLUCENT = off",
                             "\t\t\t\t\t\t  OPEN_GL = NO",
                             "\t\t\t\t\t\tEND_VIEW"};

Lines csys_entry(const std::string& name, const std::string& type_line, const std::string& position,
                 const std::string& rotation) {
  return {"\t\t\t\t\t\t  BEGIN_CSYS",
          "\t\t\t\t\t\t    NAME\t\t= " + name,
          type_line,
          "\t\t\t\t\t\t    VISIBLE\t\t= ALL_VISIBLE",
          "\t\t\t\t\t\t    POSITION\t= " + position,
          "\t\t\t\t\t\t    ROTATION\t= " + rotation,
          "\t\t\t\t\t\t  END_CSYS"};
}

const std::string kTls = "/parts/bracket.tls";

// APT, metric, polygon models of all three kinds, three MCS.
std::string apt_metric_file() {
  Lines l = head_lines("millimeter", &kTls);
  l.push_back("TOOL_PATH_FILE_LIST\t\tTPFLLST\t\tBEGIN_TOOL_PATH_FILE_LIST ");
  append(l, toolpath_block("/parts/bracket_PROGRAM.cls", "Current"));
  append(l, toolpath_block("/nc/by hand.cls", "Current"));
  append(l, {"\t\t\t\t\t\tEND_TOOL_PATH_FILE_LIST",
             "TOOLPATH_SOURCE_TYPE\t\tTPSRCT\t\tUNIGRAPHICS_APT",
             "TOOL_CHANGE_BY\t\t\tTOOLCHB\t\ttool_name",
             "TOOLCHANGE_LIST_TYPE\t\tTCLISTT\t\tcutter_desc"});
  append(l, kZephranOff);
  l.push_back("MODEL_LIST\t\t\tMODELLST\tBEGIN_MODEL_LIST");
  append(l, model_head("\t\t\t\t\t\t  BEGIN_MODEL", "STOCK", "Stock", "ALL_VISIBLE", "6"));
  append(l, {"\t\t\t\t\t\tBEGIN_POLY_FILE (/parts/bracket.stk)",
             "\t\t\t\t\t\t      UNITS     = MILLIMETER", "\t\t\t\t\t\t      VISIBLE_FLAG   = TRUE",
             "\t\t\t\t\t\t      COLOR_INDEX    = 0", "\t\t\t\t\t\t      COLLISION      = YES",
             "\t\t\t\t\t\t      POSITION  = 0 0 0", "\t\t\t\t\t\t      ROTATION  = 0 0 0",
             "\t\t\t\t\t\tEND_POLY_FILE", "\t\t\t\t\t\t  END_MODEL"});
  append(l, model_head("\t \t\t\t\t\t  BEGIN_MODEL", "FIXTURE", "Fixture", "ALL_VISIBLE", "5"));
  append(l, {"\t\t\t\t\t\t\t\tBEGIN_POLY_FILE (/parts/bracket.fxt)",
             "\t\t\t\t\t\t      UNITS     = MILLIMETER", "\t\t\t\t\t\t      VISIBLE_FLAG = TRUE",
             "\t\t\t\t\t\t      COLOR_INDEX  = 0", "\t\t\t\t\t\t      COLLISION    = YES",
             "\t\t\t\t\t\t      POSITION  = 0 0 0", "\t\t\t\t\t\t      ROTATION  = 0 0 0",
             "\t\t\t\t\t\t\t\tEND_POLY_FILE", "\t\t\t\t\t\t  END_MODEL"});
  append(l, model_head("\t\t\t\t\t\t  BEGIN_MODEL", "DESIGN", "Design", "TV_VISIBLE", "4"));
  append(l, {"\t\t\t\t\t\t    BEGIN_POLY_FILE (/parts/bracket.dsn)",
             "\t\t\t\t\t\t      UNITS     = MILLIMETER", "\t\t\t\t\t\t    VISIBLE_FLAG = TRUE",
             "\t\t\t\t  \t\t    COLOR_INDEX  = 0", "\t\t\t\t  \t\t    COLLISION    = YES",
             "\t\t\t\t\t\t    POSITION  = 0 0 0", "\t\t\t\t\t\t    ROTATION  = 0 0 0",
             "\t\t\t\t\t\tEND_POLY_FILE", "\t\t\t\t\t\t  END_MODEL", "\t\t\t\t\t\tEND_MODEL_LIST"});
  append(l, view_one("Stock", "0.000000 0.000000 -90.000000"));
  l.push_back("\t\t\t\t\t\tEND_VIEW_DEFINITIONS");
  l.push_back("TOOLPATH_LIST\t\t\tTPLLST\t\tBEGIN_CSYS_LIST");
  const std::string base = "\t\t\t\t\t\t    TYPE\t= COMP_CSYS(BASE)";
  append(l, csys_entry("MCS_MILL", base, "0 0 0", "0 0 0"));
  append(l, csys_entry("MCS_SIDE", base, "10 -20.5 30.25", "0 0 90"));
  append(l, csys_entry("MCS_TILT", base, "0 1.000001 -3", "90 0 0"));
  append(l,
         {"\t\t\t\t\t\tEND_CSYS_LIST", "PROCESS_TP_MATRIX \t\tTPMAT\t\tprocess", "END_USER_FILE"});
  return lines(l);
}

TEST(UserFileReader, AptMetricWithPolygonModelsAndSeveralMcs) {
  const auto result = read_user_file(apt_metric_file(), "bracket.usr");
  EXPECT_READS_CLEAN(result);
  const UserFile& f = result.value;
  EXPECT_EQ(f.version, "5.3");
  EXPECT_EQ(f.system_units->value, LengthUnits::kMillimetre);
  EXPECT_EQ(f.system_units->line, 3u);
  EXPECT_EQ(f.status_box->value, "on");
  EXPECT_EQ(f.tool_library->value, kTls);
  EXPECT_EQ(f.tool_library->line, 5u);
  EXPECT_EQ(f.toolpath_units->value, LengthUnits::kMillimetre);

  ASSERT_EQ(f.toolpaths.size(), 2u);
  EXPECT_EQ(f.toolpaths[0].file, "/parts/bracket_PROGRAM.cls");
  EXPECT_EQ(f.toolpaths[0].orient, "Current");
  EXPECT_EQ(f.toolpaths[0].line, 8u);
  EXPECT_EQ(f.toolpaths[0].orient_line, 10u);
  EXPECT_EQ(f.toolpaths[1].file, "/nc/by hand.cls");
  EXPECT_EQ(f.toolpaths[1].tool_id, "none");
  EXPECT_EQ(f.toolpaths[1].tool_filter_flag, 0);
  EXPECT_EQ(f.toolpaths[1].use_flag, 1);

  EXPECT_EQ(f.toolpath_source->value, ToolpathSource::kApt);
  EXPECT_EQ(f.tool_change_by->value, "tool_name");
  EXPECT_EQ(f.tool_change_list->value, "cutter_desc");
  EXPECT_FALSE(f.tool_changes);
  EXPECT_EQ(f.zephran.file_pattern, "*.zeph");
  EXPECT_EQ(f.zephran.library, "none");
  EXPECT_EQ(f.zephran.machine, "Default");
  EXPECT_EQ(f.zephran.override_feedrate, 100);

  ASSERT_EQ(f.models.size(), 3u);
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
    EXPECT_FALSE(f.models[i].file->normals);
    EXPECT_FALSE(f.models[i].box);
  }

  EXPECT_EQ(f.view_layout->value, "tile vertically");
  ASSERT_EQ(f.views.size(), 1u);
  EXPECT_EQ(f.views[0].type, "WORKPIECE");
  EXPECT_EQ(f.views[0].attach, "Stock");
  expect_vec(f.views[0].rotation, {0, 0, -90});
  EXPECT_EQ(f.views[0].viewport, (std::vector<double>{-18, 18, -27, 27, -63, 63}));

  EXPECT_TRUE(f.machine_setups.empty());
  ASSERT_TRUE(f.coordinate_systems);
  ASSERT_EQ(f.coordinate_systems->size(), 3u);
  const hlm::readers::CsysEntry& side = (*f.coordinate_systems)[1];
  EXPECT_EQ(side.name, "MCS_SIDE");
  EXPECT_EQ(side.type, "COMP_CSYS(BASE)");
  expect_vec(side.position, {10, -20.5, 30.25});
  expect_vec(side.rotation, {0, 0, 90});
  expect_vec((*f.coordinate_systems)[2].position, {0, 1.000001, -3});
  EXPECT_EQ(f.toolpath_matrix->value, "process");
  EXPECT_TRUE(f.complete);
}

TEST(UserFileReader, GcodeInchWithStlModelsAndToolChangeList) {
  Lines l = head_lines("inch", nullptr);
  l.push_back("TOOL_PATH_FILE_LIST\t\tTPFLLST\t\tBEGIN_TOOL_PATH_FILE_LIST ");
  append(l, toolpath_block("/parts/bracket_PROGRAM.ptp", "MCS_MILL"));
  append(l, {"\t\t\t\t\t\tEND_TOOL_PATH_FILE_LIST", "TOOLPATH_SOURCE_TYPE\t\tTPSRCT\t\tGCODE_DATA",
             "TOOL_CHANGE_BY\t\t\tTOOLCHB\t\ttool_num",
             "TOOLCHANGE_LIST_TYPE\t\tTCLISTT\t\ttool_num", "BEGIN_TC_LIST\t\t\tBGNTCLST\t4"});
  struct Tool {
    std::string number, name, holder, description, teeth;
  };
  const std::vector<Tool> items = {{"7", "END_MILL_10", "none", "END_MILL_10", "4"},
                                   {"2.5", "OD_TURN", "OD_TURN", "none", "0"},
                                   {"0", "PROBE", "none", "none", "0"},
                                   {"12", "GROOVE 3", "GROOVE 3", "GROOVE 3", "2"}};
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    append(l, {"BEGIN_TC_ITEM\t\t\tBGNTCITM\t" + n,
               "TC_CUTTER_DESCRIPTION\t\tTCCTDESC\t" + items[i].number,
               "TC_CUTTER_ID\t\t\tTCCUTRID\t" + items[i].name,
               "TC_HOLDER_ID\t\t\tTCHLDRID\t" + items[i].holder,
               "TC_TOOL_DESCRIPTION\t\tTCTLDESC\t" + items[i].description,
               "TC_TEETH\t\t\tTCTEETH\t\t" + items[i].teeth, "TC_TOOL_USE\t\t\tTCTUSE\t\t1",
               "TC_FILTER_FLAG\t\t\tTCFILTER\t1", "END_TC_ITEM\t\t\tENDTCITM\t" + n});
  }
  l.push_back("END_TC_LIST\t\t\tENDCTLST\tEND TC LIST");
  append(l, kZephranOff);
  l.push_back("MODEL_LIST\t\t\tMODELLST\tBEGIN_MODEL_LIST");
  append(l, model_head("\t\t\t\t\t\t  BEGIN_MODEL", "STOCK", "Vise Stock", "ALL_VISIBLE", "6"));
  append(l, {"\t\t\t\t\t  BEGIN_STL_FILE (/parts/bracket_stk.stl)",
             "\t\t\t\t\t\t  NORMALS    = OUTWARD", "\t\t\t\t\t\t      UNITS     = INCH",
             "\t\t\t\t\t\t      VISIBLE_FLAG   = TRUE", "\t\t\t\t\t\t      COLOR_INDEX    = 0",
             "\t\t\t\t\t\t      COLLISION      = YES", "\t\t\t\t\t\t      POSITION  = 0 0 0",
             "\t\t\t\t\t\t      ROTATION  = 0 0 0", "\t\t\t\t\t\tEND_STL_FILE",
             "\t\t\t\t\t\t  END_MODEL"});
  append(l, model_head("\t \t\t\t\t\t  BEGIN_MODEL", "FIXTURE", "Vise", "ALL_VISIBLE", "5"));
  append(l, {"\t\t\t\t\t\t\t\tBEGIN_STL_FILE (/parts/bracket (1)_fxt.stl)",
             "\t\t\t\t\t\t\t\t  NORMALS    = OUTWARD", "\t\t\t\t\t\t      UNITS     = INCH",
             "\t\t\t\t\t\t      VISIBLE_FLAG = TRUE", "\t\t\t\t\t\t      COLOR_INDEX  = 0",
             "\t\t\t\t\t\t      COLLISION    = YES", "\t\t\t\t\t\t      POSITION  = 0 0 0",
             "\t\t\t\t\t\t      ROTATION  = 0 0 0", "\t\t\t\t\t\t\t\tEND_STL_FILE",
             "\t\t\t\t\t\t  END_MODEL", "\t\t\t\t\t\tEND_MODEL_LIST"});
  append(l, view_one("Vise Stock", "0.000000 0.000000 0.000000"));
  append(l, {"\t\t\t\t\t\tEND_VIEW_DEFINITIONS", "PROCESS_TP_MATRIX \t\tTPMAT\t\tprocess",
             "END_USER_FILE"});

  const auto result = read_user_file(lines(l), "bracket.usr");
  EXPECT_READS_CLEAN(result);
  const UserFile& f = result.value;
  EXPECT_EQ(f.system_units->value, LengthUnits::kInch);
  EXPECT_FALSE(f.tool_library);
  ASSERT_EQ(f.toolpaths.size(), 1u);
  EXPECT_EQ(f.toolpaths[0].orient, "MCS_MILL");
  EXPECT_EQ(f.toolpath_source->value, ToolpathSource::kGcode);
  EXPECT_EQ(f.tool_change_by->value, "tool_num");
  ASSERT_TRUE(f.tool_changes);
  EXPECT_EQ(f.tool_changes->declared_count, 4);
  ASSERT_EQ(f.tool_changes->items.size(), items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    const hlm::readers::ToolChangeItem& item = f.tool_changes->items[i];
    SCOPED_TRACE(items[i].name);
    EXPECT_EQ(item.index, static_cast<int>(i + 1));
    EXPECT_EQ(item.cutter_description, items[i].number);
    EXPECT_EQ(item.tool_number, std::stod(items[i].number));
    EXPECT_EQ(item.cutter_id, items[i].name);
    EXPECT_EQ(item.holder_id, items[i].holder);
    EXPECT_EQ(item.tool_description, items[i].description);
    EXPECT_EQ(item.teeth, std::stoi(items[i].teeth));
  }
  ASSERT_EQ(f.models.size(), 2u);
  EXPECT_EQ(f.models[0].name, "Vise Stock");
  EXPECT_EQ(f.models[0].file->kind, ModelFileKind::kStl);
  EXPECT_EQ(f.models[0].file->normals, "OUTWARD");
  EXPECT_EQ(f.models[0].file->units, LengthUnits::kInch);
  // The path is everything between the first "(" and the last ")".
  EXPECT_EQ(f.models[1].file->path, "/parts/bracket (1)_fxt.stl");
  EXPECT_FALSE(f.coordinate_systems);
}

TEST(UserFileReader, GcodeInWorkCoordinatesWithTheTables) {
  Lines l = head_lines("millimeter", &kTls);
  l.push_back("TOOL_PATH_FILE_LIST\t\tTPFLLST\t\tBEGIN_TOOL_PATH_FILE_LIST ");
  append(l, toolpath_block("/nc/bracket_PROGRAM.ptp", "Current"));
  append(l, {"\t\t\t\t\t\tEND_TOOL_PATH_FILE_LIST", "TOOLPATH_SOURCE_TYPE\t\tTPSRCT\t\tGCODE_DATA",
             "TOOL_CHANGE_BY\t\t\tTOOLCHB\tlist", "TOOLCHANGE_LIST_TYPE\t\tTCLISTT\ttool_num",
             "BEGIN_TC_LIST\t\t\tBGNTCLST\t0", "END_TC_LIST\t\t\tENDCTLST\tEND TC LIST"});
  append(l, kZephranOff);
  l.push_back("MODEL_LIST\t\t\tMODELLST\tBEGIN_MODEL_LIST");
  append(l, model_head("\t\t\t\t\t\t  BEGIN_MODEL", "STOCK", "Stock", "ALL_VISIBLE", "6"));
  // The default stock box of a part without a stock model file.
  append(l, {"\t\t\t\t\t\t    BEGIN_BLOCK (120.000000 80.000000 30.500000)",
             "\t\t\t\t\t\t      VISIBLE_FLAG   = TRUE", "\t\t\t\t\t\t      COLOR_INDEX    = 0",
             "\t\t\t\t\t\t      COLLISION      = YES",
             "\t\t\t\t\t\t      POSITION  = -60.000000 -40.000000 0.000000",
             "\t\t\t\t\t\t      ROTATION  = 0.000000 0.000000 90.000000",
             "\t\t\t\t\t\t    END_BLOCK", "\t\t\t\t\t\t  END_MODEL", "\t\t\t\t\t\tEND_MODEL_LIST"});
  append(l, view_one("Stock", "0.000000 0.000000 90.000000"));
  append(l, kCombinedView);
  append(l, {"\t\t\t\t\t\tEND_VIEW_DEFINITIONS", "MS_TABLES \t\t\tMSTABLE\t\tBEGIN_MS_TABLE_LIST",
             "\t\t\t\t\t\t    BEGIN_MS_TABLE(Input Program Zero)",
             std::string(31, ' ') +
                 "\"1\" : 1 : AUTO: 0 : \"Tool\" 0, 0, 0 : 1 : \"MCS_MILL\" 0, 0, 0 : 0, 0, 0",
             "\t\t\t\t\t\t    END_MS_TABLE", "\t\t\t\t\t\tEND_MS_TABLE_LIST",
             "TOOLPATH_LIST\t\t\tTPLLST\t\tBEGIN_CSYS_LIST"});
  const std::string comp_stock = "\t\t\t\t\t\t    TYPE\t\t= COMP_CSYS(Stock)";
  append(l, csys_entry("MCS_MILL", "\t\t\t\t\t\t    TYPE\t= COMP_CSYS(Stock)", "-50 100 0",
                       "0 0 -90"));
  append(l, csys_entry("WCS_OLD", comp_stock, "90 50 0", "0 0 90"));
  append(l, csys_entry("WCS_PROGRAM", comp_stock, "0 0 0", "0 0 0"));
  append(l,
         {"\t\t\t\t\t\tEND_CSYS_LIST", "PROCESS_TP_MATRIX \t\tTPMAT\t\tignore", "END_USER_FILE"});

  const auto result = read_user_file(lines(l), "bracket.usr");
  EXPECT_READS_CLEAN(result);
  const UserFile& f = result.value;
  ASSERT_TRUE(f.tool_changes);
  EXPECT_TRUE(f.tool_changes->items.empty());
  ASSERT_EQ(f.models.size(), 1u);
  EXPECT_FALSE(f.models[0].file);
  ASSERT_TRUE(f.models[0].box);
  expect_vec(f.models[0].box->size, {120, 80, 30.5});
  expect_vec(f.models[0].box->position, {-60, -40, 0});
  expect_vec(f.models[0].box->rotation, {0, 0, 90});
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
  EXPECT_EQ(f.toolpath_matrix->value, "ignore");
}

}  // namespace
