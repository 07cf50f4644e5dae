// The one place that opens the plug-in's output files: a temporary file
// beside the target, renamed into place when complete.
#include "common/atomic_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace hlm {

namespace {

// A short fixed name, so that a long target name cannot push the temporary
// name past the file system's limit for one name.
constexpr std::string_view kTempName = ".hlmtmp.XXXXXX";

// Bytes output writes may still take before the simulated disk is full, and
// the error they then fail with.
std::optional<std::uint64_t> full_disk_budget;
int full_disk_error = ENOSPC;

struct FreeDeleter {
  void operator()(char* p) const { std::free(p); }
};

// The file a path names once symbolic links are followed, so that writing
// through a link replaces the linked file and keeps the link.
std::string resolved_target(const std::string& path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  const std::unique_ptr<char, FreeDeleter> resolved(realpath(path.c_str(), nullptr));
  return resolved ? std::string(resolved.get()) : path;
}

// The permissions the target gets: those of the file it replaces, or what a
// plain fopen would have created (mkstemp creates the file private).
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

std::string temp_pattern_beside(const std::string& target) {
  const auto slash = target.find_last_of('/');
  const std::string dir = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  return dir + std::string(kTempName);
}

}  // namespace

AtomicFile::AtomicFile(std::string path, std::string_view kind)
    : path_(std::move(path)), kind_(kind), target_(path_) {
  if (target_.empty()) {
    error_ = "empty path";
    return;
  }
  if (is_existing_non_regular(target_)) {
    // A device or pipe cannot be replaced by renaming (and must not be);
    // directories fail to open here.
    file_.reset(std::fopen(target_.c_str(), "w"));
    if (!file_) note_failure("open", errno);
    return;
  }
  target_ = resolved_target(target_);
  open_temporary();
}

AtomicFile::~AtomicFile() { discard(); }

void AtomicFile::open_temporary() {
  std::string pattern = temp_pattern_beside(target_);
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = mkstemp(name.data());
  if (fd < 0) {
    note_failure("create", errno);
    return;
  }
  temp_ = name.data();
  std::FILE* file = nullptr;
  if (fchmod(fd, target_mode(target_)) == 0) file = fdopen(fd, "w");
  if (file == nullptr) {
    note_failure("open", errno);
    close(fd);
    discard();
    return;
  }
  file_.reset(file);
}

void AtomicFile::write(std::string_view text) {
  if (!file_ || failed_) return;
  if (output_fwrite(file_.get(), text.data(), text.size()) != text.size()) fail_write(errno);
}

void AtomicFile::fail_write(int error) {
  note_failure("write", error != 0 ? error : EIO);
  failed_ = true;
}

bool AtomicFile::commit() {
  if (!file_) return false;
  std::FILE* file = file_.release();
  bool ok = !failed_;
  if (ok && (std::fflush(file) != 0 || std::ferror(file) != 0)) ok = note_failure("write", errno);
  // The data must be on disk before the rename makes it the target.
  if (ok && !temp_.empty() && fsync(fileno(file)) != 0) ok = note_failure("write", errno);
  if (std::fclose(file) != 0 && ok) ok = note_failure("close", errno);
  if (ok && !temp_.empty() && std::rename(temp_.c_str(), target_.c_str()) != 0) {
    ok = note_failure("rename", errno);
  }
  if (ok) temp_.clear();
  discard();
  return ok;
}

void AtomicFile::discard() {
  file_.reset();
  if (!temp_.empty()) std::remove(temp_.c_str());
  temp_.clear();
}

bool AtomicFile::note_failure(const char* what, int error) {
  if (error_.empty()) {
    error_ = std::string("cannot ") + what + " " + kind_ + " " + path_ + ": " +
             std::strerror(error != 0 ? error : EIO);
  }
  return false;
}

std::size_t output_fwrite(std::FILE* file, const void* data, std::size_t size) {
  if (!full_disk_budget) return std::fwrite(data, 1, size, file);
  const auto allowed = static_cast<std::size_t>(std::min<std::uint64_t>(*full_disk_budget, size));
  const std::size_t written = allowed ? std::fwrite(data, 1, allowed, file) : 0;
  *full_disk_budget -= written;
  if (written < size) errno = full_disk_error;
  return written;
}

void simulate_full_disk_after(std::optional<std::uint64_t> bytes, int error) {
  full_disk_budget = bytes;
  full_disk_error = error;
}

}  // namespace hlm
