// The texts of the stand-in host's toolpath files: numbers written whole and
// exact, and names kept inside the record that carries them
// (docs/toolpath-files.md).
#pragma once

#include <string>
#include <string_view>

namespace hlm::sim {

// printf "%.<decimals>f" of the value, whole at any magnitude: every digit
// of 1e300 is written, nothing is cut or wrapped.
std::string toolpath_decimal(double value, int decimals);

// A number that the format holds as a whole number (a tool's number, its
// kind): the value's whole part (toward zero), every digit written
// ("10000000000" for 1e10, "-7" for -7.9, "0" for -0.5).
std::string toolpath_whole_number(double value);

// A name in a cutter-location record: each control character (a byte below
// 0x20, or 0x7F) becomes '?', so that a name never ends its record.
std::string cls_name(std::string_view name);

// A name in a G-code comment: control characters as in cls_name, and '('
// and ')' become '[' and ']', so that a name can neither close the comment
// nor open another.
std::string gcode_comment_name(std::string_view name);

}  // namespace hlm::sim
