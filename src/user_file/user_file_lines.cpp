// Filling the user file's line patterns.
#include "user_file/user_file_lines.h"

#include <vector>

namespace hlm {

void UsrText::put(std::string_view pattern, std::initializer_list<std::string_view> values) {
  const std::vector<PatternValue> holes(values.begin(), values.end());
  append_pattern(text_, pattern, holes);
}

void UsrText::put_all(std::span<const std::string_view> lines) {
  for (std::string_view line : lines) text_.append(line);
}

std::string dfmt6(double value) { return dfmt(value, 6); }

}  // namespace hlm
