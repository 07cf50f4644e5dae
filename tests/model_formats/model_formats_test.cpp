// The four model file formats, byte for byte, and STL files read back by an
// independent reader (OpenCASCADE's).
#include "model_formats/model_formats.h"

#include <gtest/gtest.h>
#include <Poly_Triangulation.hxx>
#include <RWStl.hxx>

#include <cfloat>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "common/number_text.h"
#include "model_formats/model_file_golden.h"
#include "model_formats/model_formats_test_util.h"
#include "model_formats/model_sink.h"
#include "test_util.h"

using namespace hlm;

namespace {

using model_test::hex;

// The triangle and normals of the golden file bytes; the binary records must encode exactly these
// values.
const Vec3 kP1 = {0, 0, 0};
const Vec3 kP2 = {1, 0, 0};
const Vec3 kP3 = {0.1, 1, -2.5};
const Vec3 kN1 = {0, 0, 1};
const Vec3 kN2 = {0, 0.6, 0.8};
const Vec3 kN3 = {-0.5, 0.1, 2.5};

// Header, one record and trailer go into an in-memory sink, and the bytes are returned after
// flush. A null n2 or n3 asks for a one-normal record; the record writer must return 0.
std::string one_triangle(int format, const Vec3* n2 = &kN2, const Vec3* n3 = &kN3) {
  std::string bytes;
  ModelSink sink(bytes);
  write_polygon_file_header(sink, format, 1);
  EXPECT_EQ(write_polygon_file_data(sink, format, kP1, kP2, kP3, kN1, n2, n3), 0);
  write_polygon_file_trailer(sink, format, 1);
  EXPECT_TRUE(sink.flush());
  return bytes;
}

TEST(storfile, one_triangle_in_each_format_is_byte_exact) {
  struct Case {
    int format;
    std::string expected;
  };
  const Case cases[] = {
      {kPolygonText, model_golden::kPolygonText},
      {kPolygonBinary, model_golden::kPolygonBinary},
      {kStlText, model_golden::kStlText},
      {kStlBinary, model_golden::kStlBinary},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "format " << c.format);
    const std::string actual = one_triangle(c.format);
    // Text formats compare as strings so a failure shows readable lines; binary formats compare as
    // hex so it shows which byte differs.
    if (c.format == kPolygonText || c.format == kStlText) {
      EXPECT_EQ(actual, c.expected);
    } else {
      EXPECT_EQ(hex(actual), hex(c.expected));
    }
  }
}

TEST(storfile, one_normal_records_of_the_polygon_formats) {
  EXPECT_EQ(one_triangle(kPolygonText, nullptr, nullptr), model_golden::kPolygonTextOneNormal);
  // A second normal without a third is no three-normal record either.
  EXPECT_EQ(one_triangle(kPolygonText, &kN2, nullptr),
            one_triangle(kPolygonText, nullptr, nullptr));

  const std::string& header = model_golden::kPolygonBinaryHead;
  const std::string binary = one_triangle(kPolygonBinary, nullptr, nullptr);
  EXPECT_EQ(hex(binary), hex(model_golden::kPolygonBinaryOneNormal));
  // 97 bytes: the count byte 01, then P1, P2, P3 and N1 as twelve doubles of eight bytes each.
  ASSERT_EQ(binary.size(), header.size() + 97);
  EXPECT_EQ(binary.substr(0, header.size()), header);
  EXPECT_EQ(binary[header.size()], '\x01');
  // The record is the three-normal record cut after N1.
  EXPECT_EQ(binary.substr(header.size() + 1),
            one_triangle(kPolygonBinary).substr(header.size() + 1, 96));
}

TEST(storfile, text_records_of_the_longest_numbers_fit_their_reservation) {
  // A text record is formatted into one reservation of the sink: every
  // number at its longest (317 characters) must still fit, with and without
  // the vector-text cache, in a sink of the smallest buffer.
  const Vec3 longest = {-DBL_MAX, -DBL_MAX, -DBL_MAX};
  // fixed6 gives the same text the writers must produce for the number, so the expected records
  // below are built from it rather than typed out.
  const std::string number = fixed6(-DBL_MAX);
  const std::string vector = number + " " + number + " " + number + "\n";
  std::string polygon_record = "3\n";
  for (int i = 0; i < 6; ++i) polygon_record += vector;
  const std::string stl_record = "   facet normal " + vector + "      outer loop\n" +
                                 "         vertex " + vector + "         vertex " + vector +
                                 "         vertex " + vector + "      endloop\n   endfacet\n";
  constexpr int kRecords = 20;  // several fill the buffer
  // Both overloads of the record writer are run, the one without a VectorTexts cache and the one
  // with it, since each must fit the same reservation.
  for (const bool cached : {false, true}) {
    for (const int format : {kPolygonText, kStlText}) {
      std::string bytes;
      // A capacity of 1 makes the sink use its least buffer, so each record at its longest
      // overruns what a larger buffer might have hidden.
      ModelSink sink(bytes, 1);
      VectorTexts texts;
      for (int i = 0; i < kRecords; ++i) {
        const int status = cached ? write_polygon_file_data(sink, format, longest, longest, longest,
                                                            longest, &longest, &longest, texts)
                                  : write_polygon_file_data(sink, format, longest, longest, longest,
                                                            longest, &longest, &longest);
        ASSERT_EQ(status, 0);
      }
      ASSERT_TRUE(sink.flush());
      std::string expected;
      for (int i = 0; i < kRecords; ++i)
        expected += format == kPolygonText ? polygon_record : stl_record;
      EXPECT_TRUE(bytes == expected) << "format " << format << (cached ? ", cached" : "");
    }
  }
}

