// The texts of the two toolpath formats the stand-in host generates, from a
// program group's operations (docs/toolpath-files.md).
#pragma once

#include <string>
#include <vector>

#include "sim.h"

namespace hlm::sim {

enum class OutputUnits { kInch = 0, kMetric = 1 };

// From the part's units to the output units.
struct OutputScale {
  double factor = 1.0;
  Vec3 apply(const Vec3& p) const { return {p[0] * factor, p[1] * factor, p[2] * factor}; }
};

OutputScale scale_for(OutputUnits units);

// The operation's tool, nullptr for none.
const Tool* tool_of(const Node& operation);
// The tool's number as a value (0 when not set); its whole part is written.
double tool_number(const Tool& tool);
// The operation's machine coordinate system, or the absolute one.
Csys operation_mcs(const Node& operation);

std::string clsf_text(const std::vector<const Node*>& operations, OutputUnits units);
// Operations whose tool axis leaves +Z must be refused before: G-code here
// carries no rotary axes.
std::string nc_text(const std::vector<const Node*>& operations, const std::string& post,
                    OutputUnits units);

}  // namespace hlm::sim
