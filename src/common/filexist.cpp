// File status tests on environment-expanded paths.
#include "filexist.h"

#include <unistd.h>

#include <optional>

#include "c_path.h"
#include "fio.h"

namespace {

// The status of the expanded path, when it can be read.
std::optional<struct stat> expanded_status(std::string_view path) {
  struct stat info {};
  // The only place the path is expanded; halmor_stat does not expand, so each caller's path is
  // expanded once.
  if (halmor_stat(expanded_path(path), &info) != 0) return std::nullopt;
  return info;
}

}  // namespace

int halmor_stat(std::string_view path, struct stat* info) {
  const auto name = c_path(path);
  if (!name || !info) return -1;
  return ::stat(name->c_str(), info);
}

// Only the status read is tested, so a directory counts as an existing file.
int hlm_file_exists(std::string_view path) { return expanded_status(path) ? 1 : 0; }

// Unlike halmor_stat, the path is expanded first; -1 when no C path results, else unlink's own
// result.
int hlm_delete_file(std::string_view path) {
  const auto name = c_path(expanded_path(path));
  if (!name) return -1;
  return ::unlink(name->c_str());
}

int is_dir(std::string_view path) {
  const auto info = expanded_status(path);
  return info && S_ISDIR(info->st_mode) ? 1 : 0;
}

// 0 when either status cannot be read, so two missing paths never share a device.
int same_device(std::string_view a, std::string_view b) {
  const auto ia = expanded_status(a);
  const auto ib = expanded_status(b);
  return ia && ib && ia->st_dev == ib->st_dev ? 1 : 0;
}

// Device and inode together identify the file, and stat follows links, so a symbolic link and its
// target give 1.
int same_file(std::string_view a, std::string_view b) {
  const auto ia = expanded_status(a);
  const auto ib = expanded_status(b);
  return ia && ib && ia->st_dev == ib->st_dev && ia->st_ino == ib->st_ino ? 1 : 0;
}

// -1 marks a status that cannot be read; an existing empty file gives 0.
long long file_size(std::string_view path) {
  const auto info = expanded_status(path);
  return info ? static_cast<long long>(info->st_size) : -1;
}
