// The atomic save: mkstemp beside the target, write everything, fsync when
// asked, rename over the target.
#include "atomic_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace hlm::sim {
namespace {

// The mode a new file gets, or the mode of the file being replaced.
mode_t target_mode(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) return info.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// False with errno set when a write fails.
bool write_all(int fd, std::string_view content) {
  while (!content.empty()) {
    const ssize_t written = ::write(fd, content.data(), content.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (written == 0) errno = EIO;
      return false;
    }
    content.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

std::string ReplaceFailure::message() const {
  return file + ": cannot " + step + ": " + std::strerror(error);
}

std::optional<ReplaceFailure> replace_file(const std::string& path, std::string_view content,
                                           bool sync) {
  std::string temporary = path + ".XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return ReplaceFailure{path, "create a temporary file", errno};
  std::optional<ReplaceFailure> failure;
  if (::fchmod(fd, target_mode(path)) != 0) {
    failure = ReplaceFailure{temporary, "set permissions", errno};
  } else if (!write_all(fd, content)) {
    failure = ReplaceFailure{temporary, "write", errno};
  } else if (sync && ::fsync(fd) != 0) {
    failure = ReplaceFailure{temporary, "flush", errno};
  }
  // Not retried on EINTR: the descriptor is released either way.
  if (::close(fd) != 0 && !failure) failure = ReplaceFailure{temporary, "close", errno};
  if (!failure && ::rename(temporary.c_str(), path.c_str()) != 0) {
    failure = ReplaceFailure{path, "replace the file", errno};
  }
  if (failure) ::unlink(temporary.c_str());
  return failure;
}

void write_file_atomically(const std::string& path, std::string_view content) {
  if (const auto failure = replace_file(path, content, true)) {
    throw std::runtime_error(failure->message());
  }
}

}  // namespace hlm::sim