// An unknown format must make the record writer return -2, and the header and trailer must add no
// bytes, so the sink stays empty.
TEST(storfile, unknown_format_codes_write_nothing) {
  for (int format : {-1, 4, 99}) {
    std::string bytes;
    ModelSink sink(bytes);
    write_polygon_file_header(sink, format, 1);
    EXPECT_EQ(write_polygon_file_data(sink, format, kP1, kP2, kP3, kN1, &kN2, &kN3), -2);
    write_polygon_file_trailer(sink, format, 1);
    EXPECT_TRUE(sink.flush());
    EXPECT_EQ(bytes, "") << "format " << format;
  }
}

TEST(storfile, binary_stl_count_is_filled_in_after_the_records_left_the_buffer) {
  constexpr std::uint32_t kTriangles = 1000;  // 50 kB through a 4 kB buffer
  hlm_test::TempDir dir;
  const std::string path = dir / "count.stl";
  std::string in_memory;
  {
    model_test::OutputFile file(path);
    // Both sinks get the least buffer: 1000 records of 50 bytes each, 50000 bytes in all, leave
    // the buffer many times before the trailer writes the count.
    ModelSink to_file(file.get(), 0);  // the smallest buffer
    ModelSink to_memory(in_memory, 0);
    for (ModelSink* sink : {&to_file, &to_memory}) {
      write_polygon_file_header(*sink, kStlBinary, 1);
      for (std::uint32_t i = 0; i < kTriangles; ++i) {
        write_polygon_file_data(*sink, kStlBinary, kP1, kP2, kP3, kN1, &kN2, &kN3);
      }
      write_polygon_file_trailer(*sink, kStlBinary, kTriangles);
      EXPECT_TRUE(sink->flush());
    }
  }
  const std::string on_disk = hlm_test::read_file(path);
  // 84 bytes of head: the 80-byte title and the 4-byte triangle count, then 50 bytes per record.
  ASSERT_EQ(on_disk.size(), 84u + 50u * kTriangles);
  // 1000 is 0x3E8, written little-endian at offset 80 as E8 03 00 00, although those bytes left
  // the buffer long before the trailer ran.
  EXPECT_EQ(hex(on_disk.substr(80, 4)), "E8 03 00 00");
  EXPECT_EQ(hex(on_disk.substr(84, 50)), hex(one_triangle(kStlBinary).substr(84, 50)));
  // The file sink, which must go back to offset 80, and the memory sink must end with the same
  // bytes.
  EXPECT_TRUE(on_disk == in_memory);
}

struct Triangle {
  Vec3 p1, p2, p3, normal;
};

std::vector<Triangle> random_triangles(int count) {
  // A fixed seed keeps the triangles the same on each run; every normal is (0, 0, 1) because only
  // the vertex positions are checked against the reader.
  std::mt19937 random(11);
  std::uniform_real_distribution<double> coordinate(-500.0, 500.0);
  std::vector<Triangle> triangles;
  for (int i = 0; i < count; ++i) {
    Triangle t;
    for (Vec3* v : {&t.p1, &t.p2, &t.p3})
      *v = {coordinate(random), coordinate(random), coordinate(random)};
    t.normal = {0, 0, 1};
    triangles.push_back(t);
  }
  return triangles;
}

TEST(storfile, stl_files_read_back_with_opencascade) {
  const std::vector<Triangle> triangles = random_triangles(200);
  hlm_test::TempDir dir;
  for (int format : {kStlText, kStlBinary}) {
    SCOPED_TRACE(testing::Message() << "format " << format);
    const std::string path = dir / ("model" + std::to_string(format) + ".stl");
    {
      model_test::OutputFile file(path);
      ModelSink sink(file.get());
      write_polygon_file_header(sink, format, 1);
      for (const Triangle& t : triangles) {
        write_polygon_file_data(sink, format, t.p1, t.p2, t.p3, t.normal, &t.normal, &t.normal);
      }
      write_polygon_file_trailer(sink, format, static_cast<std::uint32_t>(triangles.size()));
      ASSERT_TRUE(sink.flush());
    }
    // RWStl::ReadFile is given both the text and the binary file; a null handle means it could not
    // read the file.
    const Handle(Poly_Triangulation) mesh = RWStl::ReadFile(path.c_str());
    ASSERT_FALSE(mesh.IsNull());
    ASSERT_EQ(mesh->NbTriangles(), static_cast<int>(triangles.size()));
    for (int i = 0; i < mesh->NbTriangles(); ++i) {
      int nodes[3];
      // OpenCASCADE numbers triangles and nodes from 1, hence i + 1; the node indices then pick
      // the vertices in file order.
      mesh->Triangle(i + 1).Get(nodes[0], nodes[1], nodes[2]);
      const Vec3* expected[3] = {&triangles[i].p1, &triangles[i].p2, &triangles[i].p3};
      for (int k = 0; k < 3; ++k) {
        const gp_Pnt read = mesh->Node(nodes[k]);
        const double actual[3] = {read.X(), read.Y(), read.Z()};
        for (int axis = 0; axis < 3; ++axis) {
          const double want = (*expected[k])[axis];
          // Text: six decimals; binary: a float whose fraction is truncated.
          const double tolerance = format == kStlText ? 1e-6 : std::fabs(want) * 0x1p-22;
          ASSERT_NEAR(actual[axis], want, tolerance) << "triangle " << i << " vertex " << k;
        }
      }
    }
  }
}

}  // namespace
