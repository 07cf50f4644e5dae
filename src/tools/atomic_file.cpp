#include "atomic_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

namespace {

struct WriteFailure {
  std::size_t after_bytes;
  int error;
};

std::optional<WriteFailure> pending_failure;  // for the next file opened
std::optional<WriteFailure> active_failure;   // for the file being written

// The file a path names once symbolic links are followed, so that writing
// through a link replaces the linked file and keeps the link.
std::string resolved_target(const std::string& path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  char resolved[PATH_MAX];
  if (realpath(path.c_str(), resolved) == nullptr) return path;
  return resolved;
}

// The permissions the target gets: those of the file it replaces, or what a
// plain fopen would have created.
mode_t target_mode(const std::string& target) {
  struct stat info {};
  if (stat(target.c_str(), &info) == 0) return info.st_mode & 07777;
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

bool is_existing_non_regular(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
}

}  // namespace

AtomicFile::AtomicFile(std::string path) : target_(std::move(path)) {
  active_failure = std::exchange(pending_failure, std::nullopt);
  if (target_.empty()) return;
  if (is_existing_non_regular(target_)) {
    // A device or pipe cannot be replaced by renaming (and must not be);
    // directories fail to open here.
    file_.reset(std::fopen(target_.c_str(), "w"));
    return;
  }
  target_ = resolved_target(target_);
  std::string pattern = target_ + ".XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = mkstemp(name.data());
  if (fd < 0) return;
  temp_ = name.data();
  std::FILE* file = nullptr;
  if (fchmod(fd, target_mode(target_)) == 0) file = fdopen(fd, "w");
  if (file == nullptr) {
    close(fd);
    discard();
    return;
  }
  file_.reset(file);
}

AtomicFile::~AtomicFile() { discard(); }

void AtomicFile::write(std::string_view text) {
  if (!file_ || failed_) return;
  std::size_t count = text.size();
  if (active_failure && written_ + count > active_failure->after_bytes) {
    count = active_failure->after_bytes - written_;
  }
  if (std::fwrite(text.data(), 1, count, file_.get()) != count) failed_ = true;
  written_ += count;
  if (count < text.size()) {
    errno = active_failure->error;
    failed_ = true;
  }
}

bool AtomicFile::commit() {
  if (!file_) return false;
  std::FILE* file = file_.release();
  bool ok = !failed_ && std::fflush(file) == 0 && std::ferror(file) == 0;
  // The data must be on disk before the rename makes it the target.
  if (ok && !temp_.empty()) ok = fsync(fileno(file)) == 0;
  ok = std::fclose(file) == 0 && ok;
  if (ok && !temp_.empty()) ok = std::rename(temp_.c_str(), target_.c_str()) == 0;
  if (ok) temp_.clear();
  discard();
  return ok;
}

void AtomicFile::discard() {
  file_.reset();
  if (!temp_.empty()) std::remove(temp_.c_str());
  temp_.clear();
}

void inject_write_failure(std::size_t after_bytes, int error) {
  pending_failure = WriteFailure{after_bytes, error};
}

void clear_write_failure() {
  pending_failure.reset();
  active_failure.reset();
}
