#include "toolpath/toolpath_file_names.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <set>

namespace hlm {

namespace toolpath {
namespace {

// Everything of the name before the number.
std::string name_prefix(std::string_view dir, std::string_view base, std::string_view group) {
  std::string prefix(dir);
  if (!dir.empty() && !dir.ends_with('/')) prefix += '/';
  prefix.append(base).append("_").append(group).append("_");
  return prefix;
}

// The number an entry carries when it is named by the prefix and extension.
std::optional<int> carried_number(std::string_view entry, std::string_view prefix,
                                  std::string_view ext) {
  if (entry.size() <= prefix.size() + ext.size()) return std::nullopt;
  if (!entry.starts_with(prefix) || !entry.ends_with(ext)) return std::nullopt;
  const std::string_view digits =
      entry.substr(prefix.size(), entry.size() - prefix.size() - ext.size());
  if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  int number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
  return number;
}

}  // namespace

std::string_view toolpath_extension(int tp_type) { return tp_type == 0 ? ".cls" : ".ptp"; }

std::string toolpath_file_name(std::string_view dir, std::string_view base, std::string_view group,
                               int number, std::string_view ext) {
  std::string name = name_prefix(dir, base, group);
  name += std::to_string(number);
  name += ext;
  return name;
}

int free_toolpath_number(const std::vector<std::string>& entries, std::string_view dir,
                         std::string_view base, std::string_view group, std::string_view ext) {
  const std::string prefix = name_prefix(dir, base, group);
  std::set<int> carried;
  for (const std::string& entry : entries) {
    if (const std::optional<int> number = carried_number(entry, prefix, ext)) {
      carried.insert(*number);
    }
  }
  int number = 0;
  while (carried.contains(number)) ++number;
  return number;
}

}  // namespace toolpath

}  // namespace hlm
