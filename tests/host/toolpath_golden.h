// Toolpath files the stand-in host writes, as its toolpath output tests
// expect them and as the toolpath readers' tests read them back: one copy,
// so that the two cannot drift.
//
// PROGRAM_A holds OP_ROUGH (EM12: kind 1, number 7, in MCS_MILL at
// (100, 0, 50) turned by +90 degrees about Z), OP_DRILL (DR5: kind 2, no
// number, no geometry: absolute), OP_FINISH (EM12 again after DR5, no
// motion) and OP_SAME_TOOL (EM12 right after EM12). LONE holds OP_PROBE, an
// operation without a tool. The part is metric.
#pragma once

#include <string>
#include <vector>

namespace toolpath_golden {

using Lines = std::vector<std::string>;

inline const std::string kEm12Data =
    "TLDATA/1,12.0000,1.0000,60.0000,0.0000,0.0000,40.0000,4.0000,-939.0000,0.0000,0.0000,"
    "0.0000,7.0000,-939.0000,-939.0000,-939.0000,-939.0000,-939.0000,-939.0000";
inline const std::string kDr5Data =
    "TLDATA/2,5.0000,0.0000,40.0000,118.0000,20.0000,2.0000,-939.0000,-939.0000,-939.0000,"
    "-939.0000,-939.0000,-939.0000,-939.0000,-939.0000,-939.0000,-939.0000,-939.0000,-939.0000";
inline const std::string kMillMsys =
    "MSYS/100.0000,0.0000,50.0000,0.0000000,1.0000000,0.0000000,-1.0000000,0.0000000,0.0000000";
inline const std::string kMillMsysInch =
    "MSYS/3.9370,0.0000,1.9685,0.0000000,1.0000000,0.0000000,-1.0000000,0.0000000,0.0000000";
inline const std::string kAbsoluteMsys =
    "MSYS/0.0000,0.0000,0.0000,1.0000000,0.0000000,0.0000000,0.0000000,1.0000000,0.0000000";

// PROGRAM_A as a cutter-location source file, in millimetres.
inline const Lines kProgramACls = {
    "UNITS/MM",
    "TOOL PATH/OP_ROUGH,TOOL,EM12",
    kEm12Data,
    "LOADTL/7",
    kMillMsys,
    "GOTO/25.4000,0.0000,5.0000",
    "GOTO/50.8000,-12.7000,5.0000",
    "END-OF-PATH",
    "TOOL PATH/OP_DRILL,TOOL,DR5",
    kDr5Data,
    "LOADTL/0",
    kAbsoluteMsys,
    "GOTO/0.0000,0.0000,2.5400",
    "END-OF-PATH",
    "TOOL PATH/OP_FINISH,TOOL,EM12",
    kEm12Data,
    "LOADTL/7",
    kMillMsys,
    "END-OF-PATH",
    "TOOL PATH/OP_SAME_TOOL,TOOL,EM12",
    kEm12Data,
    "LOADTL/7",
    kMillMsys,
    "GOTO/1.0000,-2.0000,3.0000",
    "END-OF-PATH",
    "FINI",
};

// PROGRAM_A in inches: positions and origins converted, the tool data not.
inline const Lines kProgramAClsInch = {
    "UNITS/INCHES",
    "TOOL PATH/OP_ROUGH,TOOL,EM12",
    kEm12Data,
    "LOADTL/7",
    kMillMsysInch,
    "GOTO/1.0000,0.0000,0.1969",
    "GOTO/2.0000,-0.5000,0.1969",
    "END-OF-PATH",
    "TOOL PATH/OP_DRILL,TOOL,DR5",
    kDr5Data,
    "LOADTL/0",
    kAbsoluteMsys,
    "GOTO/0.0000,0.0000,0.1000",
    "END-OF-PATH",
    "TOOL PATH/OP_FINISH,TOOL,EM12",
    kEm12Data,
    "LOADTL/7",
    kMillMsysInch,
    "END-OF-PATH",
    "TOOL PATH/OP_SAME_TOOL,TOOL,EM12",
    kEm12Data,
    "LOADTL/7",
    kMillMsysInch,
    "GOTO/0.0394,-0.0787,0.1181",
    "END-OF-PATH",
    "FINI",
};

// LONE: an operation without a tool has no tool data.
inline const Lines kLoneCls = {
    "UNITS/MM",    "TOOL PATH/OP_PROBE,TOOL,NONE",
    kAbsoluteMsys, "GOTO/1.0000,2.0000,3.0000",
    "END-OF-PATH", "FINI",
};

// PROGRAM_A as the G-code program of the post MILL_3_AXIS: a tool change
// only where the tool number changes.
inline const Lines kProgramANc = {
    "%",
    "(POST MILL_3_AXIS)",
    "G90 G21",
    "(OPERATION OP_ROUGH)",
    "T7 M6",
    "G0 X25.4000 Y0.0000 Z5.0000",
    "G1 X50.8000 Y-12.7000 Z5.0000",
    "(OPERATION OP_DRILL)",
    "T0 M6",
    "G0 X0.0000 Y0.0000 Z2.5400",
    "(OPERATION OP_FINISH)",
    "T7 M6",
    "(OPERATION OP_SAME_TOOL)",
    "G0 X1.0000 Y-2.0000 Z3.0000",
    "M30",
    "%",
};

inline const Lines kProgramANcInch = {
    "%",
    "(POST MILL_3_AXIS)",
    "G90 G20",
    "(OPERATION OP_ROUGH)",
    "T7 M6",
    "G0 X1.0000 Y0.0000 Z0.1969",
    "G1 X2.0000 Y-0.5000 Z0.1969",
    "(OPERATION OP_DRILL)",
    "T0 M6",
    "G0 X0.0000 Y0.0000 Z0.1000",
    "(OPERATION OP_FINISH)",
    "T7 M6",
    "(OPERATION OP_SAME_TOOL)",
    "G0 X0.0394 Y-0.0787 Z0.1181",
    "M30",
    "%",
};

// MOTION holds OP, one operation of every motion record, without a tool or
// an MCS, from kMotionDocument's operation: spindle and coolant on, a rapid
// down to the start, a feed, a quarter arc and a helix turn about the origin
// at the same rate, a feed at a new rate, a rapid up, coolant off.
inline const std::string kMotionOperation = R"({"operation": "OP", "motion": [
    {"spindle": 1200}, {"coolant": "on"}, {"rapid": [10, 0, 5]},
    {"feed": [10, 0, 0], "rate": 100},
    {"arc": [0, 10, 0], "center": [0, 0, 0], "normal": [0, 0, 1], "clockwise": false},
    {"arc": [0, 10, -2], "center": [0, 0, 0], "normal": [0, 0, 1], "clockwise": false},
    {"feed": [0, 0, -2], "rate": 200}, {"rapid": [0, 0, 5]}, {"coolant": "off"}]})";

