#include "model_formats/model_file_output.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace hlm {

ModelFileOutput::ModelFileOutput(std::string_view path) : file_(std::string(path), "model file") {
  if (!file_.is_open()) return;
  // The sink does the buffering; stdio would only copy again.
  std::setvbuf(file_.stream(), nullptr, _IONBF, 0);
  // Synced when committed, a large file is synced in steps as it grows.
  sink_ = std::make_unique<ModelSink>(file_.stream(), ModelSink::kDefaultCapacity,
                                      file_.synced_on_commit() ? ::fdatasync : nullptr);
}

bool ModelFileOutput::commit() {
  if (!file_.is_open()) return false;
  if (!sink_->flush()) file_.fail_write(errno);
  return file_.commit();
}

}  // namespace hlm
