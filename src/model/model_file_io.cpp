#include "model_file_io.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fio.h"

namespace {

// A short fixed name, so that a long model file name cannot push the
// temporary name past the file system's name limit.
constexpr std::string_view kTempName = ".hlmmodel.XXXXXX";

std::string temp_template_beside(const std::string& path) {
  const auto slash = path.find_last_of('/');
  const std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  return dir + std::string(kTempName);
}

// The mode fopen would give a new file: mkstemp creates it private.
mode_t new_file_mode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

ModelFileOutput::ModelFileOutput(std::string_view path) : path_(expanded_path(path)) {
  if (path_.empty()) {
    error_ = "empty path";
    return;
  }
  std::string name = temp_template_beside(path_);
  std::vector<char> writable(name.begin(), name.end());
  writable.push_back('\0');
  const int fd = mkstemp(writable.data());
  if (fd < 0) {
    fail("create");
    return;
  }
  temp_path_ = writable.data();
  fchmod(fd, new_file_mode());
  file_ = fdopen(fd, "wb");
  if (!file_) {
    fail("open");
    close(fd);
    unlink(temp_path_.c_str());
    return;
  }
  // The sink does the buffering; stdio would only copy again.
  std::setvbuf(file_, nullptr, _IONBF, 0);
  sink_ = std::make_unique<ModelSink>(file_);
}

ModelFileOutput::~ModelFileOutput() { discard(); }

void ModelFileOutput::fail(const char* what) {
  error_ = std::string("cannot ") + what + " model file " + path_ + ": " + std::strerror(errno);
}

bool ModelFileOutput::commit() {
  if (!file_) return false;
  if (!sink_->flush()) {
    fail("write");
    discard();
    return false;
  }
  const int closed = std::fclose(file_);
  file_ = nullptr;
  if (closed != 0) {
    fail("close");
    unlink(temp_path_.c_str());
    return false;
  }
  if (std::rename(temp_path_.c_str(), path_.c_str()) != 0) {
    fail("rename");
    unlink(temp_path_.c_str());
    return false;
  }
  return true;
}

void ModelFileOutput::discard() {
  if (!file_) return;
  std::fclose(file_);
  file_ = nullptr;
  unlink(temp_path_.c_str());
}
