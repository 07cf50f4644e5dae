#include "model_formats/triangle_stream.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace hlm {
namespace {

// Full blocks waiting for the writer before the caller waits: enough to ride
// out a slow write, few enough to keep memory flat.
constexpr std::size_t kQueuedBlocks = 4;
// A block's room: a full block and the longest record that can end it.
constexpr std::size_t kBlockCapacity = TriangleStream::kBlockBytes + (std::size_t{64} << 10);
// Every line of a block that the caller is about to format into was last
// read by the writing thread, on the other core, and taking it over takes a
// round trip there. Each line is asked for, for writing, this far ahead of
// the records, so that the round trips overlap the formatting instead of
// stalling it. (Formatting into a small buffer that stays in the caller's
// cache and copying that on past the cache measured slower than this.)
constexpr std::size_t kAheadBytes = std::size_t{8} << 10;
constexpr std::size_t kCacheLine = 64;

void prefetch_for_writing(const char* line) {
#if defined(__x86_64__)
  // PREFETCHW; a no-op on the rare x86-64 processor without it.
  asm volatile("prefetchw %0" : : "m"(*line));
#else
  __builtin_prefetch(line, 1);
#endif
}

}  // namespace

TriangleStream::TriangleStream(ModelSink& out, int format)
    : out_(out), format_(format), text_(format == kStlText || format == kPolygonText) {}

TriangleStream::~TriangleStream() {
  try {
    finish();
  } catch (...) {
    // The caller is abandoning the file; the failure has nowhere to go.
  }
}

void TriangleStream::add(const Vec3& p1, const Vec3& p2, const Vec3& p3, const Vec3& n1,
                         const Vec3* n2, const Vec3* n3) {
  if (!current_) {
    current_ = std::make_unique<ModelSink>(kBlockCapacity);
    prefetched_ = 0;
    if (text_) texts_ = std::make_unique<VectorTexts>();
  }
  if (text_) {
    write_polygon_file_data(*current_, format_, p1, p2, p3, n1, n2, n3, *texts_);
  } else {
    write_polygon_file_data(*current_, format_, p1, p2, p3, n1, n2, n3);
  }
  const std::string_view held = current_->held();
  // Never past the block: the lines after it may be another block's, which
  // the writing thread is reading.
  const std::size_t ahead = std::min(held.size() + kAheadBytes, kBlockCapacity);
  for (; prefetched_ < ahead; prefetched_ += kCacheLine)
    prefetch_for_writing(held.data() + prefetched_);
  if (held.size() >= kBlockBytes) submit();
}

void TriangleStream::submit() {
  if (!writer_.joinable()) writer_ = std::thread(&TriangleStream::write_blocks, this);
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return queue_.size() < kQueuedBlocks || failure_; });
  if (failure_) std::rethrow_exception(failure_);
  queue_.push_back(std::move(current_));
  changed_.notify_all();
  // Blocks are reused: fresh memory for every block would cost page faults
  // on the scale of the whole file.
  if (spare_.empty()) {
    current_ = std::make_unique<ModelSink>(kBlockCapacity);
  } else {
    current_ = std::move(spare_.back());
    spare_.pop_back();
    current_->clear();
  }
  prefetched_ = 0;
}

void TriangleStream::write_blocks() {
  std::unique_lock lock(mutex_);
  while (true) {
    changed_.wait(lock, [&] { return !queue_.empty() || finishing_; });
    if (queue_.empty()) return;
    // The front block stays queued while it is written, so that the caller
    // counts it among the blocks waiting.
    const std::string_view text = queue_.front()->held();
    lock.unlock();
    try {
      out_.write(text.data(), text.size());
    } catch (...) {
      lock.lock();
      failure_ = std::current_exception();
      queue_.clear();
      changed_.notify_all();
      return;
    }
    lock.lock();
    spare_.push_back(std::move(queue_.front()));
    queue_.pop_front();
    changed_.notify_all();
  }
}

void TriangleStream::finish() {
  const bool has_text = current_ && current_->size() > 0;
  if (writer_.joinable()) {
    {
      std::lock_guard lock(mutex_);
      if (has_text && !failure_) queue_.push_back(std::move(current_));
      finishing_ = true;
    }
    changed_.notify_all();
    writer_.join();
  } else if (has_text) {
    // A model of one block: no thread was needed.
    const std::string_view text = current_->held();
    out_.write(text.data(), text.size());
  }
  current_.reset();
  if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

}  // namespace hlm
