// Helpers of the model export tests: a C stream opened for a writer, and hex
// texts for the bytes of binary files.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <string_view>

#include "test_util.h"

namespace model_test {

using namespace hlm;

// A file opened for writing, closed at the end of the scope.
class OutputFile {
 public:
  explicit OutputFile(const std::string& path) : file_(std::fopen(path.c_str(), "wb")) {
    if (!file_) ADD_FAILURE() << "cannot open " << path;
  }
  ~OutputFile() {
    if (file_) std::fclose(file_);
  }
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  std::FILE* get() const { return file_; }

 private:
  std::FILE* file_;
};

using hlm_test::unhex;

// Upper-case hex of the bytes, 16 to a line, for readable failure output.
inline std::string hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (i > 0) text += i % 16 == 0 ? '\n' : ' ';
    text += kDigits[byte >> 4];
    text += kDigits[byte & 15];
  }
  return text;
}

}  // namespace model_test
