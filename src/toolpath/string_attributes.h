// String attributes of the work part, read, assigned and deleted with every
// host status reported under the caller's source name and line.
#pragma once

#include <optional>
#include <source_location>
#include <string>

#include "uf.h"

namespace hlm::toolpath {

// The attribute's text, or nullopt when the part has none of that title.
std::optional<std::string> read_string_attribute(
    tag_t part, const std::string& title, const char* source,
    std::source_location where = std::source_location::current());
// 0 when assigned; the host refuses values above 132 characters.
int assign_string_attribute(tag_t part, const std::string& title, const std::string& text,
                            const char* source,
                            std::source_location where = std::source_location::current());
void delete_string_attribute(tag_t part, const std::string& title, const char* source,
                             std::source_location where = std::source_location::current());

}  // namespace hlm::toolpath
