// Number texts, the one place where the plug-in turns numbers into text:
// "%f"/"%lf" fixed six decimals byte-identical to C's printf (fast enough for
// model files of millions of numbers), the trimmed texts of attributes and
// the user file, and line patterns with holes for values.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace hlm {

// The longest text format_fixed6 writes: sign, 309 integer digits, point and
// six decimals.
inline constexpr std::size_t kFixed6MaxChars = 320;

// Writes `value` as "%lf" would at `out` (room for kFixed6MaxChars) and
// returns the end; no terminating NUL.
char* format_fixed6(char* out, double value);
// The same as a string.
std::string fixed6(double value);

// printf "%.*f" of the value; a negative precision counts as none given (6).
std::string fixed(double value, int precision);
// Fixed decimals, then trailing zeros and a trailing point dropped; "0" for
// zero (also -0.0); "dfmt(): Internal Error" above 1e31 in magnitude.
std::string dfmt(double value, int precision);
// "%d".
std::string int_text(long long value);

// One value for a pattern hole: a real ("%f", six decimals), an integer
// ("%d") or a text ("%s"), printed as printf prints it for its hole.
using PatternValue = std::variant<double, long long, std::string_view>;

// Appends `pattern` with each hole ("%s", "%d", "%f") replaced by the next
// value (a missing value leaves the hole empty). Values are never taken as
// patterns, and no value can run the text past a limit.
void append_pattern(std::string& out, std::string_view pattern,
                    std::span<const PatternValue> values);

// append_pattern with the values given as arguments: reals, integers, texts.
template <class... Args>
void appendf(std::string& out, std::string_view pattern, const Args&... args) {
  const auto value = [](const auto& arg) -> PatternValue {
    using T = std::decay_t<decltype(arg)>;
    if constexpr (std::is_floating_point_v<T>) {
      return static_cast<double>(arg);
    } else if constexpr (std::is_integral_v<T>) {
      return static_cast<long long>(arg);
    } else {
      return std::string_view(arg);
    }
  };
  if constexpr (sizeof...(Args) == 0) {
    append_pattern(out, pattern, {});
  } else {
    const PatternValue values[] = {value(args)...};
    append_pattern(out, pattern, values);
  }
}

}  // namespace hlm
