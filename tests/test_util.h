// Helpers every test folder shares: a private temporary directory per test,
// files written and read back as bytes or lines, bytes from hex texts, exact
// comparison of a text with its expected lines, and scoped changes of the
// environment and of the working directory.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hlm_test {

// The lines, each ended by a line feed.
inline std::string lines(std::initializer_list<std::string_view> list) {
  std::string text;
  for (std::string_view line : list) {
    text += line;
    text += '\n';
  }
  return text;
}

// Bytes from a hex text such as "00 00 80 3F"; white space is ignored.
inline std::string unhex(std::string_view text) {
  std::string bytes;
  int high = -1;
  for (char c : text) {
    if (c == ' ' || c == '\n' || c == '\t') continue;
    const int nibble = c >= '0' && c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
    if (high < 0) {
      high = nibble;
    } else {
      bytes.push_back(static_cast<char>(high << 4 | nibble));
      high = -1;
    }
  }
  return bytes;
}

// Names of the entries of a directory, sorted.
inline std::vector<std::string> directory_entries(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A fresh directory under the system's temporary directory, removed with
// everything in it at the end of the test.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "hlmtestXXXXXX").string();
    // Without a directory every path below would name a place under "/".
    if (::mkdtemp(pattern.data()) == nullptr)
      throw std::runtime_error("mkdtemp failed: " + pattern);
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // The path of `name` (which may hold sub-directories) inside the directory.
  std::string operator/(std::string_view name) const { return path_ + "/" + std::string(name); }
  // The names of the entries in the directory, sorted.
  std::vector<std::string> entries() const { return directory_entries(path_); }

 private:
  std::string path_;
};

// Writes `content` to `path`, creating missing parent directories; a file
// that only has to exist gets "x".
inline void write_file(const std::string& path, std::string_view content = "x") {
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent);
  std::ofstream out(path, std::ios::binary);
  out << content;
  out.close();
  if (!out) ADD_FAILURE() << "cannot write " << path;
}

// The bytes of a file; "" when it cannot be read.
inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The text's lines without their line feeds; a last line without one counts.
inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The lines of a file, which must exist.
inline std::vector<std::string> read_lines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << "cannot open " << path;
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Tabs and carriage returns made visible, and the line's end marked, for
// failure messages about tab-separated formats.
inline std::string visible(const std::string& line) {
  std::string out;
  for (char c : line) {
    if (c == '\t') {
      out += "\\t";
    } else if (c == '\r') {
      out += "\\r";
    } else {
      out += c;
    }
  }
  return out + "|";
}

// Expects `text` to be exactly the lines, each ending in a line feed; names
// the first line that differs.
inline void expect_lines(const std::string& text, const std::vector<std::string>& expected) {
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n') << "the last line has no line feed";
  const std::vector<std::string> actual = lines_of(text);
  const std::size_t common = std::min(actual.size(), expected.size());
  for (std::size_t i = 0; i < common; ++i) {
    if (actual[i] != expected[i]) {
      ADD_FAILURE() << "line " << i + 1 << " differs\n  actual:   " << visible(actual[i])
                    << "\n  expected: " << visible(expected[i]);
      return;
    }
  }
  if (actual.size() != expected.size()) {
    ADD_FAILURE() << actual.size() << " lines instead of " << expected.size()
                  << "; first extra line: "
                  << visible(actual.size() > common ? actual[common] : expected[common]);
  }
}

// Sets (or with nullopt unsets) an environment variable and restores it at
// the end of the scope.
class ScopedEnv {
 public:
  ScopedEnv(std::string name, std::optional<std::string> value) : name_(std::move(name)) {
    if (const char* old = std::getenv(name_.c_str())) old_ = old;
    set(value);
  }
  ~ScopedEnv() { set(old_); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  void set(const std::optional<std::string>& value) const {
    if (value) {
      ::setenv(name_.c_str(), value->c_str(), 1);
    } else {
      ::unsetenv(name_.c_str());
    }
  }

  std::string name_;
  std::optional<std::string> old_;
};

// Changes the working directory and changes back at the end of the scope.
class ScopedCwd {
 public:
  explicit ScopedCwd(const std::string& dir) : old_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
  }
  ~ScopedCwd() {
    std::error_code ignored;
    std::filesystem::current_path(old_, ignored);
  }
  ScopedCwd(const ScopedCwd&) = delete;
  ScopedCwd& operator=(const ScopedCwd&) = delete;

 private:
  std::filesystem::path old_;
};

}  // namespace hlm_test
