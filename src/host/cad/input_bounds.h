// What a STEP or BREP file may ask of the CAD kernel before it is handed
// over: OpenCASCADE's STEP record reader recurses once per parenthesis (a
// deep enough nesting overflows the stack), and its BREP reader loops and
// allocates for whatever count a section declares. Both are measured here,
// in one pass over the file, so that a hostile file is refused with a reason
// instead of crashing the host or costing minutes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace hlm::sim {

// The deepest parenthesis nesting a STEP file may hold. Real files nest a
// handful of levels (a list of lists of references); the kernel's reader
// overflows the stack somewhere above 50,000.
inline constexpr int kMaxStepNesting = 256;

// Why the STEP text cannot be handed to the kernel ("its parentheses nest
// deeper than 256 levels (line 8)"), or nullopt. Parentheses in strings
// ('...', '' an apostrophe) and comments (/* ... */) do not count.
class StepNestingCheck {
 public:
  // Takes the file's bytes in pieces, in order.
  void feed(std::string_view bytes);
  // The verdict on everything fed.
  std::optional<std::string> problem() const;

 private:
  enum class State { kText, kString, kSlash, kComment, kCommentStar };
  State state_ = State::kText;
  long depth_ = 0;
  long line_ = 1;
  std::optional<long> too_deep_at_;  // the line where the nesting passed the bound
};

// Why the BREP text cannot be handed to the kernel ("its section Locations
// declares 2000000000 entries in a file of 100 bytes"), or nullopt: every
// entry of a section takes at least a byte of the file, so a count beyond
// the file's size is a lie the kernel would spend its time on.
class BrepCountCheck {
 public:
  explicit BrepCountCheck(unsigned long long file_size) : file_size_(file_size) {}
  void feed(std::string_view bytes);
  std::optional<std::string> problem() const;

 private:
  void check_line(std::string_view line);

  unsigned long long file_size_;
  std::string line_;  // the line being read, up to a bounded length
  bool line_too_long_ = false;
  std::optional<std::string> problem_;
};

// Reads the file at `path` through the check for its kind: the problem, or
// nullopt when the kernel may read it (a file that cannot be opened is left
// to the kernel, which names it).
std::optional<std::string> step_file_problem(const std::string& path);
std::optional<std::string> brep_file_problem(const std::string& path);

}  // namespace hlm::sim
