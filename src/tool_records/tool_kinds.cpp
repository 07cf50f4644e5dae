/*
 * Holds the table of supported tool kinds and builds tool records from parameter rows. A row's p0
 * is truncated to a kind code and found by linear search. The matching entry gives the row
 * positions of the tool number and teeth count, and whether the kind has a holder writer.
 */
#include "tool_records/tool_kinds.h"

#include <utility>

#include "tool_records/cutter_shapes.h"
#include "tool_records/holder_shapes.h"
#include "tool_records/record_text.h"

namespace hlm {

namespace {

// find_tool_kind returns the first entry whose code matches. Kinds 1, 2, 7 and 8 have no holder
// writer.
constexpr std::array<ToolKind, 12> kToolKinds = {{
    {1, 12, 7, write_ten_parameter_cutter, nullptr},
    {2, 11, 6, write_seven_parameter_cutter, nullptr},
    {3, 12, 9, write_standard_insert, write_standard_insert_holder},
    {4, 14, 9, write_groove_insert, write_groove_holder},
    {5, 13, 9, write_sharp_thread_insert, write_thread_holder},
    {7, 14, 9, write_barrel_cutter, nullptr},
    {8, 12, 7, write_two_radius_cutter, nullptr},
    {301, 12, 9, write_button_insert, write_button_holder},
    {302, 12, 9, write_standard_insert, write_standard_insert_holder},
    {401, 14, 9, write_groove_insert, write_groove_holder},
    {501, 13, 9, write_round_thread_insert, write_round_thread_holder},
    {502, 13, 9, write_flat_thread_insert, write_thread_holder},
}};

}  // namespace

int kind_code(double p0) { return int_part(p0); }

ToolRecord make_tool_record(std::string name, const ToolParams& p) {
  ToolRecord tool;
  tool.name = std::move(name);
  tool.p = p;
  // An unsupported code leaves the tool number, holder flag and teeth at their zero defaults.
  if (const ToolKind* kind = find_tool_kind(kind_code(p[0]))) {
    tool.tool_number = p[kind->number_param];
    tool.holder = kind->holder ? 1 : 0;
    tool.teeth = int_part(p[kind->teeth_param]);
  }
  return tool;
}

const ToolKind* find_tool_kind(int code) {
  for (const ToolKind& kind : kToolKinds) {
    if (kind.code == code) return &kind;
  }
  return nullptr;
}

}  // namespace hlm
