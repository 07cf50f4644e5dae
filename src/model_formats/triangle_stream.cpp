#include "model_formats/triangle_stream.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>

#include "model_formats/streaming_copy.h"

namespace hlm {
namespace {

// Full blocks waiting for the writer before the caller waits: enough to ride
// out a slow write, few enough to keep memory flat.
constexpr std::size_t kQueuedBlocks = 4;
// A block's room: a full block and the longest record that can end it.
constexpr std::size_t kBlockCapacity = TriangleStream::kBlockBytes + (std::size_t{64} << 10);
// Records are formatted into a staging buffer this large, which stays in the
// caller's cache, and then moved into the block past the cache. Formatted
// straight into the block, every line the caller wrote was a line the
// writing thread had last read, on the other core.
constexpr std::size_t kStagingBytes = std::size_t{16} << 10;
constexpr std::size_t kCacheLine = 64;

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
    staging_ = std::make_unique<ModelSink>(kStagingBytes + ModelSink::kMaxReserve);
    if (text_) texts_ = std::make_unique<VectorTexts>();
  }
  if (text_) {
    write_polygon_file_data(*staging_, format_, p1, p2, p3, n1, n2, n3, *texts_);
  } else {
    write_polygon_file_data(*staging_, format_, p1, p2, p3, n1, n2, n3);
  }
  if (staging_->size() >= kStagingBytes) {
    unstage(false);
    if (current_->size() >= kBlockBytes) submit();
  }
}

void TriangleStream::unstage(bool everything) {
  const std::string_view text = staging_->held();
  // Whole lines keep the block's end on a line boundary, so that each copy
  // fills whole lines of memory.
  const std::size_t moved = everything ? text.size() : text.size() / kCacheLine * kCacheLine;
  for (std::size_t done = 0; done < moved;) {
    const std::size_t piece = std::min(moved - done, ModelSink::kMaxReserve);
    char* const to = current_->reserve(piece);
    copy_streaming(to, text.data() + done, piece);
    current_->commit(to + piece);
    done += piece;
  }
  char rest[kCacheLine];
  const std::size_t rest_size = text.size() - moved;
  std::memcpy(rest, text.data() + moved, rest_size);
  staging_->clear();
  staging_->write(rest, rest_size);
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
  if (staging_) unstage(true);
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
  staging_.reset();
  if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

}  // namespace hlm
