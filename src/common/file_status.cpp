// File status tests and removal on environment-expanded paths.
#include <unistd.h>

#include "common/paths_and_files.h"

namespace hlm {

// Gives -1 without calling stat when no system path comes back or info is null; otherwise stat's
// own result, on the path exactly as given.
int halmor_stat(std::string_view path, struct stat* info) {
  const auto name = system_path(path);
  if (!name || !info) return -1;
  return ::stat(name->c_str(), info);
}

int hlm_file_exists(std::string_view path) {
  struct stat info {};
  // Any status that can be read counts, so an existing directory also gives 1.
  return halmor_stat(expanded_path(path), &info) == 0 ? 1 : 0;
}

int hlm_delete_file(std::string_view path) {
  const auto name = system_path(expanded_path(path));
  if (!name) return -1;
  return ::unlink(name->c_str());
}

}  // namespace hlm
