// Counting a text in a file of hundreds of megabytes (the records of a model
// file), read in large pieces on two threads, each reading half the file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hlm {

// How often `needle` (not empty, and not overlapping itself, as "facet " or
// "\n") occurs in the file; 0 when the file cannot be read.
std::uint64_t count_in_file(const std::string& path, std::string_view needle);

// Lines of the file: its newlines, and one more for text after the last.
std::uint64_t lines_in_file(const std::string& path);

}  // namespace hlm
