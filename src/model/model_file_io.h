// The one place that opens model files: a temporary file beside the target,
// streamed through a ModelSink and renamed into place only when complete, so
// that a failed export never leaves a half-written model file behind and the
// previous file of that name stays as it was.
#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "model_writer.h"

class ModelFileOutput {
 public:
  // Creates the temporary file in the directory of `path` (environment
  // references expanded); check is_open().
  explicit ModelFileOutput(std::string_view path);
  // Removes the temporary file unless committed.
  ~ModelFileOutput();
  ModelFileOutput(const ModelFileOutput&) = delete;
  ModelFileOutput& operator=(const ModelFileOutput&) = delete;

  bool is_open() const { return file_ != nullptr; }
  // Valid while open (before commit or discard).
  ModelSink& sink() { return *sink_; }
  // Flushes, closes and renames the file into place; false, with the
  // temporary file removed and the target untouched, on any failure.
  bool commit();
  // Closes and removes the temporary file; the target stays untouched.
  void discard();
  // The expanded target path and the system's text for the last failure.
  const std::string& path() const { return path_; }
  const std::string& error() const { return error_; }

 private:
  void fail(const char* what);

  std::string path_;
  std::string temp_path_;
  std::FILE* file_ = nullptr;
  std::unique_ptr<ModelSink> sink_;
  std::string error_;
};
