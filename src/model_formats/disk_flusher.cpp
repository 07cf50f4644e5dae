#include "model_formats/disk_flusher.h"

#include <cerrno>

namespace hlm {

DiskFlusher::DiskFlusher(int fd, Sync sync) : fd_(fd), sync_(sync) {}

void DiskFlusher::request() {
  {
    std::lock_guard lock(mutex_);
    asked_ = true;
    if (!thread_.joinable()) {
      stopping_ = false;
      thread_ = std::thread(&DiskFlusher::run, this);
      return;
    }
  }
  wake_.notify_one();
}

int DiskFlusher::settle() {
  {
    std::lock_guard lock(mutex_);
    if (!thread_.joinable()) return error_;
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
  return error_;
}

void DiskFlusher::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return asked_ || stopping_; });
    // A stop waits for the sync asked for last, so that settle() means what
    // it says whatever the order the two arrived in.
    if (!asked_) return;
    asked_ = false;
    lock.unlock();
    const int error = sync_(fd_) == 0 ? 0 : errno;
    lock.lock();
    if (error != 0 && error != EINVAL && error != EROFS && error_ == 0) error_ = error;
  }
}

}  // namespace hlm
