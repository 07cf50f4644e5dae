// The tool library file: tools of the CAM setup, described by the
// tool-describing GRIP program, written as cutter and holder blocks.
#pragma once

#include <array>
#include <optional>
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

// The GRIP program's text and number arrays: 300 texts of 133 bytes and 300
// rows of 19 numbers, each laid out contiguously as the program reads them.
using GripName = std::array<char, kToolNameBufsize>;
using GripNames = std::array<GripName, kMaxTools>;
using GripRow = std::array<double, kToolParams>;
using GripRows = std::array<GripRow, kMaxTools>;
static_assert(sizeof(GripNames) == kMaxTools * kToolNameBufsize);
static_assert(sizeof(GripRows) == kMaxTools * kToolParams * sizeof(double));

// Collects and describes the tools, sets *count, writes the file at `path`.
void makeTlsFile(const std::string& path, int units, ToolTable& tools, int* count);

// Collects the tool names of the program order, has the GRIP program describe
// them and fills `tools`; *count gets the number of tools described. 0 on
// success, 1 without program path, setup or description, 2 without program
// root, else the status of the member cycling.
int getToolData(ToolTable& tools, double* count);

// Member callback of the name collection: adds the tool name of an
// operation to the text list `list` (a dl_head*) once. Always 1 (go on).
logical lookupToolNames(tag_t member, void* list);

// Turns the first n GRIP rows into tool records and numbers the tools that
// came without a number.
void fillTools(const GripNames& names, const GripRows& rows, int n, ToolTable& tools);

// The cutter text that opens a tool's block; stores the teeth count in `tool`.
std::string printCutter(ToolRecord& tool, int units);
// The HOLDER section of a turning tool; empty for kinds without a holder.
std::string printHolder(const ToolRecord& tool);

// Where the GRIP program lies: UGII_VENDOR_DIR/application/hlmgettoollist.grx,
// else UGALLIANCE_DIR/vendor/application/hlmgettoollist.grx; nullopt when
// neither variable is defined.
std::optional<std::string> grip_program_path();

// Returns the tool library's state (its file-writing fault seam) to the start.
void reset_tools();
