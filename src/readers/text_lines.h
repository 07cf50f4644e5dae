// The lines of a text file with their numbers, for the line-based readers.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "readers/read_problem.h"

namespace hlm::readers {

struct TextLine {
  std::string_view text;  // without its line feed (and carriage return)
  std::uint64_t number = 0;
};

// Hands out the lines of `bytes` one by one. The writers end every line with
// a line feed, so a last line without one (a file cut short) is reported;
// lines ending in a carriage return are reported once and read without it.
class LineReader {
 public:
  // `lines_before` counts the lines of the file that precede `bytes`.
  LineReader(std::string_view bytes, ProblemLog& log, std::uint64_t lines_before = 0)
      : bytes_(bytes), log_(log), number_(lines_before), split_number_(lines_before) {}

  // The next line, nullopt at the end of the file.
  std::optional<TextLine> next();
  // The next line without taking it.
  std::optional<TextLine> peek();
  // The number of the last line handed out (0 before the first).
  std::uint64_t line_number() const { return number_; }

 private:
  std::optional<TextLine> split();

  std::string_view bytes_;
  ProblemLog& log_;
  std::size_t position_ = 0;
  std::uint64_t number_ = 0;
  std::uint64_t split_number_ = 0;
  std::optional<TextLine> pending_;
  bool carriage_return_reported_ = false;
};

}  // namespace hlm::readers
