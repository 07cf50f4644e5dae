// The text files the plug-in reads (the text catalogue, user-file templates,
// machine files): only regular files, opened without waiting, and read line
// by line within a bound on the line length and on the bytes read, so that a
// FIFO, a device such as /dev/zero or a file that never ends cannot hold or
// swamp the run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hlm {

// Longer lines than any of these files holds; more bytes than any of them
// has.
inline constexpr std::size_t kMaxInputLine = 64 * 1024;
inline constexpr std::uint64_t kMaxInputBytes = 64ULL * 1024 * 1024;

class BoundedTextFile {
 public:
  // Opens `path` (taken as given) for reading; check is_open() and problem().
  explicit BoundedTextFile(const std::string& path, std::size_t max_line = kMaxInputLine,
                           std::uint64_t max_bytes = kMaxInputBytes);
  ~BoundedTextFile();
  BoundedTextFile(const BoundedTextFile&) = delete;
  BoundedTextFile& operator=(const BoundedTextFile&) = delete;

  bool is_open() const { return fd_ >= 0; }
  // Whether the file was refused (no regular file) or is not read to its end
  // (a bound reached): more than a file that is not there.
  bool refused() const { return refused_; }
  // The next line with its line feed (a last line without one counts);
  // nullopt at the end of the file, and at a line or a file beyond the
  // bounds, where reading ends and problem() says so.
  std::optional<std::string> next_line();
  // Why the file cannot be read, or was not read to its end: "<path>: <why>";
  // "" when nothing went wrong.
  const std::string& problem() const { return problem_; }

 private:
  bool fill();
  void stop(const std::string& why, bool refusal = true);

  std::string path_;
  int fd_ = -1;
  std::size_t max_line_;
  std::uint64_t max_bytes_;
  std::uint64_t bytes_read_ = 0;
  std::size_t line_number_ = 0;
  std::vector<char> buffer_;
  std::size_t begin_ = 0;  // unread bytes of the buffer: [begin_, end_)
  std::size_t end_ = 0;
  bool at_end_ = false;
  bool refused_ = false;
  std::string problem_;
};

}  // namespace hlm
