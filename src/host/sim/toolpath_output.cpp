// Host operations: toolpath output of a program group's operations, as a
// cutter-location source file or as a post-processed NC program; both
// formats, their numbers and the names in them are described in
// docs/toolpath-files.md.
//
// Both take the operations of the group depth first in group order (members
// of nested groups where the group stands). Positions are stored in part
// units, in each operation's machine coordinate system; output units 1 write
// millimetres and 0 inches, converting lengths and rates when they differ
// from the part's units. Tool
// numbers come from the tool's parameters by its kind. Numbers are written
// whole at any magnitude, and names cannot leave their record
// (toolpath_text.h): a document's name or number never adds a line.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "atomic_write.h"
#include "internal.h"
#include "toolpath_text.h"
#include "toolpath_writers.h"
#include "uf_cam.h"
#include "uf_part.h"
#include "uf_written.h"

namespace hlm::sim {

namespace {

constexpr double kMillimetresPerInch = 25.4;

// Where each tool kind keeps its tool number among p0 ... p18.
const std::map<int, int> kToolNumberPosition = {
    {1, 12}, {2, 11},   {3, 12},   {4, 14},   {5, 13},   {7, 14},
    {8, 12}, {301, 12}, {302, 12}, {401, 14}, {501, 13}, {502, 13},
};

}  // namespace

OutputScale scale_for(OutputUnits units) {
  const bool metric_part = session().part->units == UF_PART_METRIC;
  if (units == OutputUnits::kMetric && !metric_part) return {kMillimetresPerInch};
  if (units == OutputUnits::kInch && metric_part) return {1.0 / kMillimetresPerInch};
  return {};
}

const Tool* tool_of(const Node& operation) {
  auto it = session().tools.find(operation.tool);
  return it == session().tools.end() ? nullptr : &it->second;
}

double tool_number(const Tool& tool) {
  const double kind = tool.params[0];
  // A kind far beyond the table's codes matches none, and converting it to
  // int would be undefined.
  if (!(std::fabs(kind) < 1e9)) return 0;
  auto it = kToolNumberPosition.find(static_cast<int>(kind));
  if (it == kToolNumberPosition.end()) return 0;
  const double number = tool.params[static_cast<std::size_t>(it->second)];
  return number == kNotSet ? 0 : number;
}

Csys operation_mcs(const Node& operation) {
  for (const Node* node = find_node(operation.geometry_group); node != nullptr;
       node = find_node(node->parent)) {
    if (auto it = session().csys.find(node->csys); it != session().csys.end()) return it->second;
  }
  return Csys{};
}

}  // namespace hlm::sim

namespace {

using namespace hlm::sim;

void collect_operations(const Node& group, std::vector<const Node*>& operations) {
  for (tag_t member : group.members) {
    const Node& node = session().nodes.at(member);
    if (node.kind == NodeKind::kOperation) {
      operations.push_back(&node);
    } else {
      collect_operations(node, operations);
    }
  }
}

// Checks the common arguments and gathers the group's operations.
int prepare_output(tag_t setup, tag_t group, const char* file_name, int output_units,
                   std::vector<const Node*>& operations) {
  if (!session().part) return fail(kNoWorkPart, "No work part is open");
  if (!session().cam.initialized) {
    return fail(kCamNotInitialized, "The CAM session is not initialized");
  }
  if (setup == NULL_TAG || setup != session().cam.setup) {
    return fail(kUnknownObject, "Object " + std::to_string(setup) + " is not the CAM setup");
  }
  const Node* node = find_node(group);
  if (node == nullptr || node->kind != NodeKind::kProgramGroup) {
    return fail(kNotAGroup, "Object " + std::to_string(group) + " is not a program group");
  }
  if (file_name == nullptr || file_name[0] == '\0') return fail(kBadArgument, "No file name");
  if (output_units != 0 && output_units != 1) {
    return fail(kBadArgument, "Output units " + std::to_string(output_units) + " are not 0 or 1");
  }
  collect_operations(*node, operations);
  if (operations.empty()) {
    return fail(kNothingToOutput, "Group " + node->name + " has no operations");
  }
  return 0;
}

// A position or origin that the unit conversion takes past the largest
// number (1e308 inches in millimetres) has no text to write.
int check_output_range(const std::vector<const Node*>& operations, OutputUnits units) {
  const OutputScale scale = scale_for(units);
  for (const Node* operation : operations) {
    bool finite = true;
    auto visit = [&](const Vec3& point) {
      const Vec3 p = scale.apply(point);
      finite = finite && std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
    };
    visit(operation_mcs(*operation).origin);
    operation->motion.each_length(visit);
    if (!finite) {
      return fail(kBadArgument, "Operation " + operation->name +
                                    " has a position too large for the output units");
    }
  }
  return 0;
}

// G-code here has no rotary axes: a tilted tool axis has no words.
int check_tool_axes(const std::vector<const Node*>& operations) {
  for (const Node* operation : operations) {
    if (operation->motion.tilted()) {
      return fail(kBadArgument,
                  "Operation " + operation->name +
                      " tilts the tool axis off its MCS's +Z: G-code has no rotary axes");
    }
  }
  return 0;
}

int write_output(const char* file_name, const std::string& text) {
  // A toolpath is made again from the part, so it is not synced.
  if (const auto failure = replace_file(file_name, text, false)) {
    return fail(kCannotWrite, std::string("Cannot write file ") + file_name + ": " +
                                  std::strerror(failure->error));
  }
  // The host wrote it, so the host knows: the run's summary lists it.
  hlm_record_written_file(file_name, nullptr);
  return 0;
}

}  // namespace

extern "C" {

int UF_SETUP_generate_clsf(tag_t setup, tag_t group, const char* clsf_format, const char* file_name,
                           int output_units) {
  if (int status = injected_failure("UF_SETUP_generate_clsf")) return status;
  std::vector<const Node*> operations;
  if (int status = prepare_output(setup, group, file_name, output_units, operations)) {
    return status;
  }
  if (clsf_format == nullptr || std::string_view(clsf_format) != "CLSF_STANDARD") {
    return fail(kUnknownClsfFormat,
                std::string("Unknown CLSF format ") + (clsf_format ? clsf_format : "(none)"));
  }
  const auto units = static_cast<OutputUnits>(output_units);
  if (int status = check_output_range(operations, units)) return status;
  return write_output(file_name, clsf_text(operations, units));
}

int UF_SETUP_generate_program(tag_t setup, tag_t group, const char* post_name,
                              const char* file_name, int output_units) {
  if (int status = injected_failure("UF_SETUP_generate_program")) return status;
  std::vector<const Node*> operations;
  if (int status = prepare_output(setup, group, file_name, output_units, operations)) {
    return status;
  }
  const auto& posts = session().cam.post_names;
  if (post_name == nullptr || std::find(posts.begin(), posts.end(), post_name) == posts.end()) {
    return fail(kUnknownPost,
                std::string("No post-processor named ") + (post_name ? post_name : "(none)"));
  }
  const auto units = static_cast<OutputUnits>(output_units);
  if (int status = check_output_range(operations, units)) return status;
  if (int status = check_tool_axes(operations)) return status;
  return write_output(file_name, nc_text(operations, post_name, units));
}

}  // extern "C"
