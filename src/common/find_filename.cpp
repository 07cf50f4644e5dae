// The search for a file that a template or machine file names.
#include <sys/stat.h>

#include <array>
#include <string>

#include "dirfile.h"
#include "filexist.h"
#include "fio.h"
#include "str.h"

namespace {

// The five spellings of a name tried in each place, in search order.
std::array<std::string, 5> spellings(std::string_view name) {
  const std::string e = expanded_path(name);
  const std::string f = getfile(e, '/');
  // With "}" as separator a leading ${...} reference that no separator
  // follows is dropped as well.
  const std::string g = getfile(e, '}');
  std::string u = f;
  str_upper(u);
  std::string l = f;
  str_lower(l);
  return {e, f, g, u, l};
}

// A candidate is taken when it opens for reading; a directory is not a file.
bool readable_file(const std::string& candidate) {
  if (is_dir(candidate)) return false;
  return fio_open(candidate, "r") != nullptr;
}

}  // namespace

std::optional<std::string> find_filename(std::string_view name,
                                         std::optional<std::string_view> ref) {
  const auto names = spellings(name);
  for (const auto& candidate : names) {
    if (readable_file(candidate)) return candidate;
  }
  if (ref) {
    const std::string dir = getdir(expanded_path(*ref), '/');
    for (const auto& n : names) {
      std::string candidate = makepath(dir, n, '/');
      if (readable_file(candidate)) return candidate;
    }
  }
  if (const auto library = halmor_getenv("HALMOR_LIBRARY"); library && !library->empty()) {
    for (const auto& n : names) {
      std::string candidate = makepath(*library, n, '/');
      if (readable_file(candidate)) return candidate;
    }
  }
  return std::nullopt;
}
