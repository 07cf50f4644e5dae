// Number texts: fixed decimals byte-identical to printf "%.*f", with the
// trimming and the special texts of the attribute and user-file numbers, and
// the filling of line patterns.
#include <charconv>
#include <cmath>

#include "common/number_text.h"

namespace hlm {
namespace {

constexpr double kLargest = 1e31;
constexpr const char* kTooLarge = "dfmt(): Internal Error";

// Drops trailing zeros of the decimals and then a bare point. A text without
// a point has no decimals to drop (precision 0 must keep "100" whole).
void trim_decimals(std::string& text) {
  if (text.find('.') == std::string::npos) return;
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
}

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

void append_value(std::string& out, const PatternValue& value) {
  if (const double* real = std::get_if<double>(&value)) {
    char text[kFixed6MaxChars];
    out.append(text, format_fixed6(text, *real));
  } else if (const long long* integer = std::get_if<long long>(&value)) {
    out += int_text(*integer);
  } else {
    out += std::get<std::string_view>(value);
  }
}

}  // namespace

std::string fixed(double value, int precision) {
  if (precision < 0) precision = 6;
  // Sign, up to 309 integer digits, the point and the decimals.
  std::string text(static_cast<std::size_t>(precision) + 320, '\0');
  const auto result = std::to_chars(text.data(), text.data() + text.size(), value,
                                    std::chars_format::fixed, precision);
  text.resize(static_cast<std::size_t>(result.ptr - text.data()));
  return text;
}

std::string dfmt(double value, int precision) {
  if (value == 0.0) return "0";
  if (std::fabs(value) > kLargest) return kTooLarge;
  std::string text = fixed(value, precision);
  trim_decimals(text);
  return text;
}

std::string int_text(long long value) { return std::to_string(value); }

void append_pattern(std::string& out, std::string_view pattern,
                    std::span<const PatternValue> values) {
  auto value = values.begin();
  for (std::size_t at = 0;;) {
    const std::size_t hole = next_hole(pattern, at);
    if (hole == std::string_view::npos) {
      out.append(pattern.substr(at));
      return;
    }
    out.append(pattern.substr(at, hole - at));
    if (value != values.end()) append_value(out, *value++);
    at = hole + 2;
  }
}

}  // namespace hlm
