// Helpers of the tool library tests: tool rows, exact text blocks and numbers
// as the records print them.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "test_util.h"
#include "tool_records/tool_record.h"

namespace tools_test {

using namespace hlm;

using hlm::ToolRecord;

// A tool record named `name` whose row holds `values` (position, value),
// every other position 0, as the tool table makes it from the row.
inline ToolRecord tool_row(std::string name, std::initializer_list<std::pair<int, double>> values) {
  ToolParams p{};
  for (const auto& [position, value] : values) p[position] = value;
  return make_tool_record(std::move(name), p);
}

using hlm_test::lines;

// A number as C's "%f" writes it.
inline std::string f6(double value) {
  char text[512];
  std::snprintf(text, sizeof text, "%f", value);
  return text;
}

}  // namespace tools_test
