// Writes the example parts' documents with toolpaths made from their
// geometry (example_geometry.h), as a CAM system would make them: rapids
// above the stock, feed rates, helical entry, arcs in the corners, a
// 3+2 finish in a second, turned machine coordinate system, and no move
// that touches the fixture or cuts the design below its allowance.
//
//   make_example_toolpaths milling FILE   (examples/milling/bracket.json)
//   make_example_toolpaths turning FILE   (examples/turning/shaft.json)
//
// The documents in examples/ are this program's output; a test makes them
// again and compares.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iomanip>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "example_geometry.h"

namespace {

// A number as the documents write it: at most four decimals, no trailing
// zeros.
std::string num(double value) {
  std::ostringstream text;
  text << std::fixed << std::setprecision(4) << value;
  std::string s = text.str();
  s.erase(s.find_last_not_of('0') + 1);
  if (s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  return s;
}

std::string point(double x, double y, double z) {
  return "[" + num(x) + ", " + num(y) + ", " + num(z) + "]";
}

// An operation's motion records, one per line.
class Motion {
 public:
  void spindle(double rpm, bool clockwise = true) {
    add("{\"spindle\": " + num(rpm) + (clockwise ? "" : ", \"direction\": \"ccw\"") + "}");
  }
  void coolant(bool on) { add(std::string("{\"coolant\": \"") + (on ? "on" : "off") + "\"}"); }
  void rapid(double x, double y, double z) {
    add("{\"rapid\": " + point(x, y, z) + "}");
    at_ = {x, y, z};
  }
  void feed(double x, double y, double z, double rate = 0) {
    add("{\"feed\": " + point(x, y, z) + rate_text(rate) + "}");
    at_ = {x, y, z};
  }
  // About a centre in the plane z = the current height (a helix when z
  // differs), normal +Z.
  void arc(double x, double y, double z, double cx, double cy, bool clockwise, double rate = 0) {
    add("{\"arc\": " + point(x, y, z) + ", \"center\": " + point(cx, cy, at_[2]) +
        ", \"normal\": [0, 0, 1], \"clockwise\": " + (clockwise ? "true" : "false") +
        rate_text(rate) + "}");
    at_ = {x, y, z};
  }
  const std::array<double, 3>& at() const { return at_; }
  std::size_t moves() const { return moves_; }
  const std::vector<std::string>& records() const { return records_; }

 private:
  static std::string rate_text(double rate) { return rate > 0 ? ", \"rate\": " + num(rate) : ""; }
  void add(std::string record) {
    if (record.find("\"spindle\"") == std::string::npos &&
        record.find("\"coolant\"") == std::string::npos)
      ++moves_;
    records_.push_back(std::move(record));
  }
  std::vector<std::string> records_;
  std::array<double, 3> at_{};
  std::size_t moves_ = 0;
};

struct Operation {
  std::string name, tool, geometry;
  Motion motion;
};

std::string operation_text(const Operation& op, const std::string& indent) {
  std::string text = indent + "{\"operation\": \"" + op.name + "\", \"tool\": \"" + op.tool +
                     "\", \"geometry\": \"" + op.geometry + "\",\n" + indent + " \"motion\": [\n";
  const auto& records = op.motion.records();
  for (std::size_t i = 0; i < records.size(); ++i)
    text += indent + "   " + records[i] + (i + 1 < records.size() ? ",\n" : "\n");
  return text + indent + " ]}";
}

struct Program {
  std::string name, machine_text;
  std::vector<Operation> operations;
};

std::string programs_text(const std::vector<Program>& programs) {
  std::string text = "    \"programs\": [\n";
  for (std::size_t p = 0; p < programs.size(); ++p) {
    const Program& program = programs[p];
    text += "      {\"program\": \"" + program.name + "\", \"machine_text\": \"" +
            program.machine_text + "\", \"members\": [\n";
    for (std::size_t i = 0; i < program.operations.size(); ++i)
      text += operation_text(program.operations[i], "        ") +
              (i + 1 < program.operations.size() ? ",\n" : "\n");
    text += std::string("      ]}") + (p + 1 < programs.size() ? ",\n" : "\n");
  }
  return text + "    ],\n";
}

// ---- milling -------------------------------------------------------------
// Positions are in MCS_TOP (origin on the stock's top face, z up) unless an
// operation says otherwise; the tool's tip is the position.

namespace mill {

using namespace example::milling;

constexpr double kMcsZ = kStockTop;  // MCS_TOP's origin height
constexpr double kClear = 5;         // above the stock top
constexpr double kApproach = 1;
constexpr double kAllowance = 0.3;
constexpr double kEndMillRadius = 6;  // EM_12

double local_z(double z) { return z - kMcsZ; }

// Two levels down to the top face, zig-zag along X with the 12 mm end mill.
void face(Motion& m) {
  m.spindle(6000);
  m.coolant(true);
  const double x0 = -kEndMillRadius - 2, x1 = kLength + kEndMillRadius + 2;
  const double step = 9;
  m.rapid(x0, 3, kClear);
  for (double z : {local_z(kTop + 2.5), local_z(kTop)}) {
    m.rapid(x0, 3, kApproach);
    m.feed(x0, 3, z, 300);
    bool forward = true;
    for (double y = 3; y <= kWidth - 3 + 1e-9; y += step) {
      if (y > 3) m.feed(forward ? x0 : x1, y, z);
      m.feed(forward ? x1 : x0, y, z, 800);
      forward = !forward;
    }
    m.rapid(m.at()[0], m.at()[1], kApproach);
  }
  m.rapid(m.at()[0], m.at()[1], kClear);
}

// A rectangle of tool-centre positions with quarter arcs of radius r in its
// corners, counterclockwise from the middle of its lower side.
void rounded_rectangle(Motion& m, double x0, double y0, double x1, double y1, double r, double z) {
  const double xm = (x0 + x1) / 2;
  m.feed(xm, y0, z);
  m.feed(x1 - r, y0, z);
  m.arc(x1, y0 + r, z, x1 - r, y0 + r, false);
  m.feed(x1, y1 - r, z);
  m.arc(x1 - r, y1, z, x1 - r, y1 - r, false);
  m.feed(x0 + r, y1, z);
  m.arc(x0, y1 - r, z, x0 + r, y1 - r, false);
  m.feed(x0, y0 + r, z);
  m.arc(x0 + r, y0, z, x0 + r, y0 + r, false);
  m.feed(xm, y0, z);
}

// The pocket in four levels: a helix down at its centre, then offset
// passes outward with arcs in the corners, leaving the allowance.
void pocket(Motion& m) {
  const double cx = (kPocketX0 + kPocketX1) / 2, cy = (kPocketY0 + kPocketY1) / 2;
  const double helix = 3, pitch = 1;
  const double x0 = kPocketX0 + kEndMillRadius + kAllowance;
  const double x1 = kPocketX1 - kEndMillRadius - kAllowance;
  const double y0 = kPocketY0 + kEndMillRadius + kAllowance;
  const double y1 = kPocketY1 - kEndMillRadius - kAllowance;
  const double stepover = 7;
  double cut_to = local_z(kTop);  // material ends here
  m.rapid(cx + helix, cy, kClear);
  for (double level : {local_z(kTop - 2.5), local_z(kTop - 5), local_z(kTop - 7.5),
                       local_z(kPocketFloor + kAllowance)}) {
    m.rapid(cx + helix, cy, kApproach);
    m.feed(cx + helix, cy, cut_to + 0.5, 400);
    // Full turns down by the pitch; the last turn ends on the level.
    while (m.at()[2] > level + 1e-9) {
      const double next = std::max(level, m.at()[2] - pitch);
      m.arc(cx + helix, cy, next, cx, cy, false);
    }
    m.feed(cx, cy, level, 800);
    // From the inside out: the centre line, then each offset rectangle.
    std::vector<std::array<double, 4>> rings;
    for (double inset = 0;; inset += stepover) {
      const double a = x0 + inset, b = x1 - inset, c = y0 + inset, d = y1 - inset;
      if (b - a < 2 || d - c < 2) {
        if (b - a > 0) {
          m.feed(a, cy, level);
          m.feed(b, cy, level);
        }
        break;
      }
      rings.push_back({a, c, b, d});
    }
    for (auto it = rings.rbegin(); it != rings.rend(); ++it) {
      const auto& [a, c, b, d] = *it;
      rounded_rectangle(m, a, c, b, d, std::min(2.0, (d - c) / 2), level);
    }
    m.rapid(m.at()[0], m.at()[1], kApproach);
    cut_to = level;
  }
  m.rapid(m.at()[0], m.at()[1], kClear);
}

// The slope's material in steps of 2.5 mm, each as far as the slope below
// the tool's flat bottom stays the allowance away.
void slope_rough(Motion& m) {
  const double run = (kTop - kSlopeLow) / (kLength - kSlopeX0);  // drop per mm along X
  const double y0 = -kEndMillRadius - 2, y1 = kWidth + kEndMillRadius + 2;
  const double x_end = kLength + kEndMillRadius;
  m.rapid(x_end, y0, kClear);
  for (double level : {kTop - 2.5, kTop - 5, kTop - 7.5, kSlopeLow + kAllowance}) {
    const double x_min = kSlopeX0 + kEndMillRadius + (kTop - level + kAllowance) / run;
    std::vector<double> xs;
    for (double x = x_min; x < x_end; x += 9) xs.push_back(x);
    xs.push_back(x_end);
    m.rapid(xs.front(), y0, kApproach);
    m.feed(xs.front(), y0, local_z(level), 400);
    bool forward = true;
    for (std::size_t i = 0; i < xs.size(); ++i) {
      if (i > 0) m.feed(xs[i], forward ? y0 : y1, local_z(level));
      m.feed(xs[i], forward ? y1 : y0, local_z(level), 800);
      forward = !forward;
    }
    m.rapid(m.at()[0], m.at()[1], kApproach);
  }
  m.rapid(m.at()[0], m.at()[1], kClear);
  m.coolant(false);
}

// Each bore drilled through in one feed, down to where the point has left
// the part, clear of the parallels and the vise's base.
void drill(Motion& m) {
  m.spindle(1500);
  m.coolant(true);
  const double depth = local_z(-3);
  for (std::size_t i = 0; i < kBores.size(); ++i) {
    const auto& [x, y] = kBores[i];
    m.rapid(x, y, i == 0 ? kClear : kApproach);
    if (i == 0) m.rapid(x, y, kApproach);
    m.feed(x, y, depth, 150);
    m.rapid(x, y, kApproach);
  }
  m.rapid(m.at()[0], m.at()[1], kClear);
  m.coolant(false);
}

// The pocket's walls with the 10 mm profile cutter, on the floor.
void pocket_contour(Motion& m) {
  m.spindle(5000);
  m.coolant(true);
  const double r = 5;
  const double cx = (kPocketX0 + kPocketX1) / 2, cy = (kPocketY0 + kPocketY1) / 2;
  const double floor = local_z(kPocketFloor);
  const double x0 = kPocketX0 + r, x1 = kPocketX1 - r, y0 = kPocketY0 + r, y1 = kPocketY1 - r;
  m.rapid(cx, cy, kClear);
  m.rapid(cx, cy, kApproach);
  m.feed(cx, cy, floor + kAllowance + 0.2, 400);
  m.feed(x0, cy, floor, 300);
  m.feed(x0, y0, floor, 600);
  m.feed(x1, y0, floor);
  m.feed(x1, y1, floor);
  m.feed(x0, y1, floor);
  m.feed(x0, cy, floor);
  m.rapid(x0, cy, kApproach);
  m.rapid(x0, cy, kClear);
  m.coolant(false);
}

// In MCS_SLOPE: origin on the slope's upper edge, X down the slope, Z its
// normal. Zig-zag passes down and up the slope with the 8 mm ball nose, its
// tip on the slope, points every quarter millimetre.
constexpr double kBallRadius = 4;

double slope_length() { return std::hypot(kLength - kSlopeX0, kTop - kSlopeLow); }

void slope_finish(Motion& m) {
  m.spindle(8000);
  m.coolant(true);
  const double clear = 15;  // above the stock seen from the slope
  const double x0 = -1, x1 = slope_length() + 0.4;
  // Clear of the vise's jaws: near the end face the ball dips below their
  // top, so it stays that far inside the part's width.
  const double y0 = 2.5, y1 = kWidth - 2.5;
  const double stepover = 1;
  const int steps = static_cast<int>(std::ceil((x1 - x0) / 0.25));
  m.rapid(x0, y0, clear);
  m.feed(x0, y0, 0, 600);
  bool down = true;
  for (double y = y0; y <= y1 + 1e-9; y += stepover) {
    if (y > y0) m.feed(m.at()[0], y, 0);
    for (int i = 1; i <= steps; ++i) {
      const double t = static_cast<double>(i) / steps;
      m.feed(down ? x0 + (x1 - x0) * t : x1 - (x1 - x0) * t, y, 0, i == 1 && y == y0 ? 1500 : 0);
    }
    down = !down;
  }
  m.rapid(m.at()[0], m.at()[1], clear);
  m.coolant(false);
}

}  // namespace mill

std::string milling_document() {
  using namespace example::milling;
  std::vector<Program> programs(3);
  programs[0] = {"ROUGHING", "MILL_3_AXIS", {}};
  programs[0].operations = {{"FACE_MILL", "EM_12", "WORKPIECE", {}},
                            {"POCKET_ROUGH", "EM_12", "WORKPIECE", {}},
                            {"SLOPE_ROUGH", "EM_12", "WORKPIECE", {}}};
  mill::face(programs[0].operations[0].motion);
  mill::pocket(programs[0].operations[1].motion);
  mill::slope_rough(programs[0].operations[2].motion);
  programs[1] = {"DRILLING", "MILL_3_AXIS", {{"DRILL_HOLES", "DRILL_8", "WORKPIECE", {}}}};
  mill::drill(programs[1].operations[0].motion);
  programs[2] = {"SIDE_FINISH", "MILL_3_AXIS", {}};
  programs[2].operations = {{"POCKET_CONTOUR", "PROFILE_10", "WORKPIECE", {}},
                            {"SLOPE_FINISH", "BALL_8", "MCS_SIDE", {}}};
  mill::pocket_contour(programs[2].operations[0].motion);
  mill::slope_finish(programs[2].operations[1].motion);

  const double run = kTop - kSlopeLow, across = kLength - kSlopeX0;
  std::string text = R"({
  "part": {
    "name": "/parts/bracket.prt",
    "units": "metric",
    "wcs": "WCS_TOP"
  },
  "coordinate_systems": [
    {"name": "MCS_TOP", "origin": )" +
                     point(0, 0, kStockTop) +
                     R"(, "x_axis": [1, 0, 0], "y_axis": [0, 1, 0]},
    {"name": "MCS_SLOPE", "origin": )" +
                     point(kSlopeX0, 0, kTop) + R"(, "x_axis": )" + point(across, 0, -run) +
                     R"(, "y_axis": [0, 1, 0]},
    {"name": "WCS_TOP", "origin": )" +
                     point(0, 0, kStockTop) +
                     R"(, "x_axis": [1, 0, 0], "y_axis": [0, 1, 0]}
  ],
  "solids": [
    {"name": "DESIGN", "step": "solids/design.step"},
    {"name": "STOCK", "step": "solids/stock.step"},
    {"name": "FIXTURE", "step": "solids/fixture.step"}
  ],
  "cam": {
    "templates": [{"type": "mill_planar", "program_subtypes": ["PROGRAM"]}],
    "post_names": ["MILL_3_AXIS"],
    "tools": [
      {"name": "EM_12", "kind": 1, "diameter": 12, "lower_radius": 0, "length": 75,
       "taper_angle": 0, "tip_angle": 0, "flute_length": 30, "teeth": 4, "tool_number": 1,
       "lower_radius_x": 0, "lower_radius_y": 0, "upper_radius": 0, "upper_radius_x": 0,
       "upper_radius_y": 0},
      {"name": "DRILL_8", "kind": 2, "diameter": 8, "corner_radius": 0, "length": 60,
       "point_angle": 118, "flute_length": 45, "teeth": 2, "tool_number": 2},
      {"name": "BARREL_16", "kind": 7, "diameter": 16, "barrel_radius": 80,
       "lower_corner_radius": 2, "upper_corner_radius": 2, "length": 70, "flute_length": 30,
       "barrel_centre_height": 15, "shank_diameter": 12, "teeth": 4, "tool_number": 3},
      {"name": "PROFILE_10", "kind": 8, "diameter": 10, "lower_corner_radius": 1,
       "upper_corner_radius": 0.5, "length": 60, "flute_length": 25, "shank_diameter": 10,
       "teeth": 3, "tool_number": 4},
      {"name": "BALL_8", "kind": 1, "diameter": 8, "lower_radius": 4, "length": 60,
       "taper_angle": 0, "tip_angle": 0, "flute_length": 16, "teeth": 2, "tool_number": 5,
       "lower_radius_x": 0, "lower_radius_y": 4, "upper_radius": 0, "upper_radius_x": 0,
       "upper_radius_y": 0}
    ],
    "geometry": [
      {"group": "MCS_MILL", "csys": "MCS_TOP", "members": [{"group": "WORKPIECE"}]},
      {"group": "MCS_SIDE", "csys": "MCS_SLOPE"}
    ],
)";
  text += programs_text(programs);
  text += R"(    "navigator_selection": ["ROUGHING"]
  }
}
)";
  return text;
}

