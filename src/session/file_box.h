// The host's file box: the one place where it is shown and its answer read.
#pragma once

#include <optional>
#include <source_location>
#include <string>
#include <string_view>

namespace hlm {

// Shows the file box titled and prompted with `prompt`, listing files that
// match `filter` and proposing `default_name`. The name chosen; nullopt when
// the user cancelled or the box could not be shown (the host's status then
// reported under `source`).
std::optional<std::string> ask_file_name(
    std::string_view prompt, std::string_view filter, std::string_view default_name,
    const char* source, std::source_location where = std::source_location::current());

// The name with `extension` appended when it holds no "." at all (a dot in a
// directory counts).
std::string with_default_extension(std::string name, std::string_view extension);

}  // namespace hlm
