// Splitting paths into directory and file name, and joining them.
#include "dirfile.h"

#include <algorithm>

#include "fio.h"
#include "str.h"

namespace {

// Position of the last separator: `sep`, "/" or "\"; npos when there is none.
std::size_t last_separator(std::string_view path, char sep) {
  for (std::size_t i = path.size(); i > 0; --i) {
    const char c = path[i - 1];
    if (c == sep || c == '/' || c == '\\') return i - 1;
  }
  return std::string_view::npos;
}

}  // namespace

std::string get_dirfile(std::string_view path, int which, char sep) {
  const std::size_t cut = last_separator(path, sep);
  const std::size_t file_begin = cut == std::string_view::npos ? 0 : cut + 1;
  if (which == 1) return std::string(path.substr(0, file_begin));
  return std::string(path.substr(file_begin));
}

std::string getdir(std::string_view path, char sep) { return get_dirfile(path, 1, sep); }

std::string getfile(std::string_view path, char sep) { return get_dirfile(path, 2, sep); }

std::string getdir_expanded(std::string_view path, char sep) {
  return get_dirfile(expanded_path(path), 1, sep);
}

std::string getfile_expanded(std::string_view path, char sep) {
  return get_dirfile(expanded_path(path), 2, sep);
}

void swap_dirchar(std::string& text, char sep) {
  // "]" ends a directory on systems whose paths must not be rewritten.
  if (sep == ']') return;
  std::replace_if(
      text.begin(), text.end(), [](char c) { return c == '/' || c == '\\'; }, sep);
}

std::string makepath(std::string_view dir, std::string_view file, char sep) {
  std::string d = strip_spaces(dir);
  std::string f = strip_spaces(file);
  swap_dirchar(d, sep);
  swap_dirchar(f, sep);
  if (!d.empty() && d.back() != sep) d += sep;
  return d + f;
}
