// What every export reader promises for any bytes: a result with at most
// the capped number of problems, each of them placed and with a text.
#pragma once

#include "fuzz_files.h"
#include "readers/read_problem.h"

namespace hlm_fuzz {

template <class T>
void check_result(const hlm::readers::ReadResult<T>& result) {
  using hlm::readers::ProblemLog;
  // The log notes once that more were left out.
  if (result.problems.size() > ProblemLog::kMaxProblems + 1) finding("the problem cap was passed");
  for (const hlm::readers::Problem& problem : result.problems) {
    if (problem.text.empty() || problem.message().empty()) finding("a problem without a text");
  }
}

}  // namespace hlm_fuzz
