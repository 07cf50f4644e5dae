// Fixtures of the main-dialog and export tests: private temporary folders,
// scoped environment variables, the messages the host showed, and a recorder
// that stands in for the verifier's launch.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "launcher.h"
#include "sim.h"

namespace hlm_verify_test {

namespace fs = std::filesystem;

// A fresh directory that is removed with everything in it.
class TempDir {
 public:
  explicit TempDir(const std::string& tag = "hlmverify") {
    std::string pattern = (fs::temp_directory_path() / (tag + "XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed for " << pattern;
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

inline void write_file(const std::string& path, const std::string& content) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << content;
}

inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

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

// Sets (or with nullopt unsets) a variable and restores it afterwards.
class ScopedEnv {
 public:
  ScopedEnv(std::string name, std::optional<std::string> value) : name_(std::move(name)) {
    if (const char* old = std::getenv(name_.c_str())) old_ = old;
    if (value) {
      ::setenv(name_.c_str(), value->c_str(), 1);
    } else {
      ::unsetenv(name_.c_str());
    }
  }
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_.c_str(), old_->c_str(), 1);
    } else {
      ::unsetenv(name_.c_str());
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

struct Message {
  std::string title;
  std::string text;
  bool operator==(const Message&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Message& m) {
  return out << "[" << m.title << "] " << m.text;
}

// The message windows shown so far (warnings of host calls included).
inline std::vector<Message> messages() {
  std::vector<Message> out;
  for (const auto& record : hlm::sim::session().ui) {
    if (record.kind == "message") out.push_back({record.title, record.text});
  }
  return out;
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
