// The row layout of each tool kind as the cutter and holder records read it,
// with the position of the tool number. Where one number plays two roles
// (the gauge z of grooving and threading inserts is also their teeth count)
// it has one name.
#include "tool_parameters.h"

#include <vector>

namespace hlm::sim {
namespace {

// One name list can serve several kind codes, as the grooving entry does for 4 and 401.
struct KindNames {
  std::vector<int> kinds;
  std::vector<ToolParameterName> names;
};

// Each index is the position among p1 ... p18; positions 10 and 11 carry no name for these
// inserts.
const std::vector<ToolParameterName> kStandardInsert = {{"nose_radius", 1},
                                                        {"hand", 2},
                                                        {"size", 3},
                                                        {"holder_length", 4},
                                                        {"angle_b", 5},
                                                        {"angle_a", 6},
                                                        {"gauge_z", 7},
                                                        {"gauge_x", 8},
                                                        {"teeth", 9},
                                                        {"tool_number", 12},
                                                        {"holder_thickness", 13}};

// The base list is taken by value, so the shared list stays unchanged and the extra name is added
// at the end of a copy.
std::vector<ToolParameterName> with(std::vector<ToolParameterName> names, ToolParameterName extra) {
  names.push_back(extra);
  return names;
}

// This list has no teeth entry, because gauge_z at 8 is that number here.
const std::vector<ToolParameterName> kThreadInsert = {{"height", 1},
                                                      {"holder_width", 3},
                                                      {"holder_length", 4},
                                                      {"left_flank_angle", 5},
                                                      {"right_flank_angle", 6},
                                                      {"gauge_z", 8},
                                                      {"gauge_x", 9},
                                                      {"tool_number", 13},
                                                      {"right_flank_position", 14},
                                                      {"left_flank_position", 15}};

// The table is built once, on the first call, and lives until the program ends, so the spans
// handed out by tool_parameter_names stay valid. The names view string literals of static storage.
// Each entry's tool_number index matches the position map that toolpath output uses, for example
// 14 for kinds 4 and 401 and 13 for kinds 5, 501 and 502.
const std::vector<KindNames>& kind_table() {
  static const std::vector<KindNames> table = {
      {{1},
       {{"diameter", 1},
        {"lower_radius", 2},
        {"length", 3},
        {"taper_angle", 4},
        {"tip_angle", 5},
        {"flute_length", 6},
        {"teeth", 7},
        {"gauge_height", 8},
        {"tool_number", 12},
        {"lower_radius_x", 13},
        {"lower_radius_y", 14},
        {"upper_radius", 15},
        {"upper_radius_x", 16},
        {"upper_radius_y", 17}}},
      {{2},
       {{"diameter", 1},
        {"corner_radius", 2},
        {"length", 3},
        {"point_angle", 4},
        {"flute_length", 5},
        {"teeth", 6},
        {"gauge_height", 8},
        {"tool_number", 11}}},
      {{7},
       {{"diameter", 1},
        {"barrel_radius", 2},
        {"lower_corner_radius", 3},
        {"upper_corner_radius", 4},
        {"length", 5},
        {"flute_length", 6},
        {"barrel_centre_height", 7},
        {"shank_diameter", 8},
        {"teeth", 9},
        {"gauge_height", 11},
        {"tool_number", 14}}},
      {{8},
       {{"diameter", 1},
        {"lower_corner_radius", 2},
        {"upper_corner_radius", 3},
        {"length", 4},
        {"flute_length", 5},
        {"shank_diameter", 6},
        {"teeth", 7},
        {"gauge_height", 9},
        {"tool_number", 12}}},
      {{301},
       {{"button_radius", 1},
        {"hand", 2},
        {"holder_width", 3},
        {"holder_length", 4},
        {"gauge_z", 7},
        {"gauge_x", 8},
        {"teeth", 9},
        {"tool_number", 12},
        {"holder_thickness", 13}}},
      {{3}, kStandardInsert},
      {{302}, with(kStandardInsert, {"outer_size", 14})},
      {{4, 401},
       {{"width", 1},
        {"length", 2},
        {"side", 3},
        {"corner_radius_1", 4},
        {"corner_radius_2", 5},
        {"holder_length", 6},
        {"holder_height", 7},
        {"angle", 8},
        {"gauge_z", 9},
        {"gauge_x", 10},
        {"tool_number", 14},
        {"driven_point", 18}}},
      {{5}, kThreadInsert},
      {{501}, with(kThreadInsert, {"tip_radius", 17})},
      {{502}, with(kThreadInsert, {"tip_width", 16})},
  };
  return table;
}

}  // namespace

// The search is linear through the entries and their codes, and each code appears in only one
// entry. For example, kind 401 matches the second code of the grooving entry and gets its twelve
// names. An unknown kind falls through to an empty span.
std::span<const ToolParameterName> tool_parameter_names(int kind) {
  for (const KindNames& entry : kind_table()) {
    for (int k : entry.kinds) {
      if (k == kind) return entry.names;
    }
  }
  return {};
}

}  // namespace hlm::sim
