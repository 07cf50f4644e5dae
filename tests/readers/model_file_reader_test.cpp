// The model file readers: one triangle in each of the four formats, byte
// for byte as the model file writer's tests give them, read back to its
// vertices and normals; binary STL counts and files of many triangles.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "model_formats/model_file_golden.h"
#include "readers/model_file.h"
#include "readers/readers_test_util.h"

namespace {

using hlm::readers::ModelFormat;
using hlm::readers::ModelTriangle;
using hlm::readers::read_model_file;
using readers_test::expect_vec;

using hlm_test::unhex;
using model_golden::kPolygonBinary;
using model_golden::kPolygonBinaryHead;
using model_golden::kPolygonBinaryRecord;
using model_golden::kPolygonText;
using model_golden::kStlBinary;
using model_golden::kStlBinaryRecord;
using model_golden::kStlText;
using model_golden::kStlTitle;

void expect_the_triangle(const ModelTriangle& t, int normals, double tolerance) {
  expect_vec(t.vertices[0], {0, 0, 0});
  expect_vec(t.vertices[1], {1, 0, 0});
  expect_vec(t.vertices[2], {0.1, 1, -2.5}, tolerance);
  expect_vec(t.normals[0], {0, 0, 1});
  ASSERT_EQ(t.normal_count, normals);
  if (normals == 3) {
    expect_vec(t.normals[1], {0, 0.6, 0.8});
    expect_vec(t.normals[2], {-0.5, 0.1, 2.5});
  }
}

TEST(ModelFileReader, OneTriangleInEachFormat) {
  struct Case {
    const char* name;
    const std::string& bytes;
    ModelFormat format;
    int normals;
    double tolerance;  // the binary STL float is truncated, not rounded
  };
  const Case cases[] = {
      {"polygon text", kPolygonText, ModelFormat::kPolygonText, 3, 0},
      {"polygon binary", kPolygonBinary, ModelFormat::kPolygonBinary, 3, 0},
      {"stl text", kStlText, ModelFormat::kStlText, 1, 0},
      {"stl binary", kStlBinary, ModelFormat::kStlBinary, 1, 1e-7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = read_model_file(c.bytes, c.name);
    EXPECT_READS_CLEAN(result);
    EXPECT_EQ(result.value.format, c.format);
    ASSERT_EQ(result.value.triangles.size(), 1u);
    expect_the_triangle(result.value.triangles[0], c.normals, c.tolerance);
  }
  EXPECT_EQ(read_model_file(kStlText, "t").value.title, "part_name");
  EXPECT_EQ(read_model_file(kStlBinary, "b").value.title,
            "Halmor generated STL binary polygon file");
}

TEST(ModelFileReader, OneNormalRecordsOfThePolygonFormats) {
  const std::string& text = model_golden::kPolygonTextOneNormal;
  const std::string& binary = model_golden::kPolygonBinaryOneNormal;
  for (const std::string& bytes : {text, binary}) {
    const auto result = read_model_file(bytes, "one");
    EXPECT_READS_CLEAN(result);
    ASSERT_EQ(result.value.triangles.size(), 1u);
    expect_the_triangle(result.value.triangles[0], 1, 0);
  }
}

TEST(ModelFileReader, ManyTrianglesInEachBinaryFormat) {
  // 1000 records, as the binary STL writer's count test writes them: the
  // count at byte 80 is E8 03 00 00.
  std::string stl = kStlTitle + unhex("E8 03 00 00");
  std::string polygon = kPolygonBinaryHead;
  for (int i = 0; i < 1000; ++i) {
    stl += kStlBinaryRecord;
    polygon += kPolygonBinaryRecord;
  }
  for (const std::string& bytes : {stl, polygon}) {
    const auto result = read_model_file(bytes, "many");
    EXPECT_READS_CLEAN(result);
    ASSERT_EQ(result.value.triangles.size(), 1000u);
    EXPECT_EQ(result.value.triangles.front(), result.value.triangles.back());
  }
}

TEST(ModelFileReader, BinaryStlTitleMayBeginWithSolid) {
  // The size bears the count out, so the file is binary whatever its title.
  std::string title = "solid but binary";
  title.resize(80, ' ');
  const auto result = read_model_file(title + unhex("01 00 00 00") + kStlBinaryRecord, "solid");
  EXPECT_READS_CLEAN(result);
  EXPECT_EQ(result.value.format, ModelFormat::kStlBinary);
  EXPECT_EQ(result.value.triangles.size(), 1u);
}

}  // namespace
