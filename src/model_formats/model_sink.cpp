// The buffered byte sink of the model file writers.
#include "model_formats/model_sink.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "common/atomic_file.h"

namespace hlm {

namespace {

std::unique_ptr<char[]> fresh_buffer(std::size_t capacity) {
  return std::make_unique_for_overwrite<char[]>(capacity);
}

}  // namespace

ModelSink::ModelSink(std::size_t capacity, bool holding)
    : holding_(holding),
      buffer_(fresh_buffer(std::max(capacity, kMaxReserve))),
      capacity_(std::max(capacity, kMaxReserve)) {}

ModelSink::ModelSink(std::FILE* file, std::size_t capacity, DiskFlusher::Sync sync)
    : ModelSink(capacity, false) {
  file_ = file;
  ok_ = file_ != nullptr;
  sync_ = sync;
}

ModelSink::ModelSink(std::string& memory, std::size_t capacity) : ModelSink(capacity, false) {
  memory_ = &memory;
  memory_start_ = memory.size();
}

ModelSink::ModelSink(std::size_t capacity) : ModelSink(capacity, true) {}

void ModelSink::write(const void* data, std::size_t size) {
  const char* bytes = static_cast<const char*>(data);
  if (size >= kDirectWrite && !holding_) {
    // A large piece goes out as it is, after what the buffer holds, rather
    // than through one more copy.
    drain();
    if (ok_ && !write_out(bytes, size)) ok_ = false;
    drained_ += size;
    return;
  }
  while (size > 0) {
    if (cursor_ == capacity_) drain();
    const std::size_t chunk = std::min(size, capacity_ - cursor_);
    std::memcpy(buffer_.get() + cursor_, bytes, chunk);
    cursor_ += chunk;
    bytes += chunk;
    size -= chunk;
  }
}

bool ModelSink::write_out(const char* data, std::size_t size) {
  if (size == 0) return true;
  if (memory_) {
    memory_->append(data, size);
    return true;
  }
  if (!file_ || output_fwrite(file_, data, size) != size) return false;
  unpushed_ += size;
  // Pushing only readies the sync at the end: a file that is not synced
  // (written in place) is left to the kernel's own writeback, which costs
  // the writing thread nothing.
  if (sync_ != nullptr && unpushed_ >= kPushBytes) push_to_disk();
  return true;
}

void ModelSink::push_to_disk() {
  unpushed_ = 0;
  // A model of hundreds of megabytes would otherwise reach the disk only
  // when the file is synced before it is committed, all of it then. Started
  // now, the disk writes while the rest is formatted. Only advice to the
  // kernel: a file where it does not apply (a device) is written as before.
  if (std::fflush(file_) != 0) return;
  const int fd = fileno(file_);
  const off_t end = lseek(fd, 0, SEEK_CUR);
  if (end <= pushed_end_) return;
  sync_file_range(fd, pushed_end_, end - pushed_end_, SYNC_FILE_RANGE_WRITE);
  unsynced_ += static_cast<std::uint64_t>(end - pushed_end_);
  pushed_end_ = end;
  if (sync_ == nullptr || unsynced_ < kSyncBytes) return;
  unsynced_ = 0;
  if (!flusher_) flusher_ = std::make_unique<DiskFlusher>(fd, sync_);
  flusher_->request();
}

void ModelSink::drain() {
  if (holding_) {
    auto grown = fresh_buffer(capacity_ * 2);
    std::memcpy(grown.get(), buffer_.get(), cursor_);
    buffer_ = std::move(grown);
    capacity_ *= 2;
    return;
  }
  // After a failure the bytes are dropped: the file is incomplete anyway and
  // the caller learns it from ok() / flush().
  if (ok_ && !write_out(buffer_.get(), cursor_)) ok_ = false;
  drained_ += cursor_;
  cursor_ = 0;
}

bool ModelSink::flush() {
  if (holding_) return ok_;
  drain();
  if (ok_ && file_ && std::fflush(file_) != 0) ok_ = false;
  if (flusher_) {
    if (const int error = flusher_->settle(); error != 0 && ok_) {
      ok_ = false;
      errno = error;
    }
  }
  return ok_;
}

bool ModelSink::patch(std::uint64_t offset, const unsigned char* data, std::size_t size) {
  if (offset + size > this->size()) {
    ok_ = false;
    return false;
  }
  if (offset >= drained_) {  // still in the buffer
    std::memcpy(buffer_.get() + (offset - drained_), data, size);
    return ok_;
  }
  drain();
  if (!ok_) return false;
  const char* bytes = reinterpret_cast<const char*>(data);
  if (memory_) {
    memory_->replace(memory_start_ + static_cast<std::size_t>(offset), size, bytes, size);
    return true;
  }
  // The file already holds these bytes: seek back, overwrite, return to the end.
  if (std::fflush(file_) != 0 || fseeko(file_, static_cast<off_t>(offset), SEEK_SET) != 0 ||
      output_fwrite(file_, bytes, size) != size || fseeko(file_, 0, SEEK_END) != 0) {
    ok_ = false;
  }
  return ok_;
}

}  // namespace hlm