inline const Lines kMotionCls = {
    "UNITS/MM",
    "TOOL PATH/OP,TOOL,NONE",
    kAbsoluteMsys,
    "SPINDL/RPM,1200.0000,CLW",
    "COOLNT/ON",
    "RAPID",
    "GOTO/10.0000,0.0000,5.0000",
    "FEDRAT/MMPM,100.0000",
    "GOTO/10.0000,0.0000,0.0000",
    "CIRCLE/0.0000,0.0000,0.0000,0.0000000,0.0000000,1.0000000,10.0000",
    "GOTO/0.0000,10.0000,0.0000",
    "CIRCLE/0.0000,0.0000,0.0000,0.0000000,0.0000000,1.0000000,10.0000",
    "GOTO/0.0000,10.0000,-2.0000",
    "FEDRAT/MMPM,200.0000",
    "GOTO/0.0000,0.0000,-2.0000",
    "RAPID",
    "GOTO/0.0000,0.0000,5.0000",
    "COOLNT/OFF",
    "END-OF-PATH",
    "FINI",
};

inline const Lines kMotionNc = {
    "%",
    "(POST MILL_3_AXIS)",
    "G90 G21",
    "(OPERATION OP)",
    "S1200.0000 M3",
    "M8",
    "G0 X10.0000 Y0.0000 Z5.0000",
    "G1 X10.0000 Y0.0000 Z0.0000 F100.0000",
    "G17 G3 X0.0000 Y10.0000 Z0.0000 I-10.0000 J0.0000",
    "G17 G3 X0.0000 Y10.0000 Z-2.0000 I0.0000 J-10.0000",
    "G1 X0.0000 Y0.0000 Z-2.0000 F200.0000",
    "G0 X0.0000 Y0.0000 Z5.0000",
    "M9",
    "M30",
    "%",
};

}  // namespace toolpath_golden
