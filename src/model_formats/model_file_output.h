// Model files as the one output layer writes them (AtomicFile): a temporary
// file beside the target, streamed through a ModelSink and renamed into place
// only when complete, so that a failed export never leaves a half-written
// model file behind and the previous file of that name stays as it was.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "common/atomic_file.h"
#include "model_formats/model_sink.h"

namespace hlm {

class ModelFileOutput {
 public:
  // Creates the temporary file in the directory of `path`, taken as it is
  // (the caller named it, references expanded once); check is_open().
  explicit ModelFileOutput(std::string_view path);
  // Removes the temporary file unless committed.
  ~ModelFileOutput() = default;
  ModelFileOutput(const ModelFileOutput&) = delete;
  ModelFileOutput& operator=(const ModelFileOutput&) = delete;

  bool is_open() const { return file_.is_open(); }
  // Valid while open (before commit or discard).
  ModelSink& sink() { return *sink_; }
  // Flushes, closes and renames the file into place; false, with the
  // temporary file removed and the target untouched, on any failure.
  bool commit();
  // Closes and removes the temporary file; the target stays untouched.
  void discard() {
    sink_.reset();  // its syncs settled before the file goes
    file_.discard();
  }
  // The expanded target path and the system's text for the first failure.
  const std::string& path() const { return file_.path(); }
  const std::string& error() const { return file_.error(); }

 private:
  AtomicFile file_;
  std::unique_ptr<ModelSink> sink_;
};

}  // namespace hlm
