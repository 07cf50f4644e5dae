/*
 * Formats problems and collects them in a ProblemLog: each adder tags the file and the place, and
 * add caps the list so that full() turns true exactly when the closing note is stored.
 */
#include "readers/read_problem.h"

#include <utility>

namespace hlm::readers {

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string Problem::message() const {
  if (byte) return file + ": byte " + std::to_string(*byte) + ": " + text;
  if (line > 0) return file + ":" + std::to_string(line) + ": " + text;
  return file + ": " + text;
}

void ProblemLog::at_line(std::uint64_t line, std::string text) {
  add({file_, line, std::nullopt, std::move(text)});
}

void ProblemLog::at_byte(std::uint64_t offset, std::string text) {
  add({file_, 0, offset, std::move(text)});
}

void ProblemLog::whole(std::string text) { add({file_, 0, std::nullopt, std::move(text)}); }

void ProblemLog::add(Problem problem) {
  if (problems_.size() < kMaxProblems) {
    problems_.push_back(std::move(problem));
  } else if (problems_.size() == kMaxProblems) {
    // With 100 stored, the 101st problem is replaced by this note, making 101 entries; every later
    // one is dropped.
    problem.text = "further problems are not listed";
    problems_.push_back(std::move(problem));
  }
}

}  // namespace hlm::readers
