// Trimming, case, comparison ignoring case, escaping and unique name lists.
#include <algorithm>
#include <array>
#include <optional>

#include "common/string_utils.h"

namespace hlm {
namespace {

// White space and control characters, as the POSIX locale classes them.
// Bytes above 127 are kept: they belong to multi-byte (UTF-8) names.
bool is_removable(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u <= 0x20 || u == 0x7f;
}

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

struct Escape {
  char raw;
  char code;
};

// The escapes of the tool library file: raw character and the letter after
// the backslash.
constexpr std::array<Escape, 9> kEscapes = {{
    {'\a', 'a'},
    {'\b', 'b'},
    {'\t', 't'},
    {'\n', 'n'},
    {'\v', 'v'},
    {'\f', 'f'},
    {'\r', 'r'},
    {'"', '"'},
    {'\\', '\\'},
}};

std::optional<char> escape_code(char raw) {
  for (const auto& e : kEscapes) {
    if (e.raw == raw) return e.code;
  }
  return std::nullopt;
}

// Reading back accepts the letters in either case.
char unescaped(char code) {
  for (const auto& e : kEscapes) {
    if (e.code == lower(code)) return e.raw;
  }
  return code;
}

void convert_character_out(char c, std::string& out) {
  if (auto code = escape_code(c)) {
    out += '\\';
    out += *code;
  } else {
    out += c;
  }
}

}  // namespace

std::string strip_whitespace(std::string_view source) {
  const auto begin = std::find_if_not(source.begin(), source.end(), is_removable);
  const auto end = std::find_if_not(source.rbegin(), source.rend(), is_removable).base();
  return begin < end ? std::string(begin, end) : std::string();
}

std::string strip_spaces(std::string_view source) {
  const auto begin = source.find_first_not_of(' ');
  if (begin == std::string_view::npos) return {};
  return std::string(source.substr(begin, source.find_last_not_of(' ') - begin + 1));
}

void str_upper(std::string& text) { std::transform(text.begin(), text.end(), text.begin(), upper); }

void str_lower(std::string& text) { std::transform(text.begin(), text.end(), text.begin(), lower); }

int anystrmatch(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (upper(a[i]) != upper(b[i])) return 0;
  }
  return 1;
}

std::string convert_string_out(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) convert_character_out(c, out);
  return out;
}

std::string convert_string_in(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A lone backslash at the very end has nothing to escape and stays.
    if (text[i] == '\\' && i + 1 < text.size()) {
      out += unescaped(text[++i]);
    } else {
      out += text[i];
    }
  }
  return out;
}

bool UniqueNames::add(std::string_view name) {
  std::string key(name);
  str_upper(key);
  if (!keys_.insert(std::move(key)).second) return false;
  names_.emplace_back(name);
  return true;
}

}  // namespace hlm
