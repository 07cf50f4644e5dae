// Names of generated toolpath files: OUTPUT_DIR, FILE_NAME, the program
// group's name and a number, with the extension of the toolpath type.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "session/output_names.h"

namespace hlm {

namespace toolpath {

// ".cls" for APT (0), ".ptp" for G-code.
std::string_view toolpath_extension(int tp_type);

// "<dir>/<base>_<group>_<number><ext>", named by output_file_name: no second
// "/" after a directory that ends in one, and no directory part at all for an
// empty directory.
std::string toolpath_file_name(const OutputNames& names, std::string_view group, int number,
                               std::string_view ext);

// The lowest number that no entry named by the same directory, base, group
// and extension carries, so that a new file never replaces a listed one.
int free_toolpath_number(const std::vector<std::string>& entries, const OutputNames& names,
                         std::string_view group, std::string_view ext);

}  // namespace toolpath

}  // namespace hlm
