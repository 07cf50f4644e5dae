// The part document of the hlmhost export tests: a block (one tetrahedron),
// one end mill, one program group with one operation.
#pragma once

#include <string>

namespace hlm_host_test {

// A block (one tetrahedron), one end mill, one program group with one
// operation; `tool_kind` lets a case use a kind the tool library cannot
// write.
inline std::string part_document(int tool_kind = 2, bool with_operations = true) {
  std::string programs = with_operations ? R"(, "programs": [{"program": "ROUGH", "members": [
      {"operation": "FACE", "tool": "EM_10", "geometry": "MCS_MILL",
       "motion": [[0, 0, 10], [0, 0, 1], [10, 0, 1], [10, 10, 1]]}]}])"
                                         : "";
  return R"({
  "part": {"name": "/parts/block.prt", "units": "metric"},
  "coordinate_systems": [{"name": "MCS", "origin": [0, 0, 0], "x_axis": [1, 0, 0], "y_axis": [0, 1, 0]}],
  "solids": [{"name": "BLOCK", "triangles": [
    {"vertices": [[0, 0, 0], [0, 1, 0], [1, 0, 0]]},
    {"vertices": [[0, 0, 0], [1, 0, 0], [0, 0, 1]]},
    {"vertices": [[0, 0, 0], [0, 0, 1], [0, 1, 0]]},
    {"vertices": [[1, 0, 0], [0, 1, 0], [0, 0, 1]]}]}],
  "cam": {
    "post_names": ["MILL_3_AXIS", "MILL_5_AXIS"],
    "tools": [{"name": "EM_10", "params": [)" +
         std::to_string(tool_kind) +
         R"(, 10, 0, 50, 0, 20, 2, -939, -939, -939, -939, 1, -939, -939, -939, -939, -939, -939, -939]}],
    "geometry": [{"group": "MCS_MILL", "csys": "MCS"}])" +
         programs + R"(
  }
}
)";
}

}  // namespace hlm_host_test
