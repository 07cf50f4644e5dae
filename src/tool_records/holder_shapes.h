// The HOLDER sections of the turning kinds: one block placed against the
// insert.
#pragma once

#include <string>

#include "tool_records/tool_kinds.h"

namespace hlm {

void write_button_holder(const ToolParams& p, std::string& out);           // 301
void write_standard_insert_holder(const ToolParams& p, std::string& out);  // 3, 302
void write_groove_holder(const ToolParams& p, std::string& out);           // 4, 401
void write_thread_holder(const ToolParams& p, std::string& out);           // 5, 502
void write_round_thread_holder(const ToolParams& p, std::string& out);     // 501

}  // namespace hlm
