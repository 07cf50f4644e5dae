// Reading an input text file within bounds, never waiting on the open.
#include "common/bounded_text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "common/output_target.h"

namespace hlm {

namespace {

constexpr std::size_t kChunk = 64 * 1024;

std::string byte_count_text(std::uint64_t bytes) {
  if (bytes % (1024 * 1024) == 0) return std::to_string(bytes / (1024 * 1024)) + " MiB";
  if (bytes % 1024 == 0) return std::to_string(bytes / 1024) + " KiB";
  return std::to_string(bytes) + " bytes";
}

}  // namespace

BoundedTextFile::BoundedTextFile(const std::string& path, std::size_t max_line,
                                 std::uint64_t max_bytes)
    : path_(path), max_line_(max_line), max_bytes_(max_bytes) {
  if (path_.empty() || path_.find('\0') != std::string::npos) {
    stop("no such file", false);
    return;
  }
  // A FIFO would block this open until a writer came: O_NONBLOCK returns at
  // once, and only a regular file is read.
  fd_ = open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd_ < 0) {
    stop(std::strerror(errno), false);
    return;
  }
  struct stat info {};
  if (fstat(fd_, &info) != 0) {
    stop(std::strerror(errno), false);
  } else if (!S_ISREG(info.st_mode)) {
    stop(not_regular_file_text(info.st_mode));
  }
  if (!problem_.empty()) {
    close(fd_);
    fd_ = -1;
  }
}

BoundedTextFile::~BoundedTextFile() {
  if (fd_ >= 0) close(fd_);
}

void BoundedTextFile::stop(const std::string& why, bool refusal) {
  if (problem_.empty()) {
    problem_ = path_ + ": " + why;
    refused_ = refusal;
  }
  at_end_ = true;
}

// Moves the unread bytes to the front and reads more behind them; false at
// the end of the file, at a read error or at the bound on the bytes read.
bool BoundedTextFile::fill() {
  if (at_end_) return false;
  if (bytes_read_ >= max_bytes_) {
    // A file of exactly the bound ends here; one byte more is beyond it.
    char probe = 0;
    ssize_t got = 0;
    do {
      got = read(fd_, &probe, 1);
    } while (got < 0 && errno == EINTR);
    if (got == 0) {
      at_end_ = true;
    } else {
      stop("longer than " + byte_count_text(max_bytes_) + "; read no further", got > 0);
    }
    return false;
  }
  buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(begin_));
  end_ -= begin_;
  begin_ = 0;
  const std::size_t room =
      static_cast<std::size_t>(std::min<std::uint64_t>(kChunk, max_bytes_ - bytes_read_));
  buffer_.resize(end_ + room);
  ssize_t got = 0;
  do {
    got = read(fd_, buffer_.data() + end_, room);
  } while (got < 0 && errno == EINTR);
  if (got < 0) {
    stop(std::strerror(errno), false);
    return false;
  }
  if (got == 0) {
    at_end_ = true;
    return false;
  }
  end_ += static_cast<std::size_t>(got);
  bytes_read_ += static_cast<std::uint64_t>(got);
  return true;
}

std::optional<std::string> BoundedTextFile::next_line() {
  if (fd_ < 0) return std::nullopt;
  std::size_t scanned = begin_;
  for (;;) {
    const char* found =
        scanned < end_
            ? static_cast<const char*>(std::memchr(buffer_.data() + scanned, '\n', end_ - scanned))
            : nullptr;
    const std::size_t length =
        (found ? static_cast<std::size_t>(found - buffer_.data()) + 1 : end_) - begin_;
    if (length > max_line_) {
      stop("line " + std::to_string(line_number_ + 1) + " is longer than " +
           byte_count_text(max_line_) + "; read no further");
      return std::nullopt;
    }
    if (found) break;
    scanned = end_;
    const std::size_t offset = scanned - begin_;
    if (!fill()) {
      if (!problem_.empty() || begin_ == end_) return std::nullopt;
      break;  // the last line has no line feed
    }
    scanned = begin_ + offset;
  }
  const char* start = buffer_.data() + begin_;
  const char* feed = static_cast<const char*>(std::memchr(start, '\n', end_ - begin_));
  const std::size_t length = feed ? static_cast<std::size_t>(feed - start) + 1 : end_ - begin_;
  std::string line(start, length);
  begin_ += length;
  ++line_number_;
  return line;
}

}  // namespace hlm