// ---- turning -------------------------------------------------------------
// Positions are in MCS_SPINDLE (origin on the part's end face, Z along the
// spindle away from the chuck, X the radius).

namespace turn {

using namespace example::turning;

constexpr double kAllowance = 0.3;
constexpr double kOut = kStockRadius + 1;         // beyond the bar
constexpr double kBeyond = kStockEnd - kEnd + 1;  // beyond the bar's end
// The last roughing position toward the chuck, clear of its jaws.
constexpr double kChuckClearance = 3;

double local_z(double z) { return z - kEnd; }

void face(Motion& m) {
  m.spindle(1200);
  m.coolant(true);
  m.rapid(kOut, 0, kBeyond + 2);
  for (double z : {3.5, 2.0, 0.5, 0.0}) {
    m.rapid(kOut, 0, z);
    m.feed(-1, 0, z, 200);
    m.feed(-1, 0, z + 1);
    m.rapid(kOut, 0, z + 1);
  }
  m.rapid(kOut, 0, kBeyond + 2);
}

// How far toward the chuck a pass at `radius` may run: up to the first step
// it would cut into (less the allowance), never into the jaws.
double pass_end(double radius) {
  double end = local_z(kJawTop + kChuckClearance);
  for (const Step& step : kSteps) {
    if (radius < step.radius + kAllowance - 1e-9)
      end = std::max(end, local_z(step.to_z) + kAllowance);
  }
  return end;
}

void rough(Motion& m) {
  m.spindle(1500);
  std::vector<double> radii;
  for (double r = kStockRadius - 1.5; r > kSteps.back().radius + kAllowance; r -= 1.5)
    radii.push_back(r);
  for (const Step& step : kSteps) radii.push_back(step.radius + kAllowance);
  std::sort(radii.rbegin(), radii.rend());
  radii.erase(std::unique(radii.begin(), radii.end(),
                          [](double a, double b) { return std::abs(a - b) < 1e-9; }),
              radii.end());
  m.rapid(kOut, 0, kBeyond);
  for (double r : radii) {
    const double end = pass_end(r);
    m.rapid(r, 0, kBeyond);
    m.feed(r, 0, end, 250);
    m.feed(r + 1, 0, end + 1);
    m.rapid(r + 1, 0, kBeyond);
  }
  m.rapid(kOut, 0, kBeyond);
}

// The button insert's centre is its reference point: it runs its radius off
// the profile, and off each shoulder it turns up at.
constexpr double kButtonRadius = 3;

void finish(Motion& m) {
  const double r = kButtonRadius;
  m.spindle(2000);
  m.rapid(kOut, 0, kBeyond);
  m.rapid(kSteps[2].radius + r, 0, kBeyond);
  m.feed(kSteps[2].radius + r, 0, local_z(kSteps[1].to_z) + r, 150);
  m.feed(kSteps[1].radius + r, 0, local_z(kSteps[1].to_z) + r);
  m.feed(kSteps[1].radius + r, 0, local_z(kSteps[0].to_z) + r);
  m.feed(kSteps[0].radius + r, 0, local_z(kSteps[0].to_z) + r);
  m.feed(kSteps[0].radius + r, 0, local_z(kJawTop + kChuckClearance));
  m.feed(kOut + r, 0, local_z(kJawTop + kChuckClearance));
  m.rapid(kOut + r, 0, kBeyond);
  m.coolant(false);
}

void groove(Motion& m, double z, double bottom) {
  m.spindle(800);
  m.coolant(true);
  m.rapid(kOut, 0, kBeyond);
  m.rapid(kOut, 0, local_z(z));
  m.feed(kSteps[1].radius + 1, 0, local_z(z), 300);
  m.feed(bottom, 0, local_z(z), 40);
  m.feed(kSteps[1].radius + 1, 0, local_z(z), 300);
  m.rapid(kOut, 0, local_z(z));
  m.rapid(kOut, 0, kBeyond);
  m.coolant(false);
}

// Thread passes along the smallest step, 1.5 mm pitch at 400 rpm.
void thread(Motion& m, std::vector<double> depths) {
  m.spindle(400);
  const double r = kSteps[2].radius;
  m.rapid(r + 1, 0, kBeyond);
  for (double depth : depths) {
    m.feed(depth, 0, kBeyond, 600);
    m.feed(depth, 0, local_z(kSteps[1].to_z + 3));
    m.feed(r + 1, 0, local_z(kSteps[1].to_z + 3));
    m.rapid(r + 1, 0, kBeyond);
  }
}

}  // namespace turn

