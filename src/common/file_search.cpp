// The search for a file that a template or machine file names.
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <string>

#include "common/paths_and_files.h"
#include "common/string_utils.h"

namespace hlm {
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

// A candidate is taken when it is a regular file that opens for reading. A
// directory opens for reading too, and a FIFO would block the open until some
// writer came, so the status is asked first and the open never waits.
bool readable_file(const std::string& candidate) {
  const auto name = system_path(expanded_path(candidate));
  if (!name) return false;
  struct stat info {};
  if (::stat(name->c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  const int fd = ::open(name->c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  ::close(fd);
  return true;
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

}  // namespace hlm
