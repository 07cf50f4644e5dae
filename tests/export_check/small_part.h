// A small export written as the plug-in writes one: a user file, a tool
// library with a milling tool of each shape and a turning insert with its
// holder, one toolpath file (cutter-location source, or G-code with the
// tool-change list) and box models for stock, fixture and design. It checks
// clean; each test changes one thing to make one fault.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "test_util.h"

namespace check_test {

using Vec = std::array<double, 3>;

// A box from `low` to `high` as a polygon model (text records, one facet
// normal per triangle), its triangles turned to face outwards.
inline std::string box_model(Vec low, Vec high) {
  // The header lines come before the triangles; each triangle follows as one record.
  std::string text = "TORVANE-model\nVersion-3.0\n1\n1 1 1\n";
  const Vec centre{(low[0] + high[0]) / 2, (low[1] + high[1]) / 2, (low[2] + high[2]) / 2};
  // Bit 0 of i picks x, bit 1 y and bit 2 z from high or low; i = 5 (binary 101) gives (high x,
  // low y, high z).
  auto corner = [&](int i) -> Vec {
    return {i & 1 ? high[0] : low[0], i & 2 ? high[1] : low[1], i & 4 ? high[2] : low[2]};
  };
  // Each row goes round one face: {0, 1, 3, 2} are the four corners with bit 2 clear (the low-z
  // face), {4, 5, 7, 6} the high-z face, and the rest the four sides.
  const int faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                           {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
  // std::to_string prints six decimals, so 100 becomes "100.000000".
  auto number = [](double v) { return std::to_string(v); };  // "%f"
  for (const auto& f : faces) {
    // Each face is cut into two triangles sharing the diagonal from f[0] to f[2].
    for (const auto& tri :
         {std::array<int, 3>{f[0], f[1], f[2]}, std::array<int, 3>{f[0], f[2], f[3]}}) {
      std::array<Vec, 3> v{corner(tri[0]), corner(tri[1]), corner(tri[2])};
      const Vec a{v[1][0] - v[0][0], v[1][1] - v[0][1], v[1][2] - v[0][2]};
      const Vec b{v[2][0] - v[0][0], v[2][1] - v[0][1], v[2][2] - v[0][2]};
      // n is the cross product a × b, so it points along the side from which the vertex order runs
      // counter-clockwise.
      const Vec n{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
      const Vec out{v[0][0] - centre[0], v[0][1] - centre[1], v[0][2] - centre[2]};
      // Any point of a face minus the box centre leans outwards, so a negative dot product means
      // the normal points inwards; swapping two vertices reverses the order. Stock low face:
      // (0,0,0), (100,0,0), (100,50,0) gives n = (0,0,5000) while out = (-50,-25,-15), dot -75000,
      // so the triangle is flipped to face down.
      if (n[0] * out[0] + n[1] * out[1] + n[2] * out[2] < 0) std::swap(v[1], v[2]);
      text += "1\n";
      for (const Vec& p : v) text += number(p[0]) + " " + number(p[1]) + " " + number(p[2]) + "\n";
      // The normal record is the same (0, 0, 1) for every triangle; only the vertex order carries
      // the outward facing.
      text += "0.000000 0.000000 1.000000\n";
    }
  }
  return text;
}

// Builds one entry for the MODEL_LIST; the polygon file is named relative to the user file's
// folder, and user_file joins three of these.
inline std::string model_block(const std::string& type, const std::string& name,
                               const std::string& file) {
  return "\t\t\t\t\t\t  BEGIN_MODEL\n"
         "\t\t\t\t\t\t    TYPE      = " +
         type +
         "\n"
         "\t\t\t\t\t\t    NAME      = " +
         name +
         "\n"
         "\t\t\t\t\t\t    VISIBLE   = ALL_VISIBLE\n"
         "\t\t\t\t\t\t    COLOR_INDEX = 6\n"
         "\t\t\t\t\t\t    DRAW_MODE = SHADED\n"
         "\t\t\t\t\t\t    POSITION  = 0 0 0\n"
         "\t\t\t\t\t\t    ROTATION  = 0 0 0\n"
         "\t\t\t\t\t\tBEGIN_POLY_FILE (" +
         file +
         ")\n"
         "\t\t\t\t\t\t      UNITS     = MILLIMETER\n"
         "\t\t\t\t\t\t      VISIBLE_FLAG   = TRUE\n"
         "\t\t\t\t\t\t      COLOR_INDEX    = 0\n"
         "\t\t\t\t\t\t      COLLISION      = YES\n"
         "\t\t\t\t\t\t      POSITION  = 0 0 0\n"
         "\t\t\t\t\t\t      ROTATION  = 0 0 0\n"
         "\t\t\t\t\t\tEND_POLY_FILE\n"
         "\t\t\t\t\t\t  END_MODEL\n";
}

// Settings for a cutter-location toolpath, with tool changes matched by tool name, so no
// tool-change list is needed.
inline const std::string kApt =
    "TOOLPATH_SOURCE_TYPE\t\tTPSRCT\t\tUNIGRAPHICS_APT\n"
    "TOOL_CHANGE_BY\t\t\tTOOLCHB\t\ttool_name\n"
    "TOOLCHANGE_LIST_TYPE\t\tTCLISTT\t\tcutter_desc\n";

// index opens and closes the item, number fills the cutter description field, and name fills both
// the cutter ID and the tool description.
inline std::string tool_change_item(int index, const std::string& number, const std::string& name) {
  const std::string i = std::to_string(index);
  return "BEGIN_TC_ITEM\t\t\tBGNTCITM\t" + i +
         "\n"
         "TC_CUTTER_DESCRIPTION\t\tTCCTDESC\t" +
         number +
         "\n"
         "TC_CUTTER_ID\t\t\tTCCUTRID\t" +
         name +
         "\n"
         "TC_HOLDER_ID\t\t\tTCHLDRID\tnone\n"
         "TC_TOOL_DESCRIPTION\t\tTCTLDESC\t" +
         name +
         "\n"
         "TC_TEETH\t\t\tTCTEETH\t\t4\n"
         "TC_TOOL_USE\t\t\tTCTUSE\t\t1\n"
         "TC_FILTER_FLAG\t\t\tTCFILTER\t1\n"
         "END_TC_ITEM\t\t\tENDTCITM\t" +
         i + "\n";
}

// Tool changes here go through the list by tool number; its single item maps number 1 to EM_10,
// matching the T1 M6 in kNc.
inline const std::string kGcode =
    "TOOLPATH_SOURCE_TYPE\t\tTPSRCT\t\tGCODE_DATA\n"
    "TOOL_CHANGE_BY\t\t\tTOOLCHB\tlist\n"
    "TOOLCHANGE_LIST_TYPE\t\tTCLISTT\ttool_num\n"
    "BEGIN_TC_LIST\t\t\tBGNTCLST\t1\n" +
    tool_change_item(1, "1", "EM_10") + "END_TC_LIST\t\t\tENDCTLST\tEND TC LIST\n";

// source is placed after the toolpath file list and before the MODEL_LIST; the user file names the
// library part.tls and its three model files, all relative to its own folder.
inline std::string user_file(const std::string& toolpath, const std::string& source) {
  return "TORVANE-user\nVersion-5.3\n"
         "SYSTEM_UNITS\t\t\tSYSUNITS\tmillimeter\n"
         "STATUS_BOX_OP_FEEDRATE\t\tSBOPFEED\ton\n"
         "TOOL_LIBRARY_FILENAME\t\tTLIBFNAM\tpart.tls\n"
         "TOOL_PATH_UNITS\t\t\tTPUNITS\t\tmillimeter\n"
         "TOOL_PATH_FILE_LIST\t\tTPFLLST\t\tBEGIN_TOOL_PATH_FILE_LIST \n"
         "\t\t\t\t\t\t  BEGIN_TOOL_PATH_FILE\n"
         "\t\t\t\t\t\t    FILE\t\t= " +
         toolpath +
         "\n"
         "\t\t\t\t\t\t    ORIENT\t\t= Current\n"
         "\t\t\t\t\t\t    TOOLID\t\t= none\n"
         "\t\t\t\t\t\t    TOOLFILTERFLAG\t= 0\n"
         "\t\t\t\t\t\t    TOOLPATHUSEFLAG\t= 1\n"
         "\t\t\t\t\t\t  END_TOOL_PATH_FILE\n"
         "\t\t\t\t\t\tEND_TOOL_PATH_FILE_LIST\n" +
         source + "MODEL_LIST\t\t\tMODELLST\tBEGIN_MODEL_LIST\n" +
         model_block("STOCK", "Stock", "part.stk") + model_block("FIXTURE", "Fixture", "part.fxt") +
         model_block("DESIGN", "Design", "part.dsn") +
         "\t\t\t\t\t\tEND_MODEL_LIST\n"
         "TOOLPATH_LIST\t\t\tTPLLST\t\tBEGIN_CSYS_LIST\n"
         "\t\t\t\t\t\t  BEGIN_CSYS\n"
         "\t\t\t\t\t\t    NAME\t\t= MCS_MAIN\n"
         "\t\t\t\t\t\t    TYPE\t= COMP_CSYS(BASE)\n"
         "\t\t\t\t\t\t    VISIBLE\t\t= ALL_VISIBLE\n"
         "\t\t\t\t\t\t    POSITION\t= 0 0 0\n"
         "\t\t\t\t\t\t    ROTATION\t= 0 0 0\n"
         "\t\t\t\t\t\t  END_CSYS\n"
         "\t\t\t\t\t\tEND_CSYS_LIST\n"
         "PROCESS_TP_MATRIX \t\tTPMAT\t\tprocess\n"
         "END_USER_FILE\n";
}

// The tools stand in the order EM_10, DRILL_8, PROFILE_10, OD_55, and preview numbers tool
// pictures 1 to 4 in that order; EM_10's STANDARD list gives diameter 10, corner radius 1 and
// length 60.
inline const std::string kToolLibrary =
    "HALMOR Tool Library File\nVersion-5.2\n\n"
    "TOOLID \"EM_10\" {\n"
    "\tUNITS MILLIMETER\n"
    "\tZEPHRAN_DESCRIPTION EM_10\n"
    "\tZEPHRAN_TEETH 4\n"
    "\tTOOLTYPE MILLING\n"
    "\tSTACK YES\n"
    "\tGAGEPOINT_OFFSET (0, 0, 60.000000)\n"
    "\tCUTTER {\n"
    "\t\tFLUTE_LENGTH 25.000000\n"
    "\t\tASSEMBLY {\n"
    "\t\t\tCUTTER_TYPE \"10 PARAMETER\"\n"
    "\t\t\tSTANDARD (10.000000,1.000000,0.000000,0.000000,0.000000,0.000000,60.000000,0.000000,"
    "0.000000,0.000000)\n"
    "\t\t}\n"
    "\t}\n\n\n"
    "}\n"
    "TOOLID \"DRILL_8\" {\n"
    "\tUNITS MILLIMETER\n"
    "\tTOOLTYPE MILLING\n"
    "\tSTACK YES\n"
    "\tGAGEPOINT_OFFSET (0, 0, 50.000000)\n"
    "\tCUTTER {\n"
    "\t\tFLUTE_LENGTH 30.000000\n"
    "\t\tASSEMBLY {\n"
    "\t\t\tSTANDARD (8.000000,0.000000,0.0,4.000000,31.000000,0.0,50.000000)\n"
    "\t\t}\n"
    "\t}\n\n\n"
    "}\n"
    "TOOLID \"PROFILE_10\" {\n"
    "\tUNITS MILLIMETER\n"
    "\tTOOLTYPE MILLING\n"
    "\tSTACK YES\n"
    "\tGAGEPOINT_OFFSET (0, 0, 60.000000)\n"
    "\tCUTTER {\n"
    "\t\tFLUTE_LENGTH 25.000000\n"
    "\t\tASSEMBLY {\n"
    "\t\t\tSOR {\n"
    "\t\t\t\tPTS { (0,0) (4.000000,0) }\n"
    "\t\t\t\tARC (4.000000,1.000000,1.000000)\n"
    "\t\t\t\tPTS { (5.000000,1.000000) }\n"
    "\t\t\t\tPTS {(5.000000,24.500000) }\n"
    "\t\t\t\tPTS { (5.000000,25.000000) (5.000000,60.000000) (0,60.000000) }\n"
    "\t\t\t}\n"
    "\t\t}\n"
    "\t}\n\n\n"
    "}\n"
    "TOOLID \"OD_55\" {\n"
    "\tUNITS MILLIMETER\n"
    "\tTOOLTYPE TURNING\n"
    "\tSTACK NO\n"
    "\tGAGEPOINT_OFFSET (0.000000, 0, 0.000000)\n"
    "\tCUTTER {\n"
    "\t\tASSEMBLY {\n"
    "\t\t\tSTANDARD (0.800000,0,0,0,70.000000,15.000000,23.321242) THICKNESS (0.040000)\n"
    "\t\t}\n"
    "\t}\n\n"
    "\tHOLDER {\n"
    "\t\tASSEMBLY {\n"
    "\t\t\tBLOCK {\n"
    "\t\t\t\tLENGTHS (20.000000,24.641894,79.251029)\n"
    "\t\t\t\tORIGIN (2.207639,-20.000000,20.748971)\n"
    "\t\t\t}\n"
    "\t\t}\n"
    "\t}\n\n"
    "}\n";

// The TOOL PATH line must name a tool in the library; tests rewrite the exact texts "TOOL,EM_10"
// and the two GOTO lines, so changing them makes those replace calls fail.
inline const std::string kCls =
    "UNITS/MM\n"
    "TOOL PATH/ROUGH,TOOL,EM_10\n"
    "TLDATA/1,10.0000,1.0000,60.0000,0.0000,0.0000,25.0000,4.0000,-939.0000,-939.0000,-939.0000,"
    "-939.0000,1.0000,0.0000,0.0000,0.0000,0.0000,0.0000,-939.0000\n"
    "LOADTL/1\n"
    "MSYS/0.0000,0.0000,0.0000,1.0000000,0.0000000,0.0000000,0.0000000,1.0000000,0.0000000\n"
    "RAPID\n"
    "GOTO/10.0000,10.0000,35.0000\n"
    "FEDRAT/MMPM,500.0000\n"
    "GOTO/90.0000,10.0000,25.0000\n"
    "END-OF-PATH\n"
    "FINI\n";

// The same rapid to (10, 10, 35) and feed at 500 to (90, 10, 25) as kCls, in G-code with tool
// number 1.
inline const std::string kNc =
    "%\n(POST MILL_3_AXIS)\nG90 G21\n(OPERATION ROUGH)\nT1 M6\n"
    "G0 X10.0000 Y10.0000 Z35.0000\nG1 X90.0000 Y10.0000 Z25.0000 F500.0000\nM30\n%\n";

// The files of the part by name, written into a folder on demand.
class SmallPart {
 public:
  // A cutter-location part, or with `gcode` a G-code part.
  explicit SmallPart(bool gcode = false) {
    // With gcode the toolpath file is part.ptp with the list settings; otherwise it is part.cls
    // with the by-name settings.
    files_["part.usr"] = gcode ? user_file("part.ptp", kGcode) : user_file("part.cls", kApt);
    files_["part.tls"] = kToolLibrary;
    files_[gcode ? "part.ptp" : "part.cls"] = gcode ? kNc : kCls;
    // The stock spans 100 × 50 × 30 from the origin.
    files_["part.stk"] = box_model({0, 0, 0}, {100, 50, 30});
    // The fixture reaches 10 beyond the stock on each side and runs from z = -20 up to z = 0,
    // where the stock's bottom lies.
    files_["part.fxt"] = box_model({-10, -10, -20}, {110, 60, 0});
    // The design lies inside the stock: x 10 to 90, y 10 to 40, z 0 to 25.
    files_["part.dsn"] = box_model({10, 10, 0}, {90, 40, 25});
  }

  // Replaces the first `from` in the file; fails the test when it is absent.
  void replace(const std::string& file, const std::string& from, const std::string& to) {
    // at() throws std::out_of_range for a file the part does not hold, for example one that has
    // been removed.
    std::string& text = files_.at(file);
    const std::size_t at = text.find(from);
    // An ASSERT in this void helper only returns from replace, so the calling test goes on running
    // but is marked failed.
    ASSERT_NE(at, std::string::npos) << from << " not in " << file;
    // Only the first occurrence changes; later copies of the same text stay.
    text.replace(at, from.size(), to);
  }
  // A name not yet present gets an empty entry, which lets a test add a file or rewrite one
  // wholly.
  std::string& operator[](const std::string& file) { return files_[file]; }
  // A removed file is simply not written, so the export lacks it; for part.tls the reader reports
  // that no tool library could be read.
  void remove(const std::string& file) { files_.erase(file); }
  // A folder of that name is made where the file would be.
  void make_folder(const std::string& name) { folders_.push_back(name); }

  // Writes every file into `dir`; the user file's path.
  std::string write(const std::string& dir) const {
    // Files are written in name order, and all of them before any folder is made.
    for (const auto& [name, text] : files_) hlm_test::write_file(dir + "/" + name, text);
    for (const std::string& name : folders_) std::filesystem::create_directory(dir + "/" + name);
    // The returned path is built from dir, so it names part.usr even when that file has been
    // removed.
    return dir + "/part.usr";
  }

 private:
  // Keyed by file name relative to the output folder, so each name holds exactly one text.
  std::map<std::string, std::string> files_;
  // Folder names to create, kept in the order they were added.
  std::vector<std::string> folders_;
};

}  // namespace check_test
