// Lines the user file writer writes, as its tests expect them and as the
// user file reader's tests read them back: one copy, so that the two cannot
// drift. The paths of a file are parameters: the writer's tests write into a
// temporary folder, the reader's tests name paths of their own.
#pragma once

#include <string>
#include <vector>

namespace usr_golden {

using Lines = std::vector<std::string>;

inline void append(Lines& to, const Lines& more) { to.insert(to.end(), more.begin(), more.end()); }

// The head: units, the tool library (none when `tls` is null), toolpath units.
inline Lines head_lines(const std::string& units, const std::string* tls) {
  Lines lines = {"TORVANE-user", "Version-5.3", "SYSTEM_UNITS\t\t\tSYSUNITS\t" + units,
                 "STATUS_BOX_OP_FEEDRATE\t\tSBOPFEED\ton"};
  if (tls) lines.push_back("TOOL_LIBRARY_FILENAME\t\tTLIBFNAM\t" + *tls);
  lines.push_back("TOOL_PATH_UNITS\t\t\tTPUNITS\t\t" + units);
  return lines;
}

inline const std::string kToolpathListBegin =
    "TOOL_PATH_FILE_LIST\t\tTPFLLST\t\tBEGIN_TOOL_PATH_FILE_LIST ";
inline const std::string kToolpathListEnd = "\t\t\t\t\t\tEND_TOOL_PATH_FILE_LIST";

inline Lines toolpath_block(const std::string& file, const std::string& orient) {
  return {"\t\t\t\t\t\t  BEGIN_TOOL_PATH_FILE",    "\t\t\t\t\t\t    FILE\t\t= " + file,
          "\t\t\t\t\t\t    ORIENT\t\t= " + orient, "\t\t\t\t\t\t    TOOLID\t\t= none",
          "\t\t\t\t\t\t    TOOLFILTERFLAG\t= 0",   "\t\t\t\t\t\t    TOOLPATHUSEFLAG\t= 1",
          "\t\t\t\t\t\t  END_TOOL_PATH_FILE"};
}

// One entry of the tool-change list, as its lines give it.
struct ToolChange {
  std::string number, name, holder, description, teeth;
};

inline Lines tool_change_item(int index, const ToolChange& tool) {
  const std::string n = std::to_string(index);
  return {"BEGIN_TC_ITEM\t\t\tBGNTCITM\t" + n,
          "TC_CUTTER_DESCRIPTION\t\tTCCTDESC\t" + tool.number,
          "TC_CUTTER_ID\t\t\tTCCUTRID\t" + tool.name,
          "TC_HOLDER_ID\t\t\tTCHLDRID\t" + tool.holder,
          "TC_TOOL_DESCRIPTION\t\tTCTLDESC\t" + tool.description,
          "TC_TEETH\t\t\tTCTEETH\t\t" + tool.teeth,
          "TC_TOOL_USE\t\t\tTCTUSE\t\t1",
          "TC_FILTER_FLAG\t\t\tTCFILTER\t1",
          "END_TC_ITEM\t\t\tENDTCITM\t" + n};
}

// The Zephran lines with the feed-rate optimisation off.
inline const Lines kZephranOff = {
    "ZEPHRAN_FILENAME\t\tZEPHFNAME\t*.zeph", "ZEPHRAN_LIB_FILENAME\t\tZEPHLBNM\tnone",
    "ZEPHRAN_STOCK_MATERIAL\t\tZEPHSTKM\tDefault", "ZEPHRAN_MACHINE\t\tZEPHMACH\tDefault",
    "ZEPHRAN_OVERRIDE_FEEDRATE\tZEPHORFR\t100"};

// The begin lines of the three kinds differ in their indentation, as the
// writer has always written them.
inline const std::string kStockBegin = "\t\t\t\t\t\t  BEGIN_MODEL";
inline const std::string kFixtureBegin = "\t \t\t\t\t\t  BEGIN_MODEL";
inline const std::string kDesignBegin = "\t\t\t\t\t\t  BEGIN_MODEL";
inline const std::string kModelEnd = "\t\t\t\t\t\t  END_MODEL";

inline Lines model_head(const std::string& begin, const std::string& type, const std::string& name,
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

// The stock's head, as every run writes it.
inline Lines stock_head(const std::string& name = "Stock") {
  return model_head(kStockBegin, "STOCK", name, "ALL_VISIBLE", "6");
}

// The model file blocks of each kind, polygon ("POLY") or STL, without the
// model's END_MODEL.
inline Lines stock_file(const std::string& kind, const std::string& path,
                        const std::string& units) {
  Lines lines = {"\t\t\t\t\t\tBEGIN_" + kind + "_FILE (" + path + ")"};
  if (kind == "STL") lines.push_back("\t\t\t\t\t\t  NORMALS    = OUTWARD");
  append(lines, {"\t\t\t\t\t\t      UNITS     = " + units,
                 "\t\t\t\t\t\t      VISIBLE_FLAG   = TRUE", "\t\t\t\t\t\t      COLOR_INDEX    = 0",
                 "\t\t\t\t\t\t      COLLISION      = YES", "\t\t\t\t\t\t      POSITION  = 0 0 0",
                 "\t\t\t\t\t\t      ROTATION  = 0 0 0", "\t\t\t\t\t\tEND_" + kind + "_FILE"});
  return lines;
}

inline Lines fixture_file(const std::string& kind, const std::string& path,
                          const std::string& units) {
  Lines lines = {"\t\t\t\t\t\t\t\tBEGIN_" + kind + "_FILE (" + path + ")"};
  if (kind == "STL") lines.push_back("\t\t\t\t\t\t\t\t  NORMALS    = OUTWARD");
  append(lines, {"\t\t\t\t\t\t      UNITS     = " + units, "\t\t\t\t\t\t      VISIBLE_FLAG = TRUE",
                 "\t\t\t\t\t\t      COLOR_INDEX  = 0", "\t\t\t\t\t\t      COLLISION    = YES",
                 "\t\t\t\t\t\t      POSITION  = 0 0 0", "\t\t\t\t\t\t      ROTATION  = 0 0 0",
                 "\t\t\t\t\t\t\t\tEND_" + kind + "_FILE"});
  return lines;
}

inline Lines design_file(const std::string& kind, const std::string& path,
                         const std::string& units) {
  Lines lines = {"\t\t\t\t\t\t    BEGIN_" + kind + "_FILE (" + path + ")"};
  if (kind == "STL") lines.push_back("\t\t\t\t\t        NORMALS    = OUTWARD");
  append(lines, {"\t\t\t\t\t\t      UNITS     = " + units, "\t\t\t\t\t\t    VISIBLE_FLAG = TRUE",
                 "\t\t\t\t  \t\t    COLOR_INDEX  = 0", "\t\t\t\t  \t\t    COLLISION    = YES",
                 "\t\t\t\t\t\t    POSITION  = 0 0 0", "\t\t\t\t\t\t    ROTATION  = 0 0 0",
                 "\t\t\t\t\t\tEND_" + kind + "_FILE"});
  return lines;
}

// The STL stock block's begin line is indented less than the others.
inline Lines stl_stock_file(const std::string& path, const std::string& units) {
  Lines lines = stock_file("STL", path, units);
  lines.front() = "\t\t\t\t\t  BEGIN_STL_FILE (" + path + ")";
  return lines;
}

// The default stock: a block of the part's size, placed in the frame the
// models are written in (numbers as the user file gives them).
inline Lines stock_block(const std::string& size, const std::string& position,
                         const std::string& rotation) {
  return {"\t\t\t\t\t\t    BEGIN_BLOCK (" + size + ")",
          "\t\t\t\t\t\t      VISIBLE_FLAG   = TRUE",
          "\t\t\t\t\t\t      COLOR_INDEX    = 0",
          "\t\t\t\t\t\t      COLLISION      = YES",
          "\t\t\t\t\t\t      POSITION  = " + position,
          "\t\t\t\t\t\t      ROTATION  = " + rotation,
          "\t\t\t\t\t\t    END_BLOCK"};
}

inline const std::string kModelListBegin = "MODEL_LIST\t\t\tMODELLST\tBEGIN_MODEL_LIST";
inline const std::string kModelListEnd = "\t\t\t\t\t\tEND_MODEL_LIST";

inline const std::string kViewsBegin = "VIEW_DEFINITIONS\t\tVIEWDEFS\tBEGIN_VIEW_DEFINITIONS";
inline const std::string kViewsEnd = "\t\t\t\t\t\tEND_VIEW_DEFINITIONS";

// The layout and the workpiece view, attached to the stock.
inline Lines view_one(const std::string& attach, const std::string& rotation) {
  return {"VIEW_LAYOUT_STYLE\t\tLYOSTYLE\ttile vertically",
          kViewsBegin,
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

// The combined view of G-code runs in work coordinates.
inline const Lines kCombinedView = {"\t\t\t\t\t\tBEGIN_VIEW",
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

inline const std::string kCsysListBegin = "TOOLPATH_LIST\t\t\tTPLLST\t\tBEGIN_CSYS_LIST";
inline const std::string kCsysListEnd = "\t\t\t\t\t\tEND_CSYS_LIST";

// The TYPE lines of the coordinate-system list: the machine's base in APT
// runs; the stock in work coordinates, where the first entry, the current
// MCS, has one tab fewer.
inline const std::string kBaseType = "\t\t\t\t\t\t    TYPE\t= COMP_CSYS(BASE)";
inline const std::string kMcsStockType = "\t\t\t\t\t\t    TYPE\t= COMP_CSYS(Stock)";
inline const std::string kStockType = "\t\t\t\t\t\t    TYPE\t\t= COMP_CSYS(Stock)";

inline Lines csys_entry(const std::string& name, const std::string& type_line,
                        const std::string& position, const std::string& rotation) {
  return {"\t\t\t\t\t\t  BEGIN_CSYS",
          "\t\t\t\t\t\t    NAME\t\t= " + name,
          type_line,
          "\t\t\t\t\t\t    VISIBLE\t\t= ALL_VISIBLE",
          "\t\t\t\t\t\t    POSITION\t= " + position,
          "\t\t\t\t\t\t    ROTATION\t= " + rotation,
          "\t\t\t\t\t\t  END_CSYS"};
}

inline const std::string kProcessMatrix = "PROCESS_TP_MATRIX \t\tTPMAT\t\tprocess";
inline const std::string kIgnoreMatrix = "PROCESS_TP_MATRIX \t\tTPMAT\t\tignore";
inline const std::string kEnd = "END_USER_FILE";

// --- whole files ------------------------------------------------------------

// An APT run in millimetres: two toolpath files, polygon models of all three
// kinds, a work view turned by -90 degrees about Z and three MCS, MCS_SIDE at
// (10, -20.5, 30.25) turned about Z and MCS_TILT at (0, 1.000001, -3) tilted
// about X.
inline Lines apt_metric_file(const std::string& tls, const std::string& first_toolpath,
                             const std::string& stock, const std::string& fixture,
                             const std::string& design) {
  Lines l = head_lines("millimeter", &tls);
  l.push_back(kToolpathListBegin);
  append(l, toolpath_block(first_toolpath, "Current"));
  append(l, toolpath_block("/nc/by hand.cls", "Current"));
  append(l, {kToolpathListEnd, "TOOLPATH_SOURCE_TYPE\t\tTPSRCT\t\tUNIGRAPHICS_APT",
             "TOOL_CHANGE_BY\t\t\tTOOLCHB\t\ttool_name",
             "TOOLCHANGE_LIST_TYPE\t\tTCLISTT\t\tcutter_desc"});
  append(l, kZephranOff);
  l.push_back(kModelListBegin);
  append(l, stock_head());
  append(l, stock_file("POLY", stock, "MILLIMETER"));
  l.push_back(kModelEnd);
  append(l, model_head(kFixtureBegin, "FIXTURE", "Fixture", "ALL_VISIBLE", "5"));
  append(l, fixture_file("POLY", fixture, "MILLIMETER"));
  l.push_back(kModelEnd);
  append(l, model_head(kDesignBegin, "DESIGN", "Design", "TV_VISIBLE", "4"));
  append(l, design_file("POLY", design, "MILLIMETER"));
  append(l, {kModelEnd, kModelListEnd});
  append(l, view_one("Stock", "0.000000 0.000000 -90.000000"));
  append(l, {kViewsEnd, kCsysListBegin});
  append(l, csys_entry("MCS_MILL", kBaseType, "0 0 0", "0 0 0"));
  append(l, csys_entry("MCS_SIDE", kBaseType, "10 -20.5 30.25", "0 0 90"));
  append(l, csys_entry("MCS_TILT", kBaseType, "0 1.000001 -3", "90 0 0"));
  append(l, {kCsysListEnd, kProcessMatrix, kEnd});
  return l;
}

// The tool-change list of the G-code run in inch: teeth without holder,
// holder without teeth, neither, both.
inline const std::vector<ToolChange> kInchToolChanges = {
    {"7", "END_MILL_10", "none", "END_MILL_10", "4"},
    {"2.5", "OD_TURN", "OD_TURN", "none", "0"},
    {"0", "PROBE", "none", "none", "0"},
    {"12", "GROOVE_3", "GROOVE_3", "GROOVE_3", "2"}};

// A G-code run in inch with STL models named by the machine file (stock
// "Vise Stock", fixture "Vise", design "Table"), the tool-change list of
// kInchToolChanges and one MCS, which names the toolpath's orientation.
inline Lines gcode_inch_file(const std::string& ptp, const std::string& stock,
                             const std::string& fixture, const std::string& design) {
  Lines l = head_lines("inch", nullptr);
  l.push_back(kToolpathListBegin);
  append(l, toolpath_block(ptp, "MCS_MILL"));
  append(l,
         {kToolpathListEnd, "TOOLPATH_SOURCE_TYPE\t\tTPSRCT\t\tGCODE_DATA",
          "TOOL_CHANGE_BY\t\t\tTOOLCHB\t\ttool_num", "TOOLCHANGE_LIST_TYPE\t\tTCLISTT\t\ttool_num",
          "BEGIN_TC_LIST\t\t\tBGNTCLST\t" + std::to_string(kInchToolChanges.size())});
  for (std::size_t i = 0; i < kInchToolChanges.size(); ++i)
    append(l, tool_change_item(static_cast<int>(i + 1), kInchToolChanges[i]));
  l.push_back("END_TC_LIST\t\t\tENDCTLST\tEND TC LIST");
  append(l, kZephranOff);
  l.push_back(kModelListBegin);
  append(l, stock_head("Vise Stock"));
  append(l, stl_stock_file(stock, "INCH"));
  l.push_back(kModelEnd);
  append(l, model_head(kFixtureBegin, "FIXTURE", "Vise", "ALL_VISIBLE", "5"));
  append(l, fixture_file("STL", fixture, "INCH"));
  l.push_back(kModelEnd);
  append(l, model_head(kDesignBegin, "DESIGN", "Table", "TV_VISIBLE", "4"));
  append(l, design_file("STL", design, "INCH"));
  append(l, {kModelEnd, kModelListEnd});
  append(l, view_one("Vise Stock", "0.000000 0.000000 0.000000"));
  append(l, {kViewsEnd, kProcessMatrix, kEnd});
  return l;
}

// The default stock of the work-coordinates run: the 40 x 20 x 10 part at
// the origin seen from the WCS at (100, 50, 0) turned by +90 degrees about Z.
inline Lines wcs_turned_stock_block() {
  return stock_block("40.000000 20.000000 10.000000", "-50.000000 100.000000 0.000000",
                     "0.000000 0.000000 -90.000000");
}

// A G-code run in work coordinates (the WCS at (100, 50, 0) turned by +90
// degrees about Z) with the stock only, given by `stock_geometry` (a model
// file block or the default stock's block), the combined view, the machine
// setup of the current MCS and the coordinate systems MCS_MILL, WCS_OLD (a
// system saved at (10, 0, 0)) and the program's WCS_PROGRAM.
inline Lines gcode_work_coordinates_file(const std::string& tls, const std::string& ptp,
                                         const Lines& stock_geometry) {
  Lines l = head_lines("millimeter", &tls);
  l.push_back(kToolpathListBegin);
  append(l, toolpath_block(ptp, "Current"));
  append(l, {kToolpathListEnd, "TOOLPATH_SOURCE_TYPE\t\tTPSRCT\t\tGCODE_DATA",
             "TOOL_CHANGE_BY\t\t\tTOOLCHB\tlist", "TOOLCHANGE_LIST_TYPE\t\tTCLISTT\ttool_num",
             "BEGIN_TC_LIST\t\t\tBGNTCLST\t0", "END_TC_LIST\t\t\tENDCTLST\tEND TC LIST"});
  append(l, kZephranOff);
  l.push_back(kModelListBegin);
  append(l, stock_head());
  append(l, stock_geometry);
  append(l, {kModelEnd, kModelListEnd});
  // The work view (the absolute axes) seen from the WCS: a turn of +90.
  append(l, view_one("Stock", "0.000000 0.000000 90.000000"));
  append(l, kCombinedView);
  append(l, {kViewsEnd, "MS_TABLES \t\t\tMSTABLE\t\tBEGIN_MS_TABLE_LIST",
             "\t\t\t\t\t\t    BEGIN_MS_TABLE(Input Program Zero)",
             std::string(31, ' ') +
                 "\"1\" : 1 : AUTO: 0 : \"Tool\" 0, 0, 0 : 1 : \"MCS_MILL\" 0, 0, 0 : 0, 0, 0",
             "\t\t\t\t\t\t    END_MS_TABLE", "\t\t\t\t\t\tEND_MS_TABLE_LIST", kCsysListBegin});
  // MCS_MILL (absolute axes at 0) in the WCS: origin d = (-100, -50, 0) gives
  // (d.X, d.Y) = (-50, 100); its X axis reads (0, -1, 0): a turn of -90.
  append(l, csys_entry("MCS_MILL", kMcsStockType, "-50 100 0", "0 0 -90"));
  // WCS_OLD in the WCS is at (-50, 90, 0) turned by -90; its inverse places
  // the WCS in WCS_OLD: at (90, 50, 0), turned by +90.
  append(l, csys_entry("WCS_OLD", kStockType, "90 50 0", "0 0 90"));
  append(l, csys_entry("WCS_PROGRAM", kStockType, "0 0 0", "0 0 0"));
  append(l, {kCsysListEnd, kIgnoreMatrix, kEnd});
  return l;
}

}  // namespace usr_golden
