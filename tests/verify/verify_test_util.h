// Helpers of the main-dialog, launch and export tests: waiting for a process
// started in the background, a recorder that stands in for the verifier's
// launch, and a launcher script that records its arguments.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "host_test_util.h"
#include "test_util.h"
#include "verify/verifier_launch.h"

namespace hlm_verify_test {

using namespace hlm;

namespace fs = std::filesystem;

// The shared helpers these tests use.
using hlm_test::Message;
using hlm_test::messages;
using hlm_test::read_file;
using hlm_test::ScopedCwd;
using hlm_test::ScopedEnv;
using hlm_test::TempDir;
using hlm_test::write_file;

// Waits (up to a few seconds) until `done` holds; for files written by a
// process started in the background.
template <typename Predicate>
bool eventually(Predicate done) {
  for (int i = 0; i < 500; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return done();
}

// Takes the place of the real spawn: records each launch's argument vector
// and answers with `status`.
class LaunchRecorder {
 public:
  explicit LaunchRecorder(int status = 0) {
    set_spawn_function([this, status](const std::vector<std::string>& argv) {
      launches_.push_back(argv);
      return status;
    });
  }
  ~LaunchRecorder() { reset_launcher(); }
  LaunchRecorder(const LaunchRecorder&) = delete;
  LaunchRecorder& operator=(const LaunchRecorder&) = delete;

  const std::vector<std::vector<std::string>>& launches() const { return launches_; }
  void clear() { launches_.clear(); }

 private:
  std::vector<std::vector<std::string>> launches_;
};

// A launcher script that writes its arguments, each ended by a NUL byte, to
// `record` (NUL cannot occur inside an argument, so the split is exact) and
// the list of its open descriptors to record + ".fds".
inline void write_recording_launcher(const std::string& path, const std::string& record) {
  write_file(path,
             "#!/bin/sh\n"
             "ls /proc/$$/fd > '" +
                 record +
                 ".fds.tmp'\n"
                 "printf '%s\\0' \"$@\" > '" +
                 record +
                 ".tmp'\n"
                 "mv '" +
                 record + ".fds.tmp' '" + record +
                 ".fds'\n"
                 "mv '" +
                 record + ".tmp' '" + record + "'\n");
  fs::permissions(path, fs::perms::owner_all);
}

// The NUL-separated words of a recording.
inline std::vector<std::string> recorded_words(const std::string& record) {
  std::vector<std::string> words;
  std::string text = read_file(record);
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\0', start)) != std::string::npos; start = end + 1) {
    words.push_back(text.substr(start, end - start));
  }
  return words;
}

}  // namespace hlm_verify_test
