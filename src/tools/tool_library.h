// The tool library file: tools of the CAM setup, described by the
// tool-describing GRIP program, written as cutter and holder blocks.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "tool_records/tool_record.h"
#include "uf.h"

namespace hlm {

// The most tools the GRIP program describes in one call.
inline constexpr int kMaxTools = 300;
inline constexpr int kToolNameBufsize = 133;  // GRIP text length, NUL included

// The GRIP program's text and number arrays: 300 texts of 133 bytes and 300
// rows of 19 numbers, each laid out contiguously as the program reads them.
using GripName = std::array<char, kToolNameBufsize>;
using GripNames = std::array<GripName, kMaxTools>;
using GripRow = std::array<double, kToolParams>;
using GripRows = std::array<GripRow, kMaxTools>;
static_assert(sizeof(GripNames) == kMaxTools * kToolNameBufsize);
static_assert(sizeof(GripRows) == kMaxTools * kToolParams * sizeof(double));

// Collects and describes the tools and writes the file at `path`; returns the
// tools described (also when the file could not be written), none when they
// could not be described.
std::vector<ToolRecord> makeTlsFile(const std::string& path, int units);
// The tool library's text for these tools: a pure function of its arguments.
std::string tool_library_text(std::span<const ToolRecord> tools, int units);
// Writes the tools described as the tool library file at `path`; true when it
// is in place. A failure is shown with the path and its cause, and an
// earlier file stays as it was.
bool writeTlsFile(const std::string& path, int units, std::span<const ToolRecord> tools);

// What getToolData found: 0 on success, 1 without program path, setup or
// description, 2 without program root, else the status of the member
// cycling; and the tools described.
struct ToolData {
  int status = 0;
  std::vector<ToolRecord> tools;
};

// Collects the tool names of the program order and has the GRIP program
// describe them. Without any tool name there is nothing to describe, and the
// program is not called.
ToolData getToolData();

// Member callback of the name collection: adds the tool name of an
// operation to `names` (a UniqueNames*) once. Always 1 (go on).
logical lookupToolNames(tag_t member, void* names);

// Turns the first n GRIP rows into tool records and numbers the tools that
// came without a number.
std::vector<ToolRecord> fillTools(const GripNames& names, const GripRows& rows, int n);

// Where the GRIP program lies: UGII_VENDOR_DIR/application/hlmgettoollist.grx,
// else UGALLIANCE_DIR/vendor/application/hlmgettoollist.grx; nullopt when
// neither variable is defined.
std::optional<std::string> grip_program_path();

}  // namespace hlm
