// Numbers and names as the toolpath writers put them into their records.
#include "toolpath_text.h"

#include <cmath>

#include "common/number_text.h"

namespace hlm::sim {

namespace {

bool is_control(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F;
}

}  // namespace

std::string toolpath_decimal(double value, int decimals) { return fixed(value, decimals); }

std::string toolpath_whole_number(double value) {
  // Adding zero turns the -0 of a small negative value into 0.
  return fixed(std::trunc(value) + 0.0, 0);
}

std::string cls_name(std::string_view name) {
  std::string text(name);
  for (char& c : text) {
    if (is_control(c)) c = '?';
  }
  return text;
}

std::string gcode_comment_name(std::string_view name) {
  std::string text = cls_name(name);
  for (char& c : text) {
    if (c == '(') c = '[';
    if (c == ')') c = ']';
  }
  return text;
}

}  // namespace hlm::sim
