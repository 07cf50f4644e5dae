// Fixtures of the stand-in host's tests: a fresh host per test, a private
// temporary directory, file reading and the host's failure texts.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "sim.h"
#include "uf.h"

namespace hlm_host_test {

// A fresh directory that is removed with everything in it.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::path(testing::TempDir()) / "hlmhostXXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed: " << pattern;
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  const std::string& path() const { return path_; }

  // The names of the files in the directory, sorted.
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::string path_;
};

inline void write_file(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

inline std::vector<std::string> read_lines(const std::string& path) {
  std::ifstream in(path);
  EXPECT_TRUE(in) << "cannot open " << path;
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The host's text for a failure status ("<none>" when it knows none).
inline std::string fail_message(int status) {
  char text[UF_FAIL_MESSAGE_BUFSIZE] = {};
  if (UF_get_fail_message(status, text) != 0) return "<none>";
  return text;
}

// Every test starts and ends with an empty host.
class HostTest : public testing::Test {
 protected:
  void SetUp() override { hlm::sim::reset(); }
  void TearDown() override { hlm::sim::reset(); }
};

// A metric part with a CAM setup.
class CamTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    hlm::sim::create_part("/parts/bracket.prt", 1);
    hlm::sim::init_cam();
    root = hlm::sim::session().cam.program_root;
    geometry_root = hlm::sim::session().cam.geometry_root;
  }
  tag_t root = NULL_TAG;
  tag_t geometry_root = NULL_TAG;
};

}  // namespace hlm_host_test
