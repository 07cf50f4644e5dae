// Number texts: fixed decimals, byte-identical to printf "%.*f", with the
// trimming and the special texts of the attribute and user-file numbers.
#include <charconv>
#include <cmath>

#include "str.h"

namespace {

constexpr int kDefaultPrecision = 4;
constexpr double kLargest = 1e31;
constexpr const char* kTooLarge = "dfmt(): Internal Error";

int g_precision = kDefaultPrecision;

// printf "%.*f" of the value; like printf, a negative precision counts as
// none given, that is 6.
std::string fixed(double value, int precision) {
  if (precision < 0) precision = 6;
  // Sign, up to 309 integer digits, the point and the decimals.
  std::string text(static_cast<std::size_t>(precision) + 320, '\0');
  const auto result = std::to_chars(text.data(), text.data() + text.size(), value,
                                    std::chars_format::fixed, precision);
  text.resize(static_cast<std::size_t>(result.ptr - text.data()));
  return text;
}

// Drops trailing zeros of the decimals and then a bare point. A text without
// a point has no decimals to drop (precision 0 must keep "100" whole).
void trim_decimals(std::string& text) {
  if (text.find('.') == std::string::npos) return;
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
}

}  // namespace

std::string dfmt(double value, int precision) {
  if (value == 0.0) return "0";
  if (std::fabs(value) > kLargest) return kTooLarge;
  std::string text = fixed(value, precision);
  trim_decimals(text);
  return text;
}

std::string dstr(double value) { return dfmt(value, g_precision); }

void set_dfmt_precision(int precision) { g_precision = precision; }

std::string dfmt_0(double value, int precision) {
  if (std::fabs(value) > kLargest) return kTooLarge;
  return fixed(value, precision);
}

std::string dstr_0(double value) { return dfmt_0(value, g_precision); }

void str_reset() { g_precision = kDefaultPrecision; }
