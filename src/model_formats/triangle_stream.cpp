#include "model_formats/triangle_stream.h"

#include <utility>

#include "model_formats/model_formats.h"

namespace hlm {
namespace {

// Blocks waiting besides the one being written: enough to keep both threads
// busy, few enough to keep memory flat.
constexpr std::size_t kQueuedBlocks = 2;
// A block's text is built in memory through a sink of this size.
constexpr std::size_t kTextSinkCapacity = std::size_t{64} << 10;
// Six lines of three numbers of at most 24 characters, and the count line.
constexpr std::size_t kLongestTextRecord = 2 + 6 * (3 * 25 + 16);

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
  if (!text_ || direct_ < kBlockTriangles) {
    if (text_) ++direct_;
    write_polygon_file_data(out_, format_, p1, p2, p3, n1, n2, n3);
    return;
  }
  const bool vertex_normals = n2 != nullptr && n3 != nullptr;
  current_.triangles.push_back(
      {{p1, p2, p3}, {n1, vertex_normals ? *n2 : n1, vertex_normals ? *n3 : n1}, vertex_normals});
  if (current_.triangles.size() == kBlockTriangles) submit();
}

void TriangleStream::format(Block& block) const {
  block.text.clear();
  // Room for the longest records (polygon text with vertex normals), so the
  // text is never moved while it grows.
  block.text.reserve(block.triangles.size() * kLongestTextRecord);
  ModelSink sink(block.text, kTextSinkCapacity);
  for (const Triangle& t : block.triangles) {
    write_polygon_file_data(sink, format_, t.p[0], t.p[1], t.p[2], t.n[0],
                            t.vertex_normals ? &t.n[1] : nullptr,
                            t.vertex_normals ? &t.n[2] : nullptr);
  }
  sink.flush();
  block.formatted = true;
}

void TriangleStream::submit() {
  if (!helper_.joinable()) helper_ = std::thread(&TriangleStream::help, this);
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return queue_.size() <= kQueuedBlocks || failure_; });
  if (failure_) std::rethrow_exception(failure_);
  // While the helper has work, this thread formats the block itself.
  if (!queue_.empty()) {
    lock.unlock();
    format(current_);
    lock.lock();
  }
  queue_.push_back(std::move(current_));
  // Blocks are reused: fresh memory for every block would cost page faults
  // on the scale of the whole file.
  if (!spare_.empty()) {
    current_ = std::move(spare_.back());
    spare_.pop_back();
  } else {
    current_ = Block{};
    current_.triangles.reserve(kBlockTriangles);
  }
  changed_.notify_all();
}

void TriangleStream::help() {
  std::unique_lock lock(mutex_);
  while (true) {
    changed_.wait(lock, [&] { return !queue_.empty() || finishing_; });
    if (queue_.empty()) return;
    // The front block stays queued while it is written: the caller sees the
    // helper busy, and blocks behind it keep their order.
    Block& block = queue_.front();
    lock.unlock();
    try {
      if (!block.formatted) format(block);
      out_.write(block.text.data(), block.text.size());
    } catch (...) {
      lock.lock();
      failure_ = std::current_exception();
      queue_.clear();
      changed_.notify_all();
      return;
    }
    lock.lock();
    Block written = std::move(queue_.front());
    queue_.pop_front();
    written.triangles.clear();
    written.formatted = false;
    spare_.push_back(std::move(written));
    changed_.notify_all();
  }
}

void TriangleStream::finish() {
  bool failed = false;
  {
    std::lock_guard lock(mutex_);
    failed = failure_ != nullptr;
  }
  if (!current_.triangles.empty() && !failed) submit();
  if (helper_.joinable()) {
    {
      std::lock_guard lock(mutex_);
      finishing_ = true;
    }
    changed_.notify_all();
    helper_.join();
  }
  if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

}  // namespace hlm
