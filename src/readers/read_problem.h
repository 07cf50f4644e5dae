// What a reader reports: problems placed at a file and a line (text formats)
// or a byte offset (binary formats), collected with a cap so that no input,
// however broken, makes the list grow without bound.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hlm::readers {

struct Problem {
  std::string file;
  std::uint64_t line = 0;             // 1-based; 0 when the problem has no line
  std::optional<std::uint64_t> byte;  // offset from the start of a binary file
  std::string text;

  // "file:line: text", "file: byte N: text" or "file: text".
  std::string message() const;
};

// `text` between double quotes, as messages show what a file holds.
std::string quoted(std::string_view text);

// A reader's result: what could be read (complete when there are no
// problems, as far as it got otherwise) and the problems found.
template <class T>
struct ReadResult {
  T value{};
  std::vector<Problem> problems;

  bool ok() const { return problems.empty(); }
};

// Collects the problems of one file. After kMaxProblems it notes once that
// more were left out and reports itself full, so that readers can stop.
class ProblemLog {
 public:
  static constexpr std::size_t kMaxProblems = 100;

  explicit ProblemLog(std::string file) : file_(std::move(file)) {}

  // A problem on a line (1-based) of a text file.
  void at_line(std::uint64_t line, std::string text);
  // A problem at a byte offset of a binary file.
  void at_byte(std::uint64_t offset, std::string text);
  // A problem of the file as a whole.
  void whole(std::string text);

  bool empty() const { return problems_.empty(); }
  bool full() const { return problems_.size() > kMaxProblems; }
  const std::string& file() const { return file_; }
  std::vector<Problem> take() { return std::move(problems_); }

 private:
  void add(Problem problem);

  std::string file_;
  std::vector<Problem> problems_;
};

}  // namespace hlm::readers
