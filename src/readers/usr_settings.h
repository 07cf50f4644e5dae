// The two line shapes of the user file: top-level keyword lines
// ("KEYWORD<tabs>SHORT<tabs>value") and the "KEY = value" settings inside
// its blocks, collected per block so that each key is checked once.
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

struct KeywordLine {
  std::string_view keyword;
  std::string_view short_keyword;
  std::string_view value;  // verbatim: a path or a name keeps its blanks
  std::uint64_t line = 0;
};

// Splits a top-level line at its first two runs of blanks and tabs.
KeywordLine keyword_line(const TextLine& line);
// The short keyword that belongs to a keyword; nullopt for an unknown one.
std::optional<std::string_view> short_keyword_of(std::string_view keyword);

struct Setting {
  std::string_view key;
  std::string_view value;  // after "= ", verbatim
  std::uint64_t line = 0;
};

// A "KEY = value" line, nullopt for a line of another shape.
std::optional<Setting> setting_line(const TextLine& line);

// The text inside the parentheses that end a block line such as
// "BEGIN_POLY_FILE (path)": from the first "(" after `keyword` to the last
// ")"; nullopt when the line is not `keyword` followed by such a part.
std::optional<std::string_view> parenthesised_after(std::string_view text,
                                                    std::string_view keyword);

// The settings of one block. Each key is taken once by the block's reader;
// what is missing, repeated or left over is reported.
class SettingBlock {
 public:
  SettingBlock(ProblemLog& log, std::string what, std::uint64_t line)
      : log_(log), what_(std::move(what)), line_(line) {}

  void add(const Setting& setting);
  // The setting of `key`; reported when it is missing and `required`.
  std::optional<Setting> take(std::string_view key, bool required = true);
  std::optional<std::string> text(std::string_view key);
  std::optional<int> integer(std::string_view key);
  std::optional<Vec3> vector(std::string_view key);
  std::optional<std::vector<double>> numbers(std::string_view key, std::size_t count);
  // `yes` or `no` as a flag.
  std::optional<bool> flag(std::string_view key, std::string_view yes, std::string_view no);
  // One of `allowed`.
  std::optional<std::string> choice(std::string_view key,
                                    std::initializer_list<std::string_view> allowed);
  // Reports the settings no reader took.
  void finish();

  std::uint64_t line() const { return line_; }

 private:
  ProblemLog& log_;
  std::string what_;
  std::uint64_t line_;
  std::vector<Setting> settings_;
  std::vector<bool> taken_;
};

}  // namespace hlm::readers
