// Splitting paths into directory and file name, and joining them.
#include <algorithm>

#include "common/paths_and_files.h"
#include "common/string_utils.h"

namespace hlm {
namespace {

// Position of the last separator: `sep`, "/" or "\"; npos when there is none.
std::size_t last_separator(std::string_view path, char sep) {
  for (std::size_t i = path.size(); i > 0; --i) {
    const char c = path[i - 1];
    if (c == sep || c == '/' || c == '\\') return i - 1;
  }
  return std::string_view::npos;
}

std::size_t file_begin(std::string_view path, char sep) {
  const std::size_t cut = last_separator(path, sep);
  return cut == std::string_view::npos ? 0 : cut + 1;
}

// Every "/" and "\" becomes sep; "]" ends a directory on systems whose paths
// must not be rewritten.
void use_separator(std::string& text, char sep) {
  if (sep == ']') return;
  std::replace_if(
      text.begin(), text.end(), [](char c) { return c == '/' || c == '\\'; }, sep);
}

}  // namespace

std::string getdir(std::string_view path, char sep) {
  return std::string(path.substr(0, file_begin(path, sep)));
}

std::string getfile(std::string_view path, char sep) {
  return std::string(path.substr(file_begin(path, sep)));
}

std::string makepath(std::string_view dir, std::string_view file, char sep) {
  std::string d = strip_spaces(dir);
  std::string f = strip_spaces(file);
  use_separator(d, sep);
  use_separator(f, sep);
  if (!d.empty() && d.back() != sep) d += sep;
  return d + f;
}

}  // namespace hlm
