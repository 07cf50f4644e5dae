#include "common/text_count.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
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

// Bytes equal to `c` in [p, p + size). SSE2 is part of every x86-64
// processor; std::count, which g++ does not vectorise at -O2, reads a few
// bytes a cycle.
std::uint64_t count_byte(const char* p, std::size_t size, char c) {
  std::uint64_t n = 0;
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i wanted = _mm_set1_epi8(c);
  while (size - i >= 16) {
    // Each byte lane counts up to 255 blocks before the lanes are summed.
    const std::size_t blocks = std::min<std::size_t>((size - i) / 16, 255);
    __m128i counts = _mm_setzero_si128();
    for (std::size_t b = 0; b < blocks; ++b, i += 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
      counts = _mm_sub_epi8(counts, _mm_cmpeq_epi8(bytes, wanted));
    }
    const __m128i sums = _mm_sad_epu8(counts, _mm_setzero_si128());
    n += static_cast<std::uint64_t>(_mm_cvtsi128_si64(sums)) +
         static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
  }
#endif
  for (; i < size; ++i) n += p[i] == c ? 1 : 0;
  return n;
}

// Occurrences of `needle` that begin before `starts` in `piece`, found from
// the left and each skipped whole, as std::string_view::find finds them. A
// place is looked at only where the needle's first and last bytes both
// match, found sixteen places at a time; in a model file few other places
// pass that test.
std::uint64_t count_in_piece(std::string_view piece, std::string_view needle, std::size_t starts) {
  const char* const p = piece.data();
  if (needle.size() == 1) return count_byte(p, starts, needle[0]);
  const std::size_t length = needle.size();
  if (piece.size() < length) return 0;
  const std::size_t end = std::min(starts, piece.size() - length + 1);  // of the places
  std::uint64_t n = 0;
  std::size_t free_from = 0;  // places before it are inside the last occurrence
  const auto found = [&](std::size_t at) {
    // The first and last bytes matched already.
    if (at < free_from || std::memcmp(p + at + 1, needle.data() + 1, length - 2) != 0) return;
    ++n;
    free_from = at + length;
  };
  std::size_t at = 0;
#if defined(__SSE2__)
  const __m128i first = _mm_set1_epi8(needle.front());
  const __m128i last = _mm_set1_epi8(needle.back());
  // The last byte of the sixteenth place's needle is the piece's last at most.
  for (; at + 16 <= end; at += 16) {
    const __m128i heads = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at));
    const __m128i tails = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at + length - 1));
    auto both = static_cast<unsigned>(_mm_movemask_epi8(
        _mm_and_si128(_mm_cmpeq_epi8(heads, first), _mm_cmpeq_epi8(tails, last))));
    for (; both != 0; both &= both - 1)
      found(at + static_cast<std::size_t>(std::countr_zero(both)));
  }
#endif
  for (; at < end; ++at) {
    if (p[at] == needle.front() && p[at + length - 1] == needle.back()) found(at);
  }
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
