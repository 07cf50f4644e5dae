// Filling the user file's line patterns and formatting its numbers.
#include "usr_lines.h"

#include <cstdio>
#include <vector>

#include "str.h"

namespace {

constexpr int kKeyDecimals = 6;

// The position of the next "%s", "%d" or "%f" at or after `from`.
std::size_t next_hole(std::string_view pattern, std::size_t from) {
  for (std::size_t at = pattern.find('%', from); at != std::string_view::npos;
       at = pattern.find('%', at + 1)) {
    if (at + 1 < pattern.size() &&
        std::string_view("sdf").find(pattern[at + 1]) != std::string_view::npos)
      return at;
  }
  return std::string_view::npos;
}

}  // namespace

void UsrText::put(std::string_view pattern, std::initializer_list<std::string_view> values) {
  auto value = values.begin();
  for (std::size_t at = 0;;) {
    const std::size_t hole = next_hole(pattern, at);
    if (hole == std::string_view::npos) {
      text_.append(pattern.substr(at));
      break;
    }
    text_.append(pattern.substr(at, hole - at));
    if (value != values.end()) text_.append(*value++);
    at = hole + 2;
  }
}

void UsrText::put_all(std::span<const std::string_view> lines) {
  for (std::string_view line : lines) text_.append(line);
}

std::string int_text(int value) { return std::to_string(value); }

std::string fixed_text(double value) {
  // Sized by a first call, so that no value can overrun the text.
  const int size = std::snprintf(nullptr, 0, "%f", value);
  if (size <= 0) return {};
  std::vector<char> buffer(static_cast<std::size_t>(size) + 1);
  std::snprintf(buffer.data(), buffer.size(), "%f", value);
  return std::string(buffer.data(), static_cast<std::size_t>(size));
}

std::string dfmt6(double value) { return dfmt(value, kKeyDecimals); }
