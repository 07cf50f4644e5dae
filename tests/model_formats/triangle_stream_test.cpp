// The triangle stream writes exactly the bytes of the one-thread writer, in
// every format, for models below one block and for models that cross many
// block boundaries (where one thread formats and another writes).
#include "model_formats/triangle_stream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "model_formats/model_formats.h"
#include "model_formats/model_sink.h"

using namespace hlm;

namespace {

struct Facet {
  Vec3 p1, p2, p3, n1, n2, n3;
  bool vertex_normals;
};

// Triangles with numbers of every length, negative zero and large values,
// and facets with one normal among facets with three.
std::vector<Facet> facets(std::size_t count) {
  std::vector<Facet> all;
  for (std::size_t i = 0; i < count; ++i) {
    const double x = static_cast<double>(i) * 0.3183098861837907 - 400.0;
    const double y = std::sin(static_cast<double>(i)) * 1e5;
    all.push_back({{x, y, -0.0},
                   {x + 1.0 / 3.0, y, 1e-7 * static_cast<double>(i)},
                   {x, y + 2.5, -123456.789},
                   {0, 0, 1},
                   {0, 0.6, -0.8},
                   {std::cos(x), std::sin(x), 0},
                   i % 5 != 0});
  }
  return all;
}

std::string one_thread(int format, const std::vector<Facet>& all) {
  std::string bytes;
  ModelSink sink(bytes);
  write_polygon_file_header(sink, format, 1);
  for (const Facet& f : all) {
    write_polygon_file_data(sink, format, f.p1, f.p2, f.p3, f.n1,
                            f.vertex_normals ? &f.n2 : nullptr, f.vertex_normals ? &f.n3 : nullptr);
  }
  write_polygon_file_trailer(sink, format, static_cast<std::uint32_t>(all.size()));
  sink.flush();
  return bytes;
}

std::string streamed(int format, const std::vector<Facet>& all) {
  std::string bytes;
  // A small sink buffer: the helper's writes drain it many times.
  ModelSink sink(bytes, 4096);
  write_polygon_file_header(sink, format, 1);
  {
    TriangleStream stream(sink, format);
    for (const Facet& f : all) {
      stream.add(f.p1, f.p2, f.p3, f.n1, f.vertex_normals ? &f.n2 : nullptr,
                 f.vertex_normals ? &f.n3 : nullptr);
    }
    stream.finish();
  }
  write_polygon_file_trailer(sink, format, static_cast<std::uint32_t>(all.size()));
  sink.flush();
  return bytes;
}

TEST(TriangleStream, WritesTheBytesOfTheOneThreadWriter) {
  // Text records take 100 to 300 bytes here: a model of one block, of about
  // one, and of many more than the writer's queue holds.
  const std::size_t block = TriangleStream::kBlockBytes / 200;
  for (const std::size_t count :
       {std::size_t{0}, std::size_t{3}, block, 2 * block + 1, 20 * block + 17}) {
    const std::vector<Facet> all = facets(count);
    for (const int format : {kPolygonBinary, kPolygonText, kStlText, kStlBinary}) {
      const std::string expected = one_thread(format, all);
      const std::string got = streamed(format, all);
      ASSERT_EQ(got.size(), expected.size()) << "format " << format << ", " << count;
      EXPECT_TRUE(got == expected) << "format " << format << ", " << count << " triangles";
    }
  }
}

TEST(TriangleStream, BlocksOfTheLongestNumbersAreWrittenWhole) {
  // Numbers of some 300 digits make records of kilobytes, which end a block
  // well past its usual size.
  std::vector<Facet> all = facets(2000);
  for (std::size_t i = 0; i < all.size(); ++i) {
    const double huge = 1e300 * static_cast<double>(i % 7 + 1);
    all[i].p1 = {huge, -huge, huge / 3};
    all[i].p2 = {-huge / 7, huge, 1e-300};
  }
  for (const int format : {kPolygonText, kStlText}) {
    const std::string expected = one_thread(format, all);
    const std::string got = streamed(format, all);
    ASSERT_EQ(got.size(), expected.size()) << "format " << format;
    EXPECT_TRUE(got == expected) << "format " << format;
  }
}

TEST(TriangleStream, NormalsThatAllDifferAndNormalsThatRepeatWriteTheSameBytes) {
  // A winding normal per facet (every one a miss of the vector-text cache,
  // each evicting another text), then a plane's one normal (every one a
  // hit), then every facet's own again: the cache's texts are the same bytes
  // whatever it holds.
  std::vector<Facet> all = facets(30000);
  for (std::size_t i = 0; i < all.size(); ++i) {
    const double t = static_cast<double>(i);
    const bool shared = i >= 10000 && i < 18000;
    all[i].n1 = shared ? Vec3{0, 0.6, -0.8} : Vec3{std::sin(t), std::cos(t), t * 1e-5};
    all[i].vertex_normals = i % 3 == 0;
  }
  for (const int format : {kPolygonText, kStlText}) {
    const std::string expected = one_thread(format, all);
    const std::string got = streamed(format, all);
    ASSERT_EQ(got.size(), expected.size()) << "format " << format;
    EXPECT_TRUE(got == expected) << "format " << format;
  }
}

TEST(TriangleStream, AnAbandonedStreamStopsItsHelper) {
  // Dropped mid-way (the caller gives up on the file): nothing hangs, and
  // what was written is a prefix of the whole.
  const std::vector<Facet> all = facets(20 * TriangleStream::kBlockBytes / 100);
  const std::string whole = one_thread(kStlText, all);
  std::string bytes;
  {
    ModelSink sink(bytes);
    write_polygon_file_header(sink, kStlText, 1);
    TriangleStream stream(sink, kStlText);
    for (std::size_t i = 0; i < all.size() / 2; ++i) {
      const Facet& f = all[i];
      stream.add(f.p1, f.p2, f.p3, f.n1, f.vertex_normals ? &f.n2 : nullptr,
                 f.vertex_normals ? &f.n3 : nullptr);
    }
  }
  EXPECT_EQ(whole.compare(0, bytes.size(), bytes), 0);
}

}  // namespace
