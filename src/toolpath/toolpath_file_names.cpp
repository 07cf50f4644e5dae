/*
 * Builds toolpath file names as the output_file_name of "_<group>_" followed by a number and an
 * extension. It also picks the lowest number that the listed entries with the same prefix and
 * extension do not yet carry. An entry with a different prefix or extension, with no digits or
 * with any non-digit in the middle is ignored when counting.
 */
#include "toolpath/toolpath_file_names.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <set>

#include "toolpath/process_options.h"

namespace hlm {

namespace toolpath {
namespace {

// Everything of the name before the number.
std::string name_prefix(const OutputNames& names, std::string_view group) {
  return output_file_name(names, "_" + std::string(group) + "_");
}

// The number an entry carries when it is named by the prefix and extension.
std::optional<int> carried_number(std::string_view entry, std::string_view prefix,
                                  std::string_view ext) {
  // At least one digit must lie between the prefix and the extension: with prefix "p_g_" and
  // extension ".cls", "p_g_.cls" is rejected.
  if (entry.size() <= prefix.size() + ext.size()) return std::nullopt;
  if (!entry.starts_with(prefix) || !entry.ends_with(ext)) return std::nullopt;
  const std::string_view digits =
      entry.substr(prefix.size(), entry.size() - prefix.size() - ext.size());
  if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  int number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  // from_chars fails for digits beyond the range of int, so such an entry is ignored rather than
  // wrapped.
  if (error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
  return number;
}

}  // namespace

std::string_view toolpath_extension(int tp_type) {
  // Any type other than kToolpathApt gives ".ptp".
  return tp_type == kToolpathApt ? ".cls" : ".ptp";
}

std::string toolpath_file_name(const OutputNames& names, std::string_view group, int number,
                               std::string_view ext) {
  std::string name = name_prefix(names, group);
  name += std::to_string(number);
  name += ext;
  return name;
}

int free_toolpath_number(const std::vector<std::string>& entries, const OutputNames& names,
                         std::string_view group, std::string_view ext) {
  const std::string prefix = name_prefix(names, group);
  std::set<int> carried;
  for (const std::string& entry : entries) {
    if (const std::optional<int> number = carried_number(entry, prefix, ext)) {
      carried.insert(*number);
    }
  }
  // For example, entries carrying 0, 1 and 3 give 2; with no matching entries the result is 0.
  int number = 0;
  while (carried.contains(number)) ++number;
  return number;
}

}  // namespace toolpath

}  // namespace hlm
