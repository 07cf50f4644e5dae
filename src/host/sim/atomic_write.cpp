// The atomic save: mkstemp beside the target, write everything, fsync,
// rename over the target.
#include "atomic_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace hlm::sim {
namespace {

[[noreturn]] void fail(const std::string& path, const char* step, int error) {
  throw std::runtime_error(path + ": cannot " + step + ": " + std::strerror(error));
}

// The mode a new file gets, or the mode of the file being replaced.
mode_t target_mode(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) return info.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

void write_all(int fd, std::string_view content, const std::string& path) {
  while (!content.empty()) {
    const ssize_t written = ::write(fd, content.data(), content.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      fail(path, "write", errno);
    }
    content.remove_prefix(static_cast<std::size_t>(written));
  }
}

}  // namespace

void write_file_atomically(const std::string& path, std::string_view content) {
  std::string pattern = path + ".XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  if (fd < 0) fail(path, "create a temporary file", errno);
  const std::string temporary(name.data());
  bool open = true;
  try {
    if (::fchmod(fd, target_mode(path)) != 0) fail(temporary, "set permissions", errno);
    write_all(fd, content, temporary);
    if (::fsync(fd) != 0) fail(temporary, "flush", errno);
    // Don't retry close on EINTR: the descriptor is released either way.
    open = false;
    if (::close(fd) != 0) fail(temporary, "close", errno);
  } catch (...) {
    if (open) ::close(fd);
    ::unlink(temporary.c_str());
    throw;
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    fail(path, "replace the file", error);
  }
}

}  // namespace hlm::sim
