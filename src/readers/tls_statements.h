// The tool library file read as statements: each non-empty line is one
// keyword with the rest of its line; "{" at the end of a line opens a
// section and a line of "}" closes it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "readers/read_problem.h"
#include "readers/text_lines.h"
#include "readers/vec3.h"

namespace hlm::readers {

struct Statement {
  std::string_view keyword;   // "TOOLID", "PTS", "}", ...
  std::string_view rest;      // the rest of the line without blanks around it
  std::string_view raw_rest;  // the rest after the one blank that follows the keyword
  std::uint64_t line = 0;
};

class StatementReader {
 public:
  StatementReader(std::string_view bytes, ProblemLog& log) : lines_(bytes, log), log_(log) {}

  // The next raw line (for the two lines of the file's head).
  std::optional<TextLine> next_line() { return lines_.next(); }
  // The next statement, skipping empty lines; nullopt at the end of the file.
  std::optional<Statement> next();
  // The next statement without taking it.
  std::optional<Statement> peek();
  // Takes statements up to the "}" that closes the section whose opening
  // line was just read (with `depth` > 1, the sections around it too).
  // False when the file ends first.
  bool skip_section(std::size_t depth = 1);

  ProblemLog& log() { return log_; }
  bool stopped() const { return log_.full(); }

 private:
  std::optional<Statement> read();

  LineReader lines_;
  ProblemLog& log_;
  std::optional<Statement> pending_;
};

// True when the statement's rest is exactly "{".
bool opens_section(const Statement& s);

// The text between the double quotes that start `text`, escapes kept, and
// what follows the closing quote; nullopt without a closing quote.
struct Quoted {
  std::string_view inside;
  std::string_view after;
};
std::optional<Quoted> quoted_prefix(std::string_view text);

// "(a,b,...)" with exactly `count` numbers.
std::optional<std::vector<double>> number_tuple(std::string_view text, std::size_t count);
// "(a,b) (c,d) ..." between "{" and "}": the points of a PTS line.
std::optional<std::vector<Point2>> point_list(std::string_view text);

}  // namespace hlm::readers
