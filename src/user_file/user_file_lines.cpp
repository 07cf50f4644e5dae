// Filling the user file's line patterns.
#include "user_file/user_file_lines.h"

#include <algorithm>
#include <vector>

namespace hlm {

namespace {

// The first word of a line pattern: its keyword.
std::string keyword_of(std::string_view pattern) {
  // Skips leading blanks and tabs and stops at a blank, tab, "(", "=" or line feed, so "\t\t
  // BEGIN_STL_FILE (%s)\n" gives "BEGIN_STL_FILE"; an all-blank pattern gives "".
  const std::size_t begin = pattern.find_first_not_of(" \t");
  if (begin == std::string_view::npos) return {};
  const std::size_t end = pattern.find_first_of(" \t(=\n", begin);
  return std::string(pattern.substr(begin, end == std::string_view::npos ? end : end - begin));
}

}  // namespace

bool fits_user_file_line(std::string_view value) {
  return std::none_of(value.begin(), value.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    // Tab and line feed are rejected too; bytes from 0x80 up pass.
    return u < 0x20 || u == 0x7f;
  });
}

void UsrText::put(std::string_view pattern, std::initializer_list<std::string_view> values) {
  // Only the first unwritable value is kept, and the line is appended anyway, so the text is
  // complete but flagged; callers check unwritable() before writing.
  if (!unwritable_) {
    const auto bad = std::find_if_not(values.begin(), values.end(), fits_user_file_line);
    if (bad != values.end()) unwritable_ = UnwritableValue{keyword_of(pattern), std::string(*bad)};
  }
  const std::vector<PatternValue> holes(values.begin(), values.end());
  append_pattern(text_, pattern, holes);
}

void UsrText::put_all(std::span<const std::string_view> lines) {
  for (std::string_view line : lines) text_.append(line);
}

std::string dfmt6(double value) { return dfmt(value, 6); }

}  // namespace hlm
