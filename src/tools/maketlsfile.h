// The tool library file: tools of the CAM setup, described by the
// tool-describing GRIP program, written as cutter and holder blocks.
#pragma once

#include <array>
#include <string>

#include "uf.h"

inline constexpr int kMaxTools = 300;
inline constexpr int kToolParams = 19;
inline constexpr int kToolNameBufsize = 133;  // GRIP text length, NUL included
inline constexpr double kParamNotSet = -939.0;

struct ToolRecord {
  std::string name;
  double tool_number = 0.0;
  std::array<double, kToolParams> p{};  // p0 = kind code
  int holder = 0;                       // 1 when the kind has a holder record
  int teeth = 0;                        // set when the cutter record is written
};

using ToolTable = std::array<ToolRecord, kMaxTools>;

// Collects and describes the tools, sets *count, writes the file at `path`.
void makeTlsFile(const std::string& path, int units, ToolTable& tools, int* count);
