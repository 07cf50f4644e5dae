// A tool as the tool library describes it: its name and number and the 19
// numbers of the tool-describing program, and the text of its cutter and
// holder records.
#pragma once

#include <array>
#include <string>

namespace hlm {

inline constexpr int kToolParams = 19;
// The tool-describing program's mark of a number that is not set.
inline constexpr double kParamNotSet = -939.0;

using ToolParams = std::array<double, kToolParams>;

struct ToolRecord {
  std::string name;
  double tool_number = 0.0;
  ToolParams p{};  // p0 = kind code
  // Derived from the row when the tool table is built, so that every file
  // that reports them reads the same values whatever order they are written.
  int holder = 0;  // 1 when the kind has a holder record
  int teeth = 0;   // the kind's teeth number, fraction dropped; 0 for kinds without
};

// A tool of the tool table: the row with the numbers derived from it (the
// tool number the kind keeps, 0 for an unsupported kind; holder flag; teeth).
ToolRecord make_tool_record(std::string name, const ToolParams& p);

// The cutter text that opens a tool's block.
std::string printCutter(const ToolRecord& tool, int units);
// The HOLDER section of a turning tool; empty for kinds without a holder.
std::string printHolder(const ToolRecord& tool);

}  // namespace hlm