std::string turning_document() {
  using namespace example::turning;
  std::vector<Program> programs(3);
  programs[0] = {"OD_TURNING", "LATHE_2_AXIS", {}};
  programs[0].operations = {{"FACE", "OD_80", "TURNING_WORKPIECE", {}},
                            {"ROUGH_OD", "OD_55", "TURNING_WORKPIECE", {}},
                            {"FINISH_OD", "BUTTON_6", "TURNING_WORKPIECE", {}}};
  turn::face(programs[0].operations[0].motion);
  turn::rough(programs[0].operations[1].motion);
  turn::finish(programs[0].operations[2].motion);
  programs[1] = {"GROOVING", "LATHE_2_AXIS", {}};
  programs[1].operations = {{"GROOVE", "GROOVE_3", "TURNING_WORKPIECE", {}},
                            {"GROOVE_WIDE", "GROOVE_4", "TURNING_WORKPIECE", {}}};
  // A grooving insert's reference is the corner its outline starts from: it
  // spans its width from there toward +Z.
  turn::groove(programs[1].operations[0].motion, kGrooveZ0 + 0.5, kGrooveRadius + turn::kAllowance);
  turn::groove(programs[1].operations[1].motion, kGrooveZ0, kGrooveRadius);
  programs[2] = {"THREADING", "LATHE_2_AXIS", {}};
  programs[2].operations = {{"THREAD_ROUGH", "THREAD_SHARP", "TURNING_WORKPIECE", {}},
                            {"THREAD_SEMI", "THREAD_FLAT", "TURNING_WORKPIECE", {}},
                            {"THREAD_FINISH", "THREAD_ROUND", "TURNING_WORKPIECE", {}}};
  turn::thread(programs[2].operations[0].motion, {14.6, 14.3});
  turn::thread(programs[2].operations[1].motion, {14.1});
  turn::thread(programs[2].operations[2].motion, {14.0});

  std::string text = R"({
  "part": {
    "name": "/parts/shaft.prt",
    "units": "metric"
  },
  "coordinate_systems": [
    {"name": "MCS_SPINDLE", "origin": )" +
                     point(0, 0, kEnd) +
                     R"(, "x_axis": [1, 0, 0], "y_axis": [0, 1, 0]},
    {"name": "MCS_BACK", "origin": [0, 0, 0], "x_axis": [-1, 0, 0], "y_axis": [0, 1, 0]}
  ],
  "solids": [
    {"name": "DESIGN", "step": "solids/design.step"},
    {"name": "STOCK", "step": "solids/stock.step"},
    {"name": "FIXTURE", "step": "solids/fixture.step"}
  ],
  "cam": {
    "templates": [{"type": "turning", "program_subtypes": ["PROGRAM"]}],
    "post_names": ["LATHE_2_AXIS"],
    "tools": [
      {"name": "OD_80", "kind": 3, "nose_radius": 0.8, "hand": 1, "size": 12.7,
       "holder_length": 100, "angle_b": 5, "angle_a": 80, "gauge_z": 0, "gauge_x": 0, "teeth": 1,
       "tool_number": 1, "holder_thickness": 20},
      {"name": "OD_55", "kind": 302, "nose_radius": 0.4, "hand": 1, "size": 3, "outer_size": 15.5,
       "holder_length": 100, "angle_b": 5, "angle_a": 55, "gauge_z": 0, "gauge_x": 0, "teeth": 1,
       "tool_number": 2, "holder_thickness": 20},
      {"name": "BUTTON_6", "kind": 301, "button_radius": 3, "hand": 0, "holder_width": 20,
       "holder_length": 100, "gauge_z": 0, "gauge_x": 0, "teeth": 1, "tool_number": 3,
       "holder_thickness": 10},
      {"name": "GROOVE_3", "kind": 4, "width": 3, "length": 8, "side": 1, "corner_radius_1": 0.2,
       "corner_radius_2": 0.2, "holder_length": 100, "holder_height": 20, "angle": 0,
       "gauge_z": 1, "gauge_x": 0, "tool_number": 4, "driven_point": 1},
      {"name": "GROOVE_4", "kind": 401, "width": 4, "length": 10, "side": 0,
       "corner_radius_1": 0.4, "corner_radius_2": 0.2, "holder_length": 100,
       "holder_height": 20, "angle": 0, "gauge_z": 1, "gauge_x": 0, "tool_number": 5,
       "driven_point": 3},
      {"name": "THREAD_SHARP", "kind": 5, "height": 2, "holder_width": 20, "holder_length": 100,
       "left_flank_angle": 30, "right_flank_angle": 30, "gauge_z": 1, "gauge_x": 0,
       "tool_number": 6, "right_flank_position": 2, "left_flank_position": 1.5},
      {"name": "THREAD_ROUND", "kind": 501, "height": 2, "holder_width": 20,
       "holder_length": 100, "left_flank_angle": 30, "right_flank_angle": 30, "gauge_z": 1,
       "gauge_x": 0, "tool_number": 7, "right_flank_position": 2, "left_flank_position": 1.5,
       "tip_radius": 0.2},
      {"name": "THREAD_FLAT", "kind": 502, "height": 2, "holder_width": 20, "holder_length": 100,
       "left_flank_angle": 30, "right_flank_angle": 30, "gauge_z": 1, "gauge_x": 0,
       "tool_number": 8, "right_flank_position": 2, "left_flank_position": 1.5,
       "tip_width": 0.3}
    ],
    "geometry": [
      {"group": "MCS_MAIN_SPINDLE", "csys": "MCS_SPINDLE",
       "members": [{"group": "TURNING_WORKPIECE"}]},
      {"group": "MCS_BACK_SIDE", "csys": "MCS_BACK"}
    ],
)";
  text += programs_text(programs);
  text += R"(    "navigator_selection": ["OD_TURNING"]
  }
}
)";
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  const std::map<std::string, std::function<std::string()>> parts = {{"milling", milling_document},
                                                                     {"turning", turning_document}};
  if (argc != 3 || parts.count(argv[1]) == 0) {
    std::fprintf(stderr, "usage: %s milling|turning FILE\n", argv[0]);
    return 2;
  }
  const std::string text = parts.at(argv[1])();
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) {
    std::fprintf(stderr, "make_example_toolpaths: cannot write %s\n", argv[2]);
    return 1;
  }
  std::printf("Wrote %s\n", argv[2]);
  return 0;
}
