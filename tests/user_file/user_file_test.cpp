// Whole user files, byte for byte, for the main kinds of run; the failure
// paths of writing it.
#include "user_file/user_file.h"

#include <cerrno>

#include "user_file/user_file_test_util.h"

using namespace hlm;

namespace usr_test {
namespace {

const std::string kMcsMillLine = "\t\t\t\t\t\t    NAME\t\t= MCS_MILL";

std::vector<std::string> head_lines(const std::string& units, const std::string* tls) {
  std::vector<std::string> lines = {"TORVANE-user", "Version-5.3",
                                    "SYSTEM_UNITS\t\t\tSYSUNITS\t" + units,
                                    "STATUS_BOX_OP_FEEDRATE\t\tSBOPFEED\ton"};
  if (tls) lines.push_back("TOOL_LIBRARY_FILENAME\t\tTLIBFNAM\t" + *tls);
  lines.push_back("TOOL_PATH_UNITS\t\t\tTPUNITS\t\t" + units);
  return lines;
}

std::vector<std::string> toolpath_block(const std::string& file, const std::string& orient) {
  return {"\t\t\t\t\t\t  BEGIN_TOOL_PATH_FILE",    "\t\t\t\t\t\t    FILE\t\t= " + file,
          "\t\t\t\t\t\t    ORIENT\t\t= " + orient, "\t\t\t\t\t\t    TOOLID\t\t= none",
          "\t\t\t\t\t\t    TOOLFILTERFLAG\t= 0",   "\t\t\t\t\t\t    TOOLPATHUSEFLAG\t= 1",
          "\t\t\t\t\t\t  END_TOOL_PATH_FILE"};
}

const std::vector<std::string> kZephranOff = {
    "ZEPHRAN_FILENAME\t\tZEPHFNAME\t*.zeph", "ZEPHRAN_LIB_FILENAME\t\tZEPHLBNM\tnone",
    "ZEPHRAN_STOCK_MATERIAL\t\tZEPHSTKM\tDefault", "ZEPHRAN_MACHINE\t\tZEPHMACH\tDefault",
    "ZEPHRAN_OVERRIDE_FEEDRATE\tZEPHORFR\t100"};

std::vector<std::string> model_head(const std::string& begin, const std::string& type,
                                    const std::string& name, const std::string& visible,
                                    const std::string& colour) {
  return {begin,
          "\t\t\t\t\t\t    TYPE      = " + type,
          "\t\t\t\t\t\t    NAME      = " + name,
          "\t\t\t\t\t\t    VISIBLE   = " + visible,
          "\t\t\t\t\t\t    COLOR_INDEX = " + colour,
          "\t\t\t\t\t\t    DRAW_MODE = SHADED",
          "\t\t\t\t\t\t    POSITION  = 0 0 0",
          "\t\t\t\t\t\t    ROTATION  = 0 0 0"};
}

std::vector<std::string> view_one(const std::string& attach, const std::string& rotation) {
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

const std::vector<std::string> kCombinedView = {"\t\t\t\t\t\tBEGIN_VIEW",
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

std::vector<std::string> csys_entry(const std::string& name, const std::string& type_line,
                                    const std::string& position, const std::string& rotation) {
  return {"\t\t\t\t\t\t  BEGIN_CSYS",
          "\t\t\t\t\t\t    NAME\t\t= " + name,
          type_line,
          "\t\t\t\t\t\t    VISIBLE\t\t= ALL_VISIBLE",
          "\t\t\t\t\t\t    POSITION\t= " + position,
          "\t\t\t\t\t\t    ROTATION\t= " + rotation,
          "\t\t\t\t\t\t  END_CSYS"};
}

// --- APT, metric, polygon models, several MCS --------------------------------

TEST_F(UsrFileTest, AptMetricWithPolygonModelsAndSeveralMcs) {
  add_mcs("MCS_SIDE", kTurnedZ90, {10, -20.5, 30.25});
  add_mcs("MCS_TILT", {1, 0, 0, 0, 0, 1, 0, -1, 0}, {0.0000004, 1.0000006, -3});
  build_mcs_list();
  const std::string stock = add_model_file(ModelKind::kStock, "bracket_stk.dsn");
  const std::string fixture = add_model_file(ModelKind::kFixture, "bracket_fxt.dsn");
  const std::string design = add_model_file(ModelKind::kDesign, "bracket_dsn.dsn");
  const std::string cls1 = dir_ / "bracket_PROGRAM.cls";
  set_toolpaths({cls1, "/nc/by hand.cls"});
  // A work view turned about Z: read by columns, its X axis is (0, -1, 0).
  sim::session().part->work_view = {0, 1, 0, -1, 0, 0, 0, 0, 1};
  tools_[0] = {"T1_MILL", 7.0, {}, 0, 4};

  const std::string text = run(1, 1);

  std::vector<std::string> expected = head_lines("millimeter", &tls_path_);
  expected.push_back("TOOL_PATH_FILE_LIST\t\tTPFLLST\t\tBEGIN_TOOL_PATH_FILE_LIST ");
  append(expected, toolpath_block(cls1, "Current"));
  append(expected, toolpath_block("/nc/by hand.cls", "Current"));
  append(expected, {"\t\t\t\t\t\tEND_TOOL_PATH_FILE_LIST",
                    "TOOLPATH_SOURCE_TYPE\t\tTPSRCT\t\tUNIGRAPHICS_APT",
                    "TOOL_CHANGE_BY\t\t\tTOOLCHB\t\ttool_name",
                    "TOOLCHANGE_LIST_TYPE\t\tTCLISTT\t\tcutter_desc"});
  append(expected, kZephranOff);
  expected.push_back("MODEL_LIST\t\t\tMODELLST\tBEGIN_MODEL_LIST");
  append(expected, model_head("\t\t\t\t\t\t  BEGIN_MODEL", "STOCK", "Stock", "ALL_VISIBLE", "6"));
  append(expected,
         {"\t\t\t\t\t\tBEGIN_POLY_FILE (" + stock + ")", "\t\t\t\t\t\t      UNITS     = MILLIMETER",
          "\t\t\t\t\t\t      VISIBLE_FLAG   = TRUE", "\t\t\t\t\t\t      COLOR_INDEX    = 0",
          "\t\t\t\t\t\t      COLLISION      = YES", "\t\t\t\t\t\t      POSITION  = 0 0 0",
          "\t\t\t\t\t\t      ROTATION  = 0 0 0", "\t\t\t\t\t\tEND_POLY_FILE",
          "\t\t\t\t\t\t  END_MODEL"});
  append(expected,
         model_head("\t \t\t\t\t\t  BEGIN_MODEL", "FIXTURE", "Fixture", "ALL_VISIBLE", "5"));
  append(expected,
         {"\t\t\t\t\t\t\t\tBEGIN_POLY_FILE (" + fixture + ")",
          "\t\t\t\t\t\t      UNITS     = MILLIMETER", "\t\t\t\t\t\t      VISIBLE_FLAG = TRUE",
          "\t\t\t\t\t\t      COLOR_INDEX  = 0", "\t\t\t\t\t\t      COLLISION    = YES",
          "\t\t\t\t\t\t      POSITION  = 0 0 0", "\t\t\t\t\t\t      ROTATION  = 0 0 0",
          "\t\t\t\t\t\t\t\tEND_POLY_FILE", "\t\t\t\t\t\t  END_MODEL"});
  append(expected, model_head("\t\t\t\t\t\t  BEGIN_MODEL", "DESIGN", "Design", "TV_VISIBLE", "4"));
  append(expected,
         {"\t\t\t\t\t\t    BEGIN_POLY_FILE (" + design + ")",
          "\t\t\t\t\t\t      UNITS     = MILLIMETER", "\t\t\t\t\t\t    VISIBLE_FLAG = TRUE",
          "\t\t\t\t  \t\t    COLOR_INDEX  = 0", "\t\t\t\t  \t\t    COLLISION    = YES",
          "\t\t\t\t\t\t    POSITION  = 0 0 0", "\t\t\t\t\t\t    ROTATION  = 0 0 0",
          "\t\t\t\t\t\tEND_POLY_FILE", "\t\t\t\t\t\t  END_MODEL", "\t\t\t\t\t\tEND_MODEL_LIST"});
  append(expected, view_one("Stock", "0.000000 0.000000 -90.000000"));
  expected.push_back("\t\t\t\t\t\tEND_VIEW_DEFINITIONS");
  expected.push_back("TOOLPATH_LIST\t\t\tTPLLST\t\tBEGIN_CSYS_LIST");
  const std::string base = "\t\t\t\t\t\t    TYPE\t= COMP_CSYS(BASE)";
  append(expected, csys_entry("MCS_MILL", base, "0 0 0", "0 0 0"));
  append(expected, csys_entry("MCS_SIDE", base, "10 -20.5 30.25", "0 0 90"));
  append(expected, csys_entry("MCS_TILT", base, "0 1.000001 -3", "90 0 0"));
  append(expected,
         {"\t\t\t\t\t\tEND_CSYS_LIST", "PROCESS_TP_MATRIX \t\tTPMAT\t\tprocess", "END_USER_FILE"});
  expect_lines(text, expected);
  EXPECT_TRUE(shown().empty());
}

// --- G-code, inch, STL models, the template's tool library -------------------

TEST_F(UsrFileTest, GcodeInchWithStlModelsAndToolChangeList) {
  set_process_tp_type(1);
  set_output_file_type(1);
  set_toggle_tls(1);
  const std::string machine = dir_ / "mill.mch";
  write_file(
      machine,
      "Halmor Machine\nCOMPONENT \"Vise Stock\"\nCOMPTYPE \"STOCK\"\n"
      "COMPONENT \"Vise\"\nCOMPTYPE \"FIXTURE\"\nCOMPONENT \"Table\"\nCOMPTYPE \"DESIGN\"\n");
  get_machine_component_names(machine);
  const std::string stock = add_model_file(ModelKind::kStock, "bracket_stk.stl");
  const std::string fixture = add_model_file(ModelKind::kFixture, "bracket_fxt.stl");
  const std::string design = add_model_file(ModelKind::kDesign, "bracket_dsn.stl");
  build_mcs_list();  // one MCS: named in the toolpath list, no table
  const std::string ptp = dir_ / "bracket_PROGRAM.ptp";
  set_toolpaths({ptp});
  tools_[0] = {"END_MILL_10", 7.0, {}, 0, 4};   // teeth, no holder
  tools_[1] = {"OD_TURN", 2.5, {}, 1, 0};       // holder, no teeth
  tools_[2] = {"PROBE", 0.0, {}, 0, 0};         // neither
  tools_[3] = {"GROOVE_3", 12.0, {}, 1, 2};     // both
  tools_[4] = {"NOT_COUNTED", 99.0, {}, 1, 1};  // beyond the count

  const std::string text = run(2, 4);

  std::vector<std::string> expected = head_lines("inch", nullptr);
  expected.push_back("TOOL_PATH_FILE_LIST\t\tTPFLLST\t\tBEGIN_TOOL_PATH_FILE_LIST ");
  append(expected, toolpath_block(ptp, "MCS_MILL"));
  append(expected,
         {"\t\t\t\t\t\tEND_TOOL_PATH_FILE_LIST", "TOOLPATH_SOURCE_TYPE\t\tTPSRCT\t\tGCODE_DATA",
          "TOOL_CHANGE_BY\t\t\tTOOLCHB\t\ttool_num", "TOOLCHANGE_LIST_TYPE\t\tTCLISTT\t\ttool_num",
          "BEGIN_TC_LIST\t\t\tBGNTCLST\t4"});
  struct Tool {
    std::string number, name, holder, description, teeth;
  };
  const std::vector<Tool> items = {{"7", "END_MILL_10", "none", "END_MILL_10", "4"},
                                   {"2.5", "OD_TURN", "OD_TURN", "none", "0"},
                                   {"0", "PROBE", "none", "none", "0"},
                                   {"12", "GROOVE_3", "GROOVE_3", "GROOVE_3", "2"}};
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    append(expected, {"BEGIN_TC_ITEM\t\t\tBGNTCITM\t" + n,
                      "TC_CUTTER_DESCRIPTION\t\tTCCTDESC\t" + items[i].number,
                      "TC_CUTTER_ID\t\t\tTCCUTRID\t" + items[i].name,
                      "TC_HOLDER_ID\t\t\tTCHLDRID\t" + items[i].holder,
                      "TC_TOOL_DESCRIPTION\t\tTCTLDESC\t" + items[i].description,
                      "TC_TEETH\t\t\tTCTEETH\t\t" + items[i].teeth, "TC_TOOL_USE\t\t\tTCTUSE\t\t1",
                      "TC_FILTER_FLAG\t\t\tTCFILTER\t1", "END_TC_ITEM\t\t\tENDTCITM\t" + n});
  }
  expected.push_back("END_TC_LIST\t\t\tENDCTLST\tEND TC LIST");
  append(expected, kZephranOff);
  expected.push_back("MODEL_LIST\t\t\tMODELLST\tBEGIN_MODEL_LIST");
  append(expected,
         model_head("\t\t\t\t\t\t  BEGIN_MODEL", "STOCK", "Vise Stock", "ALL_VISIBLE", "6"));
  append(expected,
         {"\t\t\t\t\t  BEGIN_STL_FILE (" + stock + ")", "\t\t\t\t\t\t  NORMALS    = OUTWARD",
          "\t\t\t\t\t\t      UNITS     = INCH", "\t\t\t\t\t\t      VISIBLE_FLAG   = TRUE",
          "\t\t\t\t\t\t      COLOR_INDEX    = 0", "\t\t\t\t\t\t      COLLISION      = YES",
          "\t\t\t\t\t\t      POSITION  = 0 0 0", "\t\t\t\t\t\t      ROTATION  = 0 0 0",
          "\t\t\t\t\t\tEND_STL_FILE", "\t\t\t\t\t\t  END_MODEL"});
  append(expected, model_head("\t \t\t\t\t\t  BEGIN_MODEL", "FIXTURE", "Vise", "ALL_VISIBLE", "5"));
  append(expected, {"\t\t\t\t\t\t\t\tBEGIN_STL_FILE (" + fixture + ")",
                    "\t\t\t\t\t\t\t\t  NORMALS    = OUTWARD", "\t\t\t\t\t\t      UNITS     = INCH",
                    "\t\t\t\t\t\t      VISIBLE_FLAG = TRUE", "\t\t\t\t\t\t      COLOR_INDEX  = 0",
                    "\t\t\t\t\t\t      COLLISION    = YES", "\t\t\t\t\t\t      POSITION  = 0 0 0",
                    "\t\t\t\t\t\t      ROTATION  = 0 0 0", "\t\t\t\t\t\t\t\tEND_STL_FILE",
                    "\t\t\t\t\t\t  END_MODEL"});
  append(expected, model_head("\t\t\t\t\t\t  BEGIN_MODEL", "DESIGN", "Table", "TV_VISIBLE", "4"));
  append(expected, {"\t\t\t\t\t\t    BEGIN_STL_FILE (" + design + ")",
                    "\t\t\t\t\t        NORMALS    = OUTWARD", "\t\t\t\t\t\t      UNITS     = INCH",
                    "\t\t\t\t\t\t    VISIBLE_FLAG = TRUE", "\t\t\t\t  \t\t    COLOR_INDEX  = 0",
                    "\t\t\t\t  \t\t    COLLISION    = YES", "\t\t\t\t\t\t    POSITION  = 0 0 0",
                    "\t\t\t\t\t\t    ROTATION  = 0 0 0", "\t\t\t\t\t\tEND_STL_FILE",
                    "\t\t\t\t\t\t  END_MODEL", "\t\t\t\t\t\tEND_MODEL_LIST"});
  append(expected, view_one("Vise Stock", "0.000000 0.000000 0.000000"));
  append(expected, {"\t\t\t\t\t\tEND_VIEW_DEFINITIONS", "PROCESS_TP_MATRIX \t\tTPMAT\t\tprocess",
                    "END_USER_FILE"});
  expect_lines(text, expected);
}

// --- G-code in work coordinates: the coordinate-system tables ---------------

class WcsTablesTest : public UsrFileTest {
 protected:
  void SetUp() override {
    UsrFileTest::SetUp();
    set_process_tp_type(1);
    set_output_file_coordinate(2);
    add_mcs("MCS_SIDE", kTurnedZ90, {10, 0, 0});
    build_mcs_list();
    set_wcs(kTurnedZ90, {100, 50, 0});
    set_current_program_attributes("PROGRAM", dialog_);
    add_model_file(ModelKind::kStock, "bracket_stk.dsn");
  }

  std::vector<std::string> saved_names() {
    std::vector<std::string> names;
    for (const WcsEntry& entry : get_wcs_list()) names.push_back(entry.name);
    return names;
  }

  // The lines after the views up to the toolpath matrix line.
  std::vector<std::string> tables(const std::string& text) {
    std::vector<std::string> out;
    bool in = false;
    for (const std::string& line : lines_of(text)) {
      if (line.starts_with("PROCESS_TP_MATRIX")) break;
      if (in) out.push_back(line);
      if (line == "\t\t\t\t\t\tEND_VIEW_DEFINITIONS") in = true;
    }
    return out;
  }

  const std::string comp_stock_ = "\t\t\t\t\t\t    TYPE\t\t= COMP_CSYS(Stock)";
};

TEST_F(WcsTablesTest, WholeFileNamesTheMachineSetupAndTheProgramWcs) {
  // An earlier run saved a system at (10, 0, 0) with the absolute axes.
  Frame old = kIdentityFrame;
  old[9] = 10;
  save_current_wcs("WCS_OLD", old);
  set_toolpaths({"/nc/bracket_PROGRAM.ptp"});

  const std::string text = run();

  std::vector<std::string> expected = head_lines("millimeter", &tls_path_);
  expected.push_back("TOOL_PATH_FILE_LIST\t\tTPFLLST\t\tBEGIN_TOOL_PATH_FILE_LIST ");
  append(expected, toolpath_block("/nc/bracket_PROGRAM.ptp", "Current"));
  append(expected,
         {"\t\t\t\t\t\tEND_TOOL_PATH_FILE_LIST", "TOOLPATH_SOURCE_TYPE\t\tTPSRCT\t\tGCODE_DATA",
          "TOOL_CHANGE_BY\t\t\tTOOLCHB\tlist", "TOOLCHANGE_LIST_TYPE\t\tTCLISTT\ttool_num",
          "BEGIN_TC_LIST\t\t\tBGNTCLST\t0", "END_TC_LIST\t\t\tENDCTLST\tEND TC LIST"});
  append(expected, kZephranOff);
  expected.push_back("MODEL_LIST\t\t\tMODELLST\tBEGIN_MODEL_LIST");
  append(expected, model_head("\t\t\t\t\t\t  BEGIN_MODEL", "STOCK", "Stock", "ALL_VISIBLE", "6"));
  append(expected,
         {"\t\t\t\t\t\tBEGIN_POLY_FILE (" + (dir_ / "bracket_stk.dsn") + ")",
          "\t\t\t\t\t\t      UNITS     = MILLIMETER", "\t\t\t\t\t\t      VISIBLE_FLAG   = TRUE",
          "\t\t\t\t\t\t      COLOR_INDEX    = 0", "\t\t\t\t\t\t      COLLISION      = YES",
          "\t\t\t\t\t\t      POSITION  = 0 0 0", "\t\t\t\t\t\t      ROTATION  = 0 0 0",
          "\t\t\t\t\t\tEND_POLY_FILE", "\t\t\t\t\t\t  END_MODEL", "\t\t\t\t\t\tEND_MODEL_LIST"});
  // The work view (the absolute axes) seen from the WCS, which is turned by
  // +90 degrees about Z: its columns give a turn of +90.
  append(expected, view_one("Stock", "0.000000 0.000000 90.000000"));
  append(expected, kCombinedView);
  append(expected,
         {"\t\t\t\t\t\tEND_VIEW_DEFINITIONS", "MS_TABLES \t\t\tMSTABLE\t\tBEGIN_MS_TABLE_LIST",
          "\t\t\t\t\t\t    BEGIN_MS_TABLE(Input Program Zero)",
          std::string(31, ' ') +
              "\"1\" : 1 : AUTO: 0 : \"Tool\" 0, 0, 0 : 1 : \"MCS_MILL\" 0, 0, 0 : 0, 0, 0",
          "\t\t\t\t\t\t    END_MS_TABLE", "\t\t\t\t\t\tEND_MS_TABLE_LIST",
          "TOOLPATH_LIST\t\t\tTPLLST\t\tBEGIN_CSYS_LIST"});
  // MCS_MILL (absolute axes at 0) in the WCS: origin d = (-100, -50, 0) gives
  // (d.X, d.Y) = (-50, 100); its X axis reads (0, -1, 0): a turn of -90.
  append(expected, csys_entry("MCS_MILL", "\t\t\t\t\t\t    TYPE\t= COMP_CSYS(Stock)", "-50 100 0",
                              "0 0 -90"));
  // WCS_OLD in the WCS is at (-50, 90, 0) turned by -90; its inverse places
  // the WCS in WCS_OLD: at (90, 50, 0), turned by +90.
  append(expected, csys_entry("WCS_OLD", comp_stock_, "90 50 0", "0 0 90"));
  append(expected, csys_entry("WCS_PROGRAM", comp_stock_, "0 0 0", "0 0 0"));
  append(expected,
         {"\t\t\t\t\t\tEND_CSYS_LIST", "PROCESS_TP_MATRIX \t\tTPMAT\t\tignore", "END_USER_FILE"});
  expect_lines(text, expected);
  EXPECT_EQ(saved_names(), (std::vector<std::string>{"WCS_OLD", "WCS_PROGRAM"}));
}

TEST_F(WcsTablesTest, ProgramWcsIsSavedOnceAndOnlyWhenItsMatrixIsNew) {
  const std::string first = run();
  ASSERT_EQ(saved_names(), (std::vector<std::string>{"WCS_PROGRAM"}));
  const auto program_entry = [] { return &get_wcs_list().front(); };
  const Frame saved_matrix = program_entry()->matrix;

  // Same WCS again: the saved entry is recognised by its matrix, written
  // once as the current WCS, and the list stays as it was.
  const std::string second = run();
  EXPECT_EQ(second, first);
  EXPECT_EQ(saved_names(), (std::vector<std::string>{"WCS_PROGRAM"}));

  // Another program on the same WCS: the matrix is held under WCS_PROGRAM
  // already, so WCS_ROUGH is written but not saved.
  set_current_program_attributes("ROUGH", dialog_);
  const std::string third = run();
  EXPECT_EQ(saved_names(), (std::vector<std::string>{"WCS_PROGRAM"}));
  std::vector<std::string> rough = csys_entry("WCS_ROUGH", comp_stock_, "0 0 0", "0 0 0");
  rough.push_back("\t\t\t\t\t\tEND_CSYS_LIST");
  const auto third_tables = tables(third);
  ASSERT_GE(third_tables.size(), rough.size());
  EXPECT_EQ(std::vector<std::string>(third_tables.end() - rough.size(), third_tables.end()), rough);
  EXPECT_EQ(third.find("= WCS_PROGRAM\n"), std::string::npos);

  // The program's WCS moved: the old entry of that name is not written and
  // takes the new matrix.
  set_current_program_attributes("PROGRAM", dialog_);
  set_wcs(sim::kIdentity9, {0, 0, 5});
  const std::string fourth = run();
  EXPECT_EQ(saved_names(), (std::vector<std::string>{"WCS_PROGRAM"}));
  EXPECT_NE(program_entry()->matrix, saved_matrix);
  Frame moved = kIdentityFrame;
  moved[11] = 5;
  EXPECT_EQ(program_entry()->matrix, moved);
  int program_entries = 0;
  for (const std::string& line : tables(fourth))
    program_entries += line == "\t\t\t\t\t\t    NAME\t\t= WCS_PROGRAM";
  EXPECT_EQ(program_entries, 1);
}

TEST_F(WcsTablesTest, WithoutProgramGroupNoTableIsWritten) {
  release_current_program_attributes();
  const std::string text = run();
  EXPECT_TRUE(tables(text).empty());
  EXPECT_EQ(shown(), (std::vector<Shown>{{"acknowledge", "", "No operation is selected."}}));
  EXPECT_TRUE(saved_names().empty());
  EXPECT_TRUE(text.ends_with("PROCESS_TP_MATRIX \t\tTPMAT\t\tignore\nEND_USER_FILE\n"));
}

TEST_F(WcsTablesTest, CurrentMcsWithoutNameHasNoMachineSetup) {
  // The selected operation's MCS is not one of the listed ones.
  const tag_t unlisted = sim::add_geometry_group(sim::session().cam.geometry_root, "MCS_LATE",
                                                 sim::add_csys("LATE", sim::kIdentity9, {7, 7, 7}));
  const tag_t op = sim::add_operation(program_, "FINISH", NULL_TAG, unlisted);
  sim::session().cam.navigator_selection = {op};
  const std::string text = run();
  const std::vector<std::string> got = tables(text);
  std::vector<std::string> expected = {"TOOLPATH_LIST\t\t\tTPLLST\t\tBEGIN_CSYS_LIST"};
  append(expected, csys_entry("WCS_PROGRAM", comp_stock_, "0 0 0", "0 0 0"));
  expected.push_back("\t\t\t\t\t\tEND_CSYS_LIST");
  EXPECT_EQ(got, expected);
}

// --- coordinate tables: how many MCS ------------------------------------------

TEST_F(UsrFileTest, OneMcsOrNoneWritesNoTable) {
  for (int groups : {0, 1}) {
    reset_coordinate_systems();
    if (groups == 1) build_mcs_list();
    const std::string text = run();
    EXPECT_EQ(text.find("TOOLPATH_LIST\t"), std::string::npos) << groups;
    EXPECT_EQ(text.find("MS_TABLES"), std::string::npos) << groups;
    EXPECT_TRUE(
        text.ends_with("\t\t\t\t\t\tEND_VIEW_DEFINITIONS\n"
                       "PROCESS_TP_MATRIX \t\tTPMAT\t\tprocess\nEND_USER_FILE\n"))
        << groups;
  }
}

// --- writing the file -------------------------------------------------------------

TEST_F(UsrFileTest, UnopenableFileShowsCantOpenWithTheCauseAndWritesNothing) {
  usr_path_ = dir_ / "missing/bracket.usr";
  EXPECT_EQ(run(), "");
  EXPECT_FALSE(fs::exists(usr_path_));
  EXPECT_EQ(shown(),
            (std::vector<Shown>{{"message", "Error!!!",
                                 "Can't open " + usr_path_ + ": No such file or directory"}}));
}

TEST_F(UsrFileTest, FailedWriteKeepsTheEarlierFile) {
  write_file(usr_path_, "earlier user file\n");
  simulate_full_disk_after(200, ENOSPC);
  run();
  simulate_full_disk_after(std::nullopt);
  EXPECT_EQ(read_file(usr_path_), "earlier user file\n");
  // A full disk is named as such, not as a file that could not be opened.
  EXPECT_EQ(shown(),
            (std::vector<Shown>{{"message", "Error!!!",
                                 "Can't write " + usr_path_ + ": No space left on device"}}));
  EXPECT_EQ(dir_.entries(), (std::vector<std::string>{"bracket.usr"}));

  // The next run replaces it whole.
  sim::session().ui.clear();
  const std::string text = run();
  EXPECT_TRUE(text.starts_with("TORVANE-user\nVersion-5.3\n"));
  EXPECT_TRUE(text.ends_with("END_USER_FILE\n"));
  EXPECT_TRUE(shown().empty());
}

TEST_F(UsrFileTest, CatalogueTextsNameTheFailure) {
  const std::string vendor = dir_ / "vendor";
  fs::create_directories(vendor + "/application");
  write_file(vendor + "/application/ugRes.local", "ErrorOpen:Cannot write\nerror:Trouble\n");
  {
    hlm_test::ScopedEnv vendor_dir("UGII_VENDOR_DIR", vendor);
    initLanguage();
  }
  usr_path_ = dir_ / "missing/bracket.usr";
  run();
  EXPECT_EQ(shown(),
            (std::vector<Shown>{{"message", "Trouble",
                                 "Cannot write " + usr_path_ + ": No such file or directory"}}));
}

TEST_F(UsrFileTest, UnreadableDialogValuesAreReportedAndTakenAsEmpty) {
  set_toolpaths({"/nc/a.cls"});
  set_toggle_tls(1);
  sim::fail_call("UF_STYLER_ask_value", 1005, 2);
  const std::string text = run();
  // No toolpath, and the generated tool library is named.
  EXPECT_NE(text.find("TOOL_LIBRARY_FILENAME\t\tTLIBFNAM\t" + tls_path_ + "\n"), std::string::npos);
  EXPECT_EQ(section(text, "TOOL_PATH_FILE_LIST\t\tTPFLLST\t\tBEGIN_TOOL_PATH_FILE_LIST ",
                    "\t\t\t\t\t\tEND_TOOL_PATH_FILE_LIST")
                .size(),
            2u);
  const auto messages = shown();
  ASSERT_EQ(messages.size(), 4u);
  EXPECT_TRUE(messages[0].text.starts_with("makeusrfile, line "));
  EXPECT_NE(messages[0].text.find(":  UF_STYLER_ask_value("), std::string::npos);
  EXPECT_TRUE(messages[1].text.starts_with("    returned error 1005:  "));
  EXPECT_EQ(messages[3].title, "Warning!");
}

TEST_F(UsrFileTest, UnitsOtherThanMetricAreInch) {
  struct Case {
    int units;
    std::string word;
  };
  for (const Case& c :
       std::vector<Case>{{1, "millimeter"}, {2, "inch"}, {0, "inch"}, {3, "inch"}}) {
    const std::string text = run(c.units);
    EXPECT_NE(text.find("SYSTEM_UNITS\t\t\tSYSUNITS\t" + c.word + "\n"), std::string::npos)
        << c.units;
    EXPECT_NE(text.find("TOOL_PATH_UNITS\t\t\tTPUNITS\t\t" + c.word + "\n"), std::string::npos)
        << c.units;
  }
}

TEST_F(UsrFileTest, ToolChangeListHoldsEveryToolGiven) {
  set_process_tp_type(1);
  for (auto& tool : tools_) tool = {"T", 1.0, {}, 0, 0};
  struct Case {
    std::size_t count;
    std::string listed;
    int items;
  };
  for (const Case& c : std::vector<Case>{{0, "0", 0}, {1, "1", 1}, {300, "300", 300}}) {
    const std::string text = run(1, c.count);
    EXPECT_NE(text.find("BEGIN_TC_LIST\t\t\tBGNTCLST\t" + c.listed + "\n"), std::string::npos)
        << c.count;
    std::size_t items = 0;
    for (const std::string& line : lines_of(text)) items += line.starts_with("BEGIN_TC_ITEM\t");
    EXPECT_EQ(items, static_cast<std::size_t>(c.items)) << c.count;
  }
}

}  // namespace
}  // namespace usr_test
