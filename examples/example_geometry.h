// The example parts' geometry, in millimetres and absolute coordinates: one
// description that both the solids and the toolpaths are made from.
#pragma once

#include <array>

namespace example {

// A 120 x 80 x 35 mm block cut from a 120 x 80 x 40 mm stock: a pocket in
// the top, four bores through, and its +X end sloped down; held in a vise on
// two parallels.
namespace milling {

inline constexpr double kLength = 120;  // along X
inline constexpr double kWidth = 80;    // along Y
inline constexpr double kStockTop = 40;
inline constexpr double kTop = 35;

inline constexpr double kPocketX0 = 30, kPocketX1 = 90;
inline constexpr double kPocketY0 = 20, kPocketY1 = 60;
inline constexpr double kPocketFloor = 25;

inline constexpr double kBoreRadius = 4;
inline constexpr std::array<std::array<double, 2>, 4> kBores = {
    {{12, 12}, {108, 12}, {12, 68}, {108, 68}}};

// The slope runs from the top at x = kSlopeX0 down to kSlopeLow at the end.
inline constexpr double kSlopeX0 = 100;
inline constexpr double kSlopeLow = 25;

// The vise: its base below the parallels, its jaws along both Y faces.
inline constexpr double kBaseTop = -5;
inline constexpr double kParallelWidth = 6;
inline constexpr double kJawTop = 25;
inline constexpr double kJawThickness = 15;

}  // namespace milling

// A shaft of three diameters with a groove, turned from a 60 mm bar held in a
// three-jaw chuck; the bar's end is at z = kStockEnd, the part's at kEnd.
namespace turning {

inline constexpr double kStockRadius = 30;
inline constexpr double kStockEnd = 120;
inline constexpr double kEnd = 115;

// The steps, from the chuck out: radius up to its end along Z.
struct Step {
  double radius;
  double to_z;
};
inline constexpr std::array<Step, 3> kSteps = {{{25, 40}, {20, 90}, {15, kEnd}}};

inline constexpr double kGrooveZ0 = 60, kGrooveZ1 = 64, kGrooveRadius = 17;

// The chuck's jaws hold the bar up to this height, from this radius out.
inline constexpr double kJawTop = 15;
inline constexpr double kJawInner = 31;

}  // namespace turning

}  // namespace example
