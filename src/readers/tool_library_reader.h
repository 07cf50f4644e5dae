// The tool library file (NAME.tls) as plain values: one entry per TOOLID
// block with its head lines, its cutter shape and, for turning tools, the
// holder block; and the reader that gives them back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "readers/length_units.h"
#include "readers/read_problem.h"
#include "readers/vec3.h"

namespace hlm::readers {

enum class ToolType { kMilling, kTurning };

// One line of a SOR or SWEEP profile: a run of points, or an arc given by
// its centre and radius that joins the points before and after it.
struct ProfileStep {
  enum class Kind { kPoints, kArc };
  Kind kind = Kind::kPoints;
  std::vector<Point2> points;  // kPoints
  Point2 centre;               // kArc
  double radius = 0.0;         // kArc
  std::uint64_t line = 0;
};

// A half profile turned about the tool axis (SOR: points are (radius,
// height)) or a closed insert outline (SWEEP: points are (z, x)).
struct Profile {
  enum class Kind { kSor, kSweep };
  Kind kind = Kind::kSor;
  std::vector<ProfileStep> steps;
  std::optional<Point2> z_limits;  // SWEEP only
  std::optional<Vec3> x_axis;      // SWEEP only
  std::optional<Vec3> z_axis;      // SWEEP only
  std::uint64_t line = 0;
};

// A STANDARD parameter list (7 or 10 values), with the insert thickness of
// the turning kinds.
struct StandardShape {
  std::vector<double> values;
  std::optional<double> thickness;
  std::uint64_t line = 0;
};

// The CUTTER section: exactly one of `standard` and `profile` is set in a
// well-formed file.
struct CutterShape {
  std::optional<double> flute_length;
  std::optional<std::string> cutter_type;  // "10 PARAMETER", "BUTTON INSERT"
  std::optional<StandardShape> standard;
  std::optional<Profile> profile;
  std::uint64_t line = 0;
};

// The holder of a turning tool: one block, its three lengths and its origin.
struct HolderBlock {
  Vec3 lengths{};
  Vec3 origin{};
  std::uint64_t line = 0;
};

struct ToolEntry {
  std::string name;  // as the tool is named in the CAM setup (escapes undone)
  std::uint64_t line = 0;
  LengthUnits units = LengthUnits::kMillimetre;
  std::optional<std::string> zephran_description;
  std::optional<int> teeth;
  std::optional<Vec3> driven_point;
  std::optional<ToolType> type;
  std::optional<bool> stack;
  std::optional<Vec3> gauge_point;
  std::uint64_t gauge_line = 0;
  std::optional<CutterShape> cutter;
  std::optional<HolderBlock> holder;
};

struct ToolLibrary {
  std::string version;  // "5.2"
  std::vector<ToolEntry> tools;
};

// Reads a tool library file's bytes; `file` names it in the problems.
ReadResult<ToolLibrary> read_tool_library(std::string_view bytes, const std::string& file);

}  // namespace hlm::readers
