// The named shape parameters of the tool kinds: which of the 19 numbers the
// tool-describing program reports (p1 ... p18) each name stands for. A part
// document may describe a tool by these names instead of the 19 numbers.
#pragma once

#include <span>
#include <string_view>

namespace hlm::sim {

struct ToolParameterName {
  std::string_view name;
  int index;  // 1 ... 18; p0 is the kind code
};

// The names of a kind's parameters; empty for a kind without named ones.
std::span<const ToolParameterName> tool_parameter_names(int kind);

}  // namespace hlm::sim
