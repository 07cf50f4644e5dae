// The buffered byte sink that the model file writers write to. Writers never
// open files: the sink streams into an open file (or, for tests, a string)
// through one buffer of a few MiB, so that a model of millions of triangles
// never sits in memory whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "model_formats/disk_flusher.h"

namespace hlm {

// Bytes still in the buffer when the sink goes away are dropped: callers
// flush, and a sink that is not flushed belongs to a file being abandoned.
class ModelSink {
 public:
  static constexpr std::size_t kDefaultCapacity = std::size_t{4} << 20;
  // The most any single reserve may ask for; the buffer is never smaller.
  static constexpr std::size_t kMaxReserve = 8192;
  // Pieces at least this large are handed to the destination without being
  // copied into the buffer.
  static constexpr std::size_t kDirectWrite = std::size_t{64} << 10;

  // Streams into `file`, which stays owned by the caller and open while the
  // sink lives. With `sync` (fdatasync; another for tests), for a file that
  // is synced when complete, the file is pushed to the disk and synced in
  // steps as it grows.
  explicit ModelSink(std::FILE* file, std::size_t capacity = kDefaultCapacity,
                     DiskFlusher::Sync sync = nullptr);
  // Streams into `memory` (appended to).
  explicit ModelSink(std::string& memory, std::size_t capacity = kDefaultCapacity);
  // Keeps every byte in its own buffer, grown as needed, until taken with
  // held(): text formatted ahead of its place in a file.
  explicit ModelSink(std::size_t capacity);
  ModelSink(const ModelSink&) = delete;
  ModelSink& operator=(const ModelSink&) = delete;

  // Appends bytes.
  void write(const void* data, std::size_t size);
  void put(unsigned char byte) {
    if (cursor_ == capacity_) drain();
    buffer_[cursor_++] = static_cast<char>(byte);
  }
  // Room for at least `size` (at most kMaxReserve) bytes at the returned
  // cursor; `commit` then advances the cursor to `end`.
  char* reserve(std::size_t size) {
    if (capacity_ - cursor_ < size) drain();
    return buffer_.get() + cursor_;
  }
  void commit(const char* end) { cursor_ = static_cast<std::size_t>(end - buffer_.get()); }

  // Overwrites bytes written earlier at `offset` from the start; the append
  // position stays at the end. False (and the sink failed) when the range
  // was never written.
  bool patch(std::uint64_t offset, const unsigned char* data, std::size_t size);
  // Hands the buffer to the destination and waits for the syncs under way;
  // false once any write or sync has failed (errno then tells why).
  bool flush();
  bool ok() const { return ok_; }
  // Bytes appended so far.
  std::uint64_t size() const { return drained_ + cursor_; }
  // What a holding sink holds.
  std::string_view held() const { return {buffer_.get(), cursor_}; }
  // Empties a holding sink for reuse, its buffer kept.
  void clear() { cursor_ = 0; }

 private:
  // The buffer: at least kMaxReserve bytes.
  ModelSink(std::size_t capacity, bool holding);
  void drain();
  bool write_out(const char* data, std::size_t size);
  void push_to_disk();

  // Bytes written to a file between two pushes to the disk, and between two
  // syncs on the flusher's thread.
  static constexpr std::uint64_t kPushBytes = std::uint64_t{16} << 20;
  static constexpr std::uint64_t kSyncBytes = std::uint64_t{64} << 20;

  std::FILE* file_ = nullptr;
  std::string* memory_ = nullptr;
  bool holding_ = false;
  std::size_t memory_start_ = 0;  // where this sink's bytes begin in *memory_
  // Not zeroed: only what is written is ever read, and zeroing a fresh
  // buffer of megabytes cost as much as filling it.
  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_;
  std::size_t cursor_ = 0;
  std::uint64_t drained_ = 0;  // bytes handed to the destination
  bool ok_ = true;
  std::uint64_t unpushed_ = 0;   // written to the file since the last push
  std::int64_t pushed_end_ = 0;  // the file's bytes before this offset were pushed
  std::uint64_t unsynced_ = 0;   // pushed since the last sync was asked for
  DiskFlusher::Sync sync_ = nullptr;
  std::unique_ptr<DiskFlusher> flusher_;  // made for a file that grows past kSyncBytes
};

}  // namespace hlm
