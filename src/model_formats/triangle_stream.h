// The triangles of one model file, written to its sink in order. Binary
// records are written as they come. The text formats, whose numbers cost
// most of the time, are written directly while the model is small; once it
// is large, triangles are collected in blocks that two threads format (the
// caller's and a helper that also writes, whichever is free takes the next
// block) and that are written in order. The bytes are exactly those of
// write_polygon_file_data, and memory stays a few blocks whatever the size.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/frames_and_angles.h"
#include "model_formats/model_sink.h"

namespace hlm {

class TriangleStream {
 public:
  // Triangles per block of the text formats; the first block is written
  // directly, so that small models start no thread.
  static constexpr std::size_t kBlockTriangles = 8192;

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
  // Writes every triangle added and stops the helper; the sink is the
  // caller's again. Rethrows what failed in the helper (no memory).
  void finish();

 private:
  struct Triangle {
    Vec3 p[3];
    Vec3 n[3];
    bool vertex_normals;
  };
  struct Block {
    std::vector<Triangle> triangles;
    std::string text;
    bool formatted = false;
  };

  void submit();
  void format(Block& block) const;
  void help();

  ModelSink& out_;
  const int format_;
  const bool text_;
  std::size_t direct_ = 0;  // triangles written directly
  Block current_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Block> queue_;   // in file order; the front one is the helper's
  std::vector<Block> spare_;  // written blocks, their memory kept for reuse
  bool finishing_ = false;
  std::exception_ptr failure_;
  std::thread helper_;
};

}  // namespace hlm
