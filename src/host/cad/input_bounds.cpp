// One pass over a STEP or BREP file before OpenCASCADE reads it.
#include "input_bounds.h"

#include <array>
#include <charconv>
#include <fstream>
#include <vector>

namespace hlm::sim {
namespace {

// The sections of a BREP file that declare how many entries follow.
constexpr std::array<std::string_view, 8> kCountedSections = {
    "Locations", "Curve2ds",       "Curves", "Polygon3D", "PolygonOnTriangulations",
    "Surfaces",  "Triangulations", "TShapes"};

// A section header is short; a longer line is data and is not looked at.
constexpr std::size_t kHeaderLineLimit = 64;

// Feeds the whole stream in 64 KiB pieces; gcount() gives the bytes the last read really got, so
// the short final piece is fed too before the failed read ends the loop, and an empty piece is
// harmless to both checks.
template <typename Check>
void feed_file(std::ifstream& in, Check& check) {
  std::vector<char> buffer(1 << 16);
  while (in) {
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    check.feed(std::string_view(buffer.data(), static_cast<std::size_t>(in.gcount())));
  }
}

// Cuts the first word off `text`, skipping spaces, tabs and carriage returns; `text` is left
// starting at the delimiter after it, or empty when only blanks remain.
std::string_view next_word(std::string_view& text) {
  const auto start = text.find_first_not_of(" \t\r");
  if (start == std::string_view::npos) {
    text = {};
    return {};
  }
  text.remove_prefix(start);
  const auto end = text.find_first_of(" \t\r");
  const std::string_view word = text.substr(0, end);
  text.remove_prefix(word.size());
  return word;
}

}  // namespace

// A state machine run byte by byte, so a string or comment split between two pieces carries on in
// the next call.
void StepNestingCheck::feed(std::string_view bytes) {
  for (const char c : bytes) {
    // Counted before the switch, so line breaks inside strings and comments still move the line
    // number.
    if (c == '\n') ++line_;
    switch (state_) {
      case State::kSlash:
        if (c == '*') {
          state_ = State::kComment;
          break;
        }
        // A lone slash: the character after it is text.
        state_ = State::kText;
        // A '/' not followed by '*' falls through with that character, so "/(" still counts the
        // parenthesis.
        [[fallthrough]];
      case State::kText:
        if (c == '(') {
          if (++depth_ > kMaxStepNesting && !too_deep_at_) too_deep_at_ = line_;
        } else if (c == ')') {
          // Stray closers never take the depth below zero.
          depth_ = depth_ > 0 ? depth_ - 1 : 0;
        } else if (c == '\'') {
          state_ = State::kString;
        } else if (c == '/') {
          state_ = State::kSlash;
        }
        break;
      case State::kString:
        // '' inside a string is an apostrophe: leaving and entering again
        // at once comes to the same.
        if (c == '\'') state_ = State::kText;
        break;
      case State::kComment:
        if (c == '*') state_ = State::kCommentStar;
        break;
      case State::kCommentStar:
        state_ = c == '/' ? State::kText : (c == '*' ? State::kCommentStar : State::kComment);
        break;
    }
  }
}

std::optional<std::string> StepNestingCheck::problem() const {
  if (too_deep_at_) {
    return "its parentheses nest deeper than " + std::to_string(kMaxStepNesting) +
           " levels (line " + std::to_string(*too_deep_at_) + ")";
  }
  return std::nullopt;
}

// Keeps at most kHeaderLineLimit bytes of each line; a longer line is marked and skipped whole
// when its newline comes.
void BrepCountCheck::feed(std::string_view bytes) {
  for (const char c : bytes) {
    if (c == '\n') {
      if (!line_too_long_) check_line(line_);
      line_.clear();
      line_too_long_ = false;
    } else if (line_.size() < kHeaderLineLimit) {
      line_.push_back(c);
    } else {
      line_too_long_ = true;
    }
  }
}

std::optional<std::string> BrepCountCheck::problem() const {
  // The first problem found is kept; check_line stops looking once one is set.
  if (problem_) return problem_;
  // The last line may have no line break.
  if (!line_too_long_ && !line_.empty()) {
    // problem() is const, so the unfinished last line is judged by a fresh check of the same file
    // size.
    BrepCountCheck last(file_size_);
    last.check_line(line_);
    return last.problem_;
  }
  return std::nullopt;
}

void BrepCountCheck::check_line(std::string_view line) {
  if (problem_) return;
  // A trailing '\r' of a CRLF line is a delimiter to next_word, so it never spoils the section
  // name or count.
  const std::string_view section = next_word(line);
  bool counted = false;
  for (const std::string_view name : kCountedSections) counted = counted || section == name;
  if (!counted) return;
  const std::string_view count_text = next_word(line);
  unsigned long long count = 0;
  const auto [end, error] =
      std::from_chars(count_text.data(), count_text.data() + count_text.size(), count);
  const bool too_large = error == std::errc::result_out_of_range;
  // An empty count, a sign or trailing text such as "12x" leaves the line unjudged; only a count
  // too large for 64 bits goes on.
  if (!too_large && (error != std::errc{} || end != count_text.data() + count_text.size())) return;
  // In a 100-byte file "Curves 2000000000" is refused, and so is any count from_chars finds out of
  // range.
  if (too_large || count > file_size_) {
    problem_ = "its section " + std::string(section) + " declares " + std::string(count_text) +
               " entries in a file of " + std::to_string(file_size_) + " bytes";
  }
}

std::optional<std::string> step_file_problem(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  StepNestingCheck check;
  feed_file(in, check);
  return check.problem();
}

std::optional<std::string> brep_file_problem(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  // Opened at the end, so tellg gives the file's size before the stream goes back to its start.
  const auto size = static_cast<unsigned long long>(in.tellg());
  in.seekg(0);
  BrepCountCheck check(size);
  feed_file(in, check);
  return check.problem();
}

}  // namespace hlm::sim
