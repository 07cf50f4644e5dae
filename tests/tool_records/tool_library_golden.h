// Texts the tool library writer writes, as its tests expect them and as the
// readers' tests read them back: one copy, so that the two cannot drift.
#pragma once

#include <string>

#include "test_util.h"

namespace tools_golden {

// The whole file of the tool library writer's two-tool test: a kind-2 drill
// (p1 = 10, p3 = 50, p4 = 118, p5 = 30, p6 = 2 teeth) and a kind-301 button
// insert (p1 = 0.8, p2 = 1, p3 = 20, p4 = 25, p7 = 10, p8 = 20, p13 = 12).
inline const std::string kTwoToolFile = hlm_test::lines({
    "HALMOR Tool Library File",
    "Version-5.2",
    "",
    "TOOLID \"DRILL_10\" {",
    "\tUNITS MILLIMETER",
    "\tZEPHRAN_DESCRIPTION DRILL_10",
    "\tZEPHRAN_TEETH 2",
    "\tTOOLTYPE MILLING",
    "\tSTACK YES",
    "\tGAGEPOINT_OFFSET (0, 0, 50.000000)",
    "\tCUTTER {",
    "\t\tFLUTE_LENGTH 30.000000",
    "\t\tASSEMBLY {",
    "\t\t\tSTANDARD (10.000000,0.000000,0.0,5.000000,31.000000,0.0,50.000000)",
    "\t\t}",
    "\t}",
    "",
    "",
    "}",
    "TOOLID \"BTN\" {",
    "\tUNITS MILLIMETER",
    "\tTOOLTYPE TURNING",
    "\tSTACK NO",
    "\tGAGEPOINT_OFFSET (20.000000, 0, 10.000000)",
    "\tCUTTER {",
    "\t\tASSEMBLY {",
    "\t\t\tCUTTER_TYPE \"BUTTON INSERT\"",
    "\t\tSTANDARD (1.600000,0,0,0,0,-90,0) THICKNESS (0.080000)",
    "\t\t}",
    "\t}",
    "",
    "\tHOLDER {",
    "\t\tASSEMBLY {",
    "\t\t\tBLOCK {",
    "\t\t\t\tLENGTHS (25.000000,20.000000,12.000000)",
    "\t\t\t\tORIGIN (-0.800000,-12.000000,0)",
    "\t\t\t}",
    "\t\t}",
    "\t}",
    "",
    "}",
});

// The cutter record of an end mill with two corner radii (D 10, r1 1, r2 2,
// L 50, F 20, S 8, 4 teeth), with the profile lines' own spacing "PTS {("
// and "(x,z)}".
inline const std::string kBullCutter = hlm_test::lines({
    "TOOLID \"BULL\" {",
    "\tUNITS MILLIMETER",
    "\tZEPHRAN_DESCRIPTION BULL",
    "\tZEPHRAN_TEETH 4",
    "\tTOOLTYPE MILLING",
    "\tSTACK YES",
    "\tGAGEPOINT_OFFSET (0, 0, 50.000000)",
    "\tCUTTER {",
    "\t\tFLUTE_LENGTH 20.000000",
    "\t\tASSEMBLY {",
    "\t\t\tSOR {",
    "\t\t\t\tPTS { (0,0) (4.000000,0) }",
    "\t\t\t\tARC (4.000000,1.000000,1.000000)",
    "\t\t\t\tPTS { (5.000000,1.000000) }",
    "\t\t\t\tPTS {(5.000000,18.000000) }",
    "\t\t\t\tARC (3.000000,18.000000,2.000000)",
    "\t\t\t\tPTS { (3.000000,20.000000)}",
    "\t\t\t\tPTS { (4.000000,20.000000) (4.000000,50.000000) (0,50.000000) }",
    "\t\t\t}",
    "\t\t}",
    "\t}",
});

}  // namespace tools_golden
