#include "common/text_count.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <thread>
#include <vector>

namespace hlm {
namespace {

constexpr std::size_t kPiece = std::size_t{1} << 20;
// A smaller file is read on one thread: starting the second costs more than
// it saves.
constexpr std::uint64_t kTwoThreads = std::uint64_t{8} << 20;

// Reads up to `size` bytes at `offset`, fewer only at the end of the file.
std::size_t read_at(int fd, char* to, std::size_t size, std::uint64_t offset) {
  std::size_t got = 0;
  while (got < size) {
    const ssize_t n = ::pread(fd, to + got, size - got, static_cast<off_t>(offset + got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  return got;
}

std::uint64_t count_in_piece(std::string_view piece, std::string_view needle, std::size_t starts) {
  if (needle.size() == 1) {
    return static_cast<std::uint64_t>(
        std::count(piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(starts), needle[0]));
  }
  std::uint64_t n = 0;
  for (std::size_t at = 0; (at = piece.find(needle, at)) < starts; at += needle.size()) ++n;
  return n;
}

// Occurrences that begin in [from, to): each piece is read with the few bytes
// after it that an occurrence beginning at its end runs into.
std::uint64_t count_in_range(int fd, std::string_view needle, std::uint64_t from,
                             std::uint64_t to) {
  const std::size_t overhang = needle.size() - 1;
  std::vector<char> buffer(kPiece + overhang);
  std::uint64_t n = 0;
  for (std::uint64_t at = from; at < to;) {
    const std::size_t starts = static_cast<std::size_t>(std::min<std::uint64_t>(kPiece, to - at));
    const std::size_t got = read_at(fd, buffer.data(), starts + overhang, at);
    n += count_in_piece({buffer.data(), got}, needle, std::min(starts, got));
    if (got < starts) break;  // the file ended early (it shrank while read)
    at += starts;
  }
  return n;
}

class OpenFile {
 public:
  explicit OpenFile(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
  ~OpenFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

// Occurrences in the whole open file of `size` bytes: two halves on two
// threads once it is large.
std::uint64_t count_in_open_file(int fd, std::uint64_t size, std::string_view needle) {
  if (size < kTwoThreads) return count_in_range(fd, needle, 0, size);
  const std::uint64_t half = size / 2;
  std::uint64_t first = 0;
  std::thread reader;
  try {
    reader = std::thread([&] { first = count_in_range(fd, needle, 0, half); });
  } catch (const std::system_error&) {  // no thread to be had: one reads it all
    first = count_in_range(fd, needle, 0, half);
  }
  const std::uint64_t second = count_in_range(fd, needle, half, size);
  if (reader.joinable()) reader.join();
  return first + second;
}

}  // namespace

std::uint64_t count_in_file(const std::string& path, std::string_view needle) {
  if (needle.empty()) return 0;
  const OpenFile file(path);
  struct stat info {};
  if (file.fd() < 0 || ::fstat(file.fd(), &info) != 0 || !S_ISREG(info.st_mode)) return 0;
  return count_in_open_file(file.fd(), static_cast<std::uint64_t>(info.st_size), needle);
}

std::uint64_t lines_in_file(const std::string& path) {
  const OpenFile file(path);
  struct stat info {};
  if (file.fd() < 0 || ::fstat(file.fd(), &info) != 0 || !S_ISREG(info.st_mode) ||
      info.st_size == 0) {
    return 0;
  }
  char last = '\n';
  if (::pread(file.fd(), &last, 1, info.st_size - 1) != 1) return 0;
  return count_in_open_file(file.fd(), static_cast<std::uint64_t>(info.st_size), "\n") +
         (last == '\n' ? 0 : 1);
}

}  // namespace hlm
