// The four model file formats: TORVANE polygon model (binary records, code 0;
// text, code 1) and STL (text, code 2; binary, code 3). A model is a header,
// one record per triangle, then a trailer, all written to a ModelSink.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "common/frames_and_angles.h"
#include "model_formats/model_sink.h"

namespace hlm {

enum ModelFileFormat : int {
  kPolygonBinary = 0,
  kPolygonText = 1,
  kStlText = 2,
  kStlBinary = 3,
};

// The header of the format; nothing for an unknown code.
void write_polygon_file_header(ModelSink& out, int format, int model_count);
// One triangle: vertices p1..p3 and normal n1, plus n2 and n3 for three
// vertex normals (both null: one normal). 0, or -2 for an unknown code.
int write_polygon_file_data(ModelSink& out, int format, const Vec3& p1, const Vec3& p2,
                            const Vec3& p3, const Vec3& n1, const Vec3* n2, const Vec3* n3);
// Writes "%lf %lf %lf" of `v` at `out` (room for three kFixed6MaxChars
// numbers) and returns the end.
char* format_vector(char* out, const Vec3& v);

// The texts of vectors written lately, so that a node a mesh shares between
// triangles (about six of them) is formatted once rather than once per
// triangle. A text is a function of its vector's bits, so entries never go
// stale and a cache may serve any number of files.
class VectorTexts {
 public:
  VectorTexts();
  // Writes "%lf %lf %lf" of `v` at `out` (room for three kFixed6MaxChars
  // numbers) and returns the end. Inline: a text record takes four to six.
  // A facet's normal goes through it too: a tessellated solid's facets carry
  // their nodes' normals, and the facets of a plane share one.
  char* write(char* out, const Vec3& v) {
    const std::uint64_t x = std::bit_cast<std::uint64_t>(v[0]);
    const std::uint64_t y = std::bit_cast<std::uint64_t>(v[1]);
    const std::uint64_t z = std::bit_cast<std::uint64_t>(v[2]);
    const std::uint64_t hash = (x ^ std::rotl(y, 21) ^ std::rotl(z, 42)) * 0x9E3779B97F4A7C15u;
    Entry& entry = entries_[hash >> (64 - kBits)];
    // The keys' differences combined: one branch that a miss can take rather
    // than three. (An empty entry has length 0 and never matches.)
    if (((entry.key[0] ^ x) | (entry.key[1] ^ y) | (entry.key[2] ^ z)) == 0 && entry.length != 0) {
      // The room at `out` allows copying the whole entry.
      std::memcpy(out, entry.text, sizeof entry.text);
      return out + entry.length;
    }
    return format(entry, out, v);
  }

 private:
  // 16K entries, 1 MiB: several rows of a mesh's nodes.
  static constexpr int kBits = 14;
  struct alignas(64) Entry {
    std::uint64_t key[3];
    char text[39];
    std::uint8_t length;  // 0: empty
  };
  // Formats `v` at `out` and keeps its text in `entry`.
  static char* format(Entry& entry, char* out, const Vec3& v);
  std::vector<Entry> entries_;
};

// write_polygon_file_data, the texts of vectors written before taken from
// `texts`; the bytes are the same.
int write_polygon_file_data(ModelSink& out, int format, const Vec3& p1, const Vec3& p2,
                            const Vec3& p3, const Vec3& n1, const Vec3* n2, const Vec3* n3,
                            VectorTexts& texts);
// Text STL: the "endsolid" line; binary STL: the triangle count at byte 80;
// nothing for the polygon formats.
void write_polygon_file_trailer(ModelSink& out, int format, std::uint32_t triangle_count);

}  // namespace hlm
