// Helpers of the reader tests: texts from lines, and the problems of a
// result as "file:line: text" messages.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "readers/read_problem.h"
#include "readers/vec3.h"
#include "test_util.h"

namespace readers_test {

using hlm_test::lines;

inline std::string lines(const std::vector<std::string>& list) {
  std::string text;
  for (const std::string& line : list) text += line + "\n";
  return text;
}

inline void append(std::vector<std::string>& to, const std::vector<std::string>& more) {
  to.insert(to.end(), more.begin(), more.end());
}

template <class Result>
std::vector<std::string> messages(const Result& result) {
  std::vector<std::string> out;
  for (const hlm::readers::Problem& p : result.problems) out.push_back(p.message());
  return out;
}

// Asserts that a result read without a problem, listing them when not.
#define EXPECT_READS_CLEAN(result) \
  EXPECT_TRUE((result).ok()) << testing::PrintToString(readers_test::messages(result))

inline void expect_vec(const hlm::readers::Vec3& actual, const hlm::readers::Vec3& expected,
                       double tolerance = 0) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "component " << i;
}

}  // namespace readers_test
