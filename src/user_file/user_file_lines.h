// The user file's text while it is built. Every line is written from a
// pattern that reads exactly as the line does in the file, tabs, blanks and
// line feed included, with "%s", "%d" or "%f" where a value goes.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "common/number_text.h"

namespace hlm {

class UsrText {
 public:
  // Appends the pattern with each hole ("%s", "%d", "%f") replaced by the
  // next value, already formatted (a missing value leaves the hole empty).
  // Values are never taken as patterns.
  void put(std::string_view pattern, std::initializer_list<std::string_view> values = {});
  // Appends constant lines.
  void put_all(std::span<const std::string_view> lines);
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// Six decimals without trailing zeros or point ("0" for zero).
std::string dfmt6(double value);

}  // namespace hlm
