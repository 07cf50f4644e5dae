// The kinds of tool the library understands: where each kind keeps its tool
// number and teeth count, and which writers tell its cutter and holder.
#pragma once

#include <array>
#include <string>

#include "tool_records/tool_record.h"

namespace hlm {

// Appends one record section for the row `p`.
using RecordWriter = void (*)(const ToolParams& p, std::string& out);

struct ToolKind {
  int code;
  int number_param;     // row position of the tool number
  int teeth_param;      // row position of the teeth count
  RecordWriter cutter;  // the lines after the identification lines
  RecordWriter holder;  // nullptr: the kind has no holder record
};

// The kind code of a row: p0 with its fraction dropped; 0 (unsupported) when
// p0 is not a number an int can hold.
int kind_code(double p0);
// The table entry of a code, nullptr for an unsupported code.
const ToolKind* find_tool_kind(int code);

}  // namespace hlm
