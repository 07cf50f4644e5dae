// The toolpath files the stand-in host's generation writes: the
// cutter-location source file (.cls) and the simple G-code program (.ptp),
// as plain values, and their readers.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "readers/length_units.h"
#include "readers/read_problem.h"
#include "readers/vec3.h"

namespace hlm::readers {

// A machine coordinate system as MSYS gives it: origin, X and Y axes.
struct MachineSystem {
  Vec3 origin{};
  Vec3 x_axis{1, 0, 0};
  Vec3 y_axis{0, 1, 0};
};

enum class MoveKind { kRapid, kFeed, kArc };

// A circular move about `centre`, turning counterclockwise about the unit
// `axis`; a helix when its end lies off the centre's plane.
struct ArcPath {
  Vec3 centre{};
  Vec3 axis{0, 0, 1};
  double radius = 0;       // as written (CIRCLE), or from the centre's offsets (G2/G3)
  std::uint64_t line = 0;  // the CIRCLE record, or the G2/G3 line
};

// One move of a toolpath, in the file's frame and units.
struct ToolpathMove {
  MoveKind kind = MoveKind::kFeed;
  Vec3 position{};  // where the move ends
  // The feed rate in effect for a feed or arc move, units per minute;
  // none before the file gives one.
  std::optional<double> rate;
  Vec3 tool_axis{0, 0, 1};
  std::optional<ArcPath> arc;  // kArc
  std::uint64_t line = 0;      // the line that gives the end (GOTO, G1 ...)
};

struct SpindleChange {
  double speed = 0;  // revolutions per minute
  bool clockwise = true;
  std::uint64_t line = 0;
  std::size_t before_move = 0;  // the index of the move it precedes
};

struct CoolantChange {
  bool on = false;
  std::uint64_t line = 0;
  std::size_t before_move = 0;
};

// One TOOL PATH ... END-OF-PATH block.
struct ClsOperation {
  std::string name;
  std::string tool;  // "NONE" when the operation has no tool
  std::uint64_t line = 0;
  // TLDATA: the tool's kind (p0) and its parameters p1 ... p18.
  std::optional<std::array<double, 19>> tool_data;
  std::optional<int> loaded_tool;  // LOADTL
  std::uint64_t loaded_tool_line = 0;
  MachineSystem msys;
  std::vector<ToolpathMove> moves;  // in the MSYS frame
  std::vector<SpindleChange> spindle;
  std::vector<CoolantChange> coolant;
};

struct ClsFile {
  std::optional<LengthUnits> units;
  std::uint64_t units_line = 0;
  std::vector<ClsOperation> operations;
};

// One "(OPERATION name)" and what follows it up to the next.
struct NcOperation {
  std::string name;
  std::uint64_t line = 0;
  std::optional<int> tool_change;  // "T<n> M6" within the operation
  std::uint64_t tool_change_line = 0;
  std::vector<ToolpathMove> moves;
  std::vector<SpindleChange> spindle;
  std::vector<CoolantChange> coolant;
};

struct NcProgram {
  std::string post;  // "(POST name)"
  std::optional<LengthUnits> units;
  std::uint64_t units_line = 0;
  std::vector<NcOperation> operations;
};

// Reads a cutter-location source file; `file` names it in the problems.
ReadResult<ClsFile> read_cls_file(std::string_view bytes, const std::string& file);
// Reads a G-code program as the stand-in host's post-processing writes it.
ReadResult<NcProgram> read_nc_program(std::string_view bytes, const std::string& file);

}  // namespace hlm::readers
