// The cutter sections of each tool kind: the lines that follow the
// identification lines of a tool block, from the tool type to the closing
// brace of CUTTER.
#pragma once

#include <string>

#include "tool_records/tool_kinds.h"

namespace hlm {

// Gauge point of a milling tool: its height, or `default_length` when the
// height is not set.
void write_milling_gauge(double height, double default_length, std::string& out);
// Gauge point of a turning tool; no line when either coordinate is not set.
void write_turning_gauge(double x, double z, std::string& out);

// Milling kinds.
void write_ten_parameter_cutter(const ToolParams& p, std::string& out);    // 1
void write_seven_parameter_cutter(const ToolParams& p, std::string& out);  // 2
void write_barrel_cutter(const ToolParams& p, std::string& out);           // 7
void write_two_radius_cutter(const ToolParams& p, std::string& out);       // 8

// Turning kinds.
void write_button_insert(const ToolParams& p, std::string& out);        // 301
void write_standard_insert(const ToolParams& p, std::string& out);      // 3, 302
void write_groove_insert(const ToolParams& p, std::string& out);        // 4, 401
void write_sharp_thread_insert(const ToolParams& p, std::string& out);  // 5
void write_round_thread_insert(const ToolParams& p, std::string& out);  // 501
void write_flat_thread_insert(const ToolParams& p, std::string& out);   // 502

}  // namespace hlm
