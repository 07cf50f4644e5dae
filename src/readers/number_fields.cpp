/*
 * Parses the numbers and word lists of the text readers. The decimal and integer parsers check the
 * printed shape by hand, then hand the text to std::from_chars. The splitting helpers return views
 * into the caller's text, so that text must outlive the result.
 */
#include "readers/number_fields.h"

#include <charconv>
#include <system_error>

namespace hlm::readers {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_blank(char c) { return c == ' ' || c == '\t'; }

// The length of the digit run at the start of `text`.
std::size_t digit_run(std::string_view text) {
  std::size_t n = 0;
  while (n < text.size() && is_digit(text[n])) ++n;
  return n;
}

}  // namespace

std::optional<double> parse_decimal(std::string_view text) {
  std::string_view body = text;
  if (!body.empty() && body.front() == '-') body.remove_prefix(1);
  // from_chars reads these spellings itself, and "-nan" and "-inf" take this path too.
  if (body == "nan" || body == "inf") {
    double value = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
  }
  const std::size_t whole = digit_run(body);
  if (whole == 0) return std::nullopt;
  // The shape is checked before from_chars, which would also take exponents: "-2.50" passes, while
  // "1.", ".5" and "1e5" fail here.
  if (whole < body.size()) {
    if (body[whole] != '.') return std::nullopt;
    const std::string_view fraction = body.substr(whole + 1);
    if (fraction.empty() || digit_run(fraction) != fraction.size()) return std::nullopt;
  }
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A value beyond a double's range makes from_chars report an error, giving nullopt. The parse
  // must also reach the last character.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<int> parse_integer(std::string_view text) {
  std::string_view body = text;
  if (!body.empty() && body.front() == '-') body.remove_prefix(1);
  if (body.empty() || digit_run(body) != body.size()) return std::nullopt;
  int value = 0;
  // Too many digits for an int give result_out_of_range, and so nullopt.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string_view trim_blanks(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

std::vector<std::string_view> split_words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && is_blank(text[at])) ++at;
    const std::size_t start = at;
    while (at < text.size() && !is_blank(text[at])) ++at;
    // Empty or blank-only text yields no words.
    if (at > start) words.push_back(text.substr(start, at - start));
  }
  return words;
}

std::optional<std::vector<std::string_view>> tuple_items(std::string_view text) {
  text = trim_blanks(text);
  if (text.size() < 2 || text.front() != '(' || text.back() != ')') return std::nullopt;
  text = text.substr(1, text.size() - 2);
  // Inner parentheses reject the list. "()" gives one empty item, and "(1,,2)" gives an empty
  // middle one, which parse_decimals then rejects.
  if (text.find_first_of("()") != std::string_view::npos) return std::nullopt;
  std::vector<std::string_view> items;
  for (std::size_t start = 0;;) {
    const std::size_t comma = text.find(',', start);
    items.push_back(trim_blanks(text.substr(start, comma - start)));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return items;
}

// An empty list gives an empty vector, not nullopt; the first bad item ends the parse.
std::optional<std::vector<double>> parse_decimals(const std::vector<std::string_view>& items) {
  std::vector<double> values;
  values.reserve(items.size());
  for (std::string_view item : items) {
    const std::optional<double> value = parse_decimal(item);
    if (!value) return std::nullopt;
    values.push_back(*value);
  }
  return values;
}

std::optional<Vec3> parse_vec3_words(std::string_view text) {
  const std::vector<std::string_view> words = split_words(text);
  if (words.size() != 3) return std::nullopt;
  const auto values = parse_decimals(words);
  if (!values) return std::nullopt;
  return Vec3{(*values)[0], (*values)[1], (*values)[2]};
}

}  // namespace hlm::readers
