// Environment lookup and the expansion of references in paths.
#include <cstdlib>

#include "common/paths_and_files.h"

namespace hlm {
namespace {

// Characters of a name written after a bare "$".
constexpr std::string_view kNameChars =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_";

// Each substitution restarts the search from the front so that values holding
// references are expanded in turn; the cap ends a variable that refers to
// itself. References left after the cap stay as written.
constexpr int kMaxSubstitutions = 64;

// A reference: the "$" at `dollar`, its name, and where the rest begins.
struct Reference {
  std::string name;
  std::size_t rest;
};

Reference read_reference(const std::string& text, std::size_t dollar) {
  std::size_t begin = dollar + 1;
  if (begin < text.size() && text[begin] == '{') {
    ++begin;
    const std::size_t close = text.find('}', begin);
    // Without a closing brace the name runs to the end.
    if (close == std::string::npos) return {text.substr(begin), text.size()};
    return {text.substr(begin, close - begin), close + 1};
  }
  std::size_t end = text.find_first_not_of(kNameChars, begin);
  if (end == std::string::npos) end = text.size();
  return {text.substr(begin, end - begin), end};
}

}  // namespace

std::optional<std::string> system_path(std::string_view path) {
  if (path.empty() || path.find('\0') != std::string_view::npos) return std::nullopt;
  return std::string(path);
}

std::optional<std::string> halmor_getenv(std::string_view name) {
  const auto key = system_path(name);
  if (!key) return std::nullopt;
  const char* value = std::getenv(key->c_str());
  if (!value) return std::nullopt;
  return std::string(value);
}

std::string expanded_path(std::string_view path) {
  std::string text(path);
  int substitutions = 0;
  std::size_t dollar = text.find('$');
  while (dollar != std::string::npos) {
    const Reference ref = read_reference(text, dollar);
    const auto value = substitutions < kMaxSubstitutions ? halmor_getenv(ref.name) : std::nullopt;
    if (value) {
      text = text.substr(0, dollar) + *value + text.substr(ref.rest);
      ++substitutions;
      dollar = text.find('$');
    } else {
      dollar = text.find('$', dollar + 1);
    }
  }
  return text;
}

}  // namespace hlm
