// Strings: trimming, letter case, comparison ignoring case, the escapes of
// the tool library file, and lists of names kept unique regardless of case.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace hlm {

// Copy without leading and trailing white space and control characters.
std::string strip_whitespace(std::string_view source);
// Copy without leading and trailing blanks (0x20 only).
std::string strip_spaces(std::string_view source);

void str_upper(std::string& text);
void str_lower(std::string& text);

// 1 when equal ignoring the case of a-z, else 0.
int anystrmatch(std::string_view a, std::string_view b);

// Escapes bell, backspace, tab, newline, vertical tab, form feed, carriage
// return, double quote and backslash for the tool library file.
std::string convert_string_out(std::string_view text);
// Undoes convert_string_out: a backslash and a letter of the table (in either
// case) give the character; a backslash and any other character give that
// character; a lone backslash at the end stays.
std::string convert_string_in(std::string_view text);

// Names in the order of their first appearance, each held once: a name that
// differs from a held one only in the case of a-z is not added again.
class UniqueNames {
 public:
  // True when `name` was added.
  bool add(std::string_view name);
  const std::vector<std::string>& names() const { return names_; }

 private:
  std::vector<std::string> names_;
  std::unordered_set<std::string> keys_;  // the names in upper case
};

}  // namespace hlm
