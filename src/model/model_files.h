// The remembered model file of each kind: "Part" (design), "Stock", "Fixture".
#pragma once

#include <optional>
#include <string>
#include <string_view>

// A non-empty path is remembered for the kind; null or empty forgets it. Any
// other kind label changes nothing (labels are case-sensitive).
void set_model_file_name(std::string_view kind, const char* path);
std::optional<std::string> get_model_file_name(std::string_view kind);
void reset_model_file_names();
