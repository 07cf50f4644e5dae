// The triangles of one model file, written to its sink in order. The caller
// formats the records into blocks of about a megabyte (in the text formats
// each vector's text is taken from the texts of vectors formatted lately: a
// mesh's node is in about six triangles); once a model is larger than one
// block, a second thread writes the finished blocks in order while the
// caller formats the next. The bytes are exactly those of
// write_polygon_file_data, and memory stays a few blocks whatever the size.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "common/frames_and_angles.h"
#include "model_formats/model_formats.h"
#include "model_formats/model_sink.h"

namespace hlm {

class TriangleStream {
 public:
  // Text handed to the writing thread at a time.
  static constexpr std::size_t kBlockBytes = std::size_t{1} << 20;

  // Writes `format`'s records to `out`, which must not be written otherwise
  // until finish().
  TriangleStream(ModelSink& out, int format);
  TriangleStream(const TriangleStream&) = delete;
  TriangleStream& operator=(const TriangleStream&) = delete;
  // Finishes; a failure then is dropped (the caller abandons the file).
  ~TriangleStream();

  // One triangle, as write_polygon_file_data takes it.
  void add(const Vec3& p1, const Vec3& p2, const Vec3& p3, const Vec3& n1, const Vec3* n2,
           const Vec3* n3);
  // Writes every triangle added and stops the writing thread; the sink is
  // the caller's again. Rethrows what failed in that thread (no memory).
  void finish();

 private:
  using Block = std::unique_ptr<ModelSink>;  // a holding sink

  void submit();
  void write_blocks();

  ModelSink& out_;
  const int format_;
  const bool text_;
  Block current_;
  std::size_t prefetched_ = 0;  // the current block's lines before this offset were asked for
  std::unique_ptr<VectorTexts> texts_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Block> queue_;   // full blocks in file order; the front one is being written
  std::vector<Block> spare_;  // written blocks, their memory kept for reuse
  bool finishing_ = false;
  std::exception_ptr failure_;
  std::thread writer_;
};

}  // namespace hlm
