// A benchmark run's private directory in the temporary folder, removed with
// its files at exit. (A handler registered with atexit while the name was
// being made would run after the name's destructor and leave the files
// behind: gigabytes, for the model file benchmark.)
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

class BenchDir {
 public:
  explicit BenchDir(const std::string& prefix)
      : path_((std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string()) {
    if (!mkdtemp(path_.data())) std::perror("mkdtemp");
  }
  ~BenchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  BenchDir(const BenchDir&) = delete;
  BenchDir& operator=(const BenchDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};
