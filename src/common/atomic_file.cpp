// The one place that opens the plug-in's output files: a temporary file
// beside the target, renamed into place when complete.
#include "common/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <utility>
#include <vector>

#include "common/output_target.h"
#include "uf_written.h"

namespace hlm {

namespace {

// Bytes output writes may still take before the simulated disk is full, and
// the error they then fail with.
std::optional<std::uint64_t> full_disk_budget;
int full_disk_error = ENOSPC;

bool unnamed_temporaries = true;

// The permissions the target gets: those of the file it replaces, or what a
// plain fopen would have created (mkstemp creates the file private).
mode_t target_mode(const std::string& target) {
  struct stat info {};
  if (stat(target.c_str(), &info) == 0) return info.st_mode & 07777;
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

std::string folder_of(const std::string& target) {
  const auto slash = target.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : target.substr(0, slash);
}

// An unnamed file is given its name through /proc/self/fd at the commit.
bool unnamed_files_can_be_linked() {
  static const bool available = access("/proc/self/fd", X_OK) == 0;
  return available;
}

// The errors by which the file system, or an older kernel, says it has no
// unnamed temporary files; the named temporary is used then.
bool unnamed_unsupported(int error) {
  return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

// `pattern` with its six X replaced by random letters.
std::string random_name(std::string pattern) {
  static std::minstd_rand generator(static_cast<unsigned>(
      getpid() ^ std::chrono::steady_clock::now().time_since_epoch().count()));
  constexpr std::string_view kLetters =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  const auto x = pattern.rfind("XXXXXX");
  for (std::size_t i = 0; i < 6; ++i) pattern[x + i] = kLetters[generator() % kLetters.size()];
  return pattern;
}

// Tells a host that keeps a record of the files a run wrote (the stand-in
// host does; uf_written.h) that `path` is one of them now, written under
// `written_at` when that is not null.
void tell_host_written(const std::string& path, const char* written_at = nullptr) {
  if (hlm_record_written_file != nullptr) hlm_record_written_file(path.c_str(), written_at);
}

// The error text of an output file: "cannot <step> <kind> <path>: <cause>".
std::string failure_text(std::string_view step, std::string_view kind, std::string_view path,
                         std::string_view cause) {
  std::string text = "cannot ";
  text.append(step).append(" ").append(kind).append(" ").append(path).append(": ").append(cause);
  return text;
}

}  // namespace

OutputFileName::OutputFileName(std::string path, std::string_view kind)
    : path_(std::move(path)), kind_(kind), target_(path_) {}

std::optional<OutputTarget> OutputFileName::checked_target() {
  if (target_.empty()) {
    error_ = cause_ = "empty path";
    error_number_ = ENOENT;
    return std::nullopt;
  }
  OutputTarget target = output_target(path_);
  if (!target.refusal.empty()) {
    note_failure("write", target.refusal);
    if (error_number_ == 0) error_number_ = target.refusal_error;
    return std::nullopt;
  }
  target_ = target.path;
  return target;
}

bool OutputFileName::note_failure(const char* what, const std::string& cause) {
  if (error_.empty()) {
    cause_ = cause;
    error_ = failure_text(what, kind_, path_, cause_);
  }
  return false;
}

AtomicFile::AtomicFile(std::string path, std::string_view kind)
    : OutputFileName(std::move(path), kind) {
  const std::optional<OutputTarget> target = checked_target();
  if (!target) return;
  if (target->in_place) {
    open_in_place();
    return;
  }
  remove_stale_temporaries(target_);
  open_temporary();
}

AtomicFile::~AtomicFile() { discard(); }

void AtomicFile::open_in_place() {
  // A device cannot be replaced by renaming (and must not be). The open does
  // not wait, and what was opened is checked, so that a FIFO put in the
  // device's place meanwhile cannot hold the run.
  const int fd = open(target_.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    note_failure("open", errno);
    return;
  }
  struct stat info {};
  const int flags = fcntl(fd, F_GETFL);
  std::FILE* file = nullptr;
  if (fstat(fd, &info) != 0 || !S_ISCHR(info.st_mode)) {
    note_failure("write", std::string("it is no longer a device"));
  } else if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 ||
             (file = fdopen(fd, "w")) == nullptr) {
    note_failure("open", errno);
  }
  if (file == nullptr) {
    close(fd);
    return;
  }
  file_.reset(file);
}

void AtomicFile::open_temporary() {
  int fd = -1;
  if (unnamed_temporaries && unnamed_files_can_be_linked()) {
    // Without a name, nothing is left behind when the run is killed.
    fd = open(folder_of(target_).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0 && !unnamed_unsupported(errno)) {
      note_failure("create", errno);
      return;
    }
    unnamed_ = fd >= 0;
  }
  if (fd < 0) {
    std::string pattern = temporary_pattern(target_);
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    fd = mkstemp(name.data());
    if (fd < 0) {
      note_failure("create", errno);
      return;
    }
    temp_ = name.data();
  }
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

// Gives the unnamed temporary a temporary name beside the target, from which
// the rename puts it in place (a link cannot replace an existing file).
bool AtomicFile::link_into_place() {
  const std::string source = "/proc/self/fd/" + std::to_string(fileno(file_.get()));
  const std::string pattern = temporary_pattern(target_);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = random_name(pattern);
    if (linkat(AT_FDCWD, source.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      temp_ = std::move(name);
      return true;
    }
    if (errno != EEXIST) return note_failure("write", errno);
  }
  return note_failure("write", EEXIST);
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
  bool ok = !failed_;
  std::FILE* file = file_.get();
  if (ok && (std::fflush(file) != 0 || std::ferror(file) != 0)) ok = note_failure("write", errno);
  // The data must be on disk before the rename makes it the target.
  if (ok && synced_on_commit() && fsync(fileno(file)) != 0) ok = note_failure("write", errno);
  if (ok && unnamed_) ok = link_into_place();
  // A device written in place is no file of the run's.
  const bool renamed = !temp_.empty();
  file = file_.release();
  if (std::fclose(file) != 0 && ok) ok = note_failure("close", errno);
  if (ok && renamed && std::rename(temp_.c_str(), target_.c_str()) != 0) {
    ok = note_failure("rename", errno);
  }
  if (ok) temp_.clear();
  discard();
  if (ok && renamed) tell_host_written(path_);
  return ok;
}

void AtomicFile::discard() {
  file_.reset();
  if (!temp_.empty()) std::remove(temp_.c_str());
  temp_.clear();
}

bool AtomicFile::note_failure(const char* what, int error) {
  if (error == 0) error = EIO;
  if (error_.empty()) error_number_ = error;
  return note_failure(what, std::strerror(error));
}

HostWrittenFile::HostWrittenFile(std::string path, std::string_view kind)
    : OutputFileName(std::move(path), kind) {
  const std::optional<OutputTarget> target = checked_target();
  if (!target) return;
  if (target->in_place) {
    in_place_ = true;
    write_name_ = target_;
    return;
  }
  remove_stale_temporaries(target_);
  // The host may judge a file by its extension: the temporary keeps it.
  const std::string file = target_.substr(target_.find_last_of('/') + 1);
  const auto dot = file.find_last_of('.');
  const std::string extension = dot == std::string::npos || dot == 0 ? "" : file.substr(dot);
  std::string pattern = temporary_pattern(target_, extension);
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = mkstemps(name.data(), static_cast<int>(extension.size()));
  if (fd < 0) {
    note_failure("create", std::strerror(errno));
    return;
  }
  write_name_ = name.data();
  // A host that writes into the file it is given leaves these permissions.
  if (fchmod(fd, target_mode(target_)) != 0) note_failure("create", std::strerror(errno));
  close(fd);
  if (!error_.empty()) discard();
}

HostWrittenFile::~HostWrittenFile() { discard(); }

bool HostWrittenFile::commit() {
  if (write_name_.empty()) return false;
  if (in_place_) {
    write_name_.clear();
    return true;
  }
  struct stat info {};
  // The host must have left a regular file there, or nothing replaces the
  // target.
  if (lstat(write_name_.c_str(), &info) != 0) {
    note_failure("write", std::strerror(errno));
  } else if (!S_ISREG(info.st_mode)) {
    note_failure("write", not_regular_file_text(info.st_mode));
  } else if (std::rename(write_name_.c_str(), target_.c_str()) != 0) {
    note_failure("rename", std::strerror(errno));
  } else {
    tell_host_written(path_, write_name_.c_str());
    write_name_.clear();
    return true;
  }
  discard();
  return false;
}

void HostWrittenFile::discard() {
  if (!in_place_ && !write_name_.empty()) {
    unlink(write_name_.c_str());
    // The host may have recorded what it wrote there.
    if (hlm_forget_written_file != nullptr) hlm_forget_written_file(write_name_.c_str());
  }
  write_name_.clear();
}

std::size_t output_fwrite(std::FILE* file, const void* data, std::size_t size) {
  if (!full_disk_budget) return std::fwrite(data, 1, size, file);
  const auto allowed = static_cast<std::size_t>(std::min<std::uint64_t>(*full_disk_budget, size));
  const std::size_t written = allowed ? std::fwrite(data, 1, allowed, file) : 0;
  *full_disk_budget -= written;
  if (written < size) errno = full_disk_error;
  return written;
}

void use_unnamed_temporaries(bool use) { unnamed_temporaries = use; }

void simulate_full_disk_after(std::optional<std::uint64_t> bytes, int error) {
  full_disk_budget = bytes;
  full_disk_error = error;
}

}  // namespace hlm
