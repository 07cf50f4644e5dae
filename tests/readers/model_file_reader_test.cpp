// The model file readers: one triangle in each of the four formats, byte
// for byte as the model file writer's tests give them, read back to its
// vertices and normals; binary STL counts and files of many triangles.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "readers/model_file.h"
#include "readers/readers_test_util.h"

namespace {

using hlm::readers::ModelFormat;
using hlm::readers::ModelTriangle;
using hlm::readers::read_model_file;
using readers_test::expect_vec;

// "3F F0 00" -> the bytes.
std::string unhex(std::string_view text) {
  std::string bytes;
  int high = -1;
  for (char c : text) {
    int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (digit < 0) continue;
    if (high < 0) {
      high = digit;
    } else {
      bytes += static_cast<char>(high * 16 + digit);
      high = -1;
    }
  }
  return bytes;
}

const std::string kPolygonText =
    "TORVANE-model\n"
    "Version-3.0\n"
    "1\n"
    "1 1 1\n"
    "3\n"
    "0.000000 0.000000 0.000000\n"
    "1.000000 0.000000 0.000000\n"
    "0.100000 1.000000 -2.500000\n"
    "0.000000 0.000000 1.000000\n"
    "0.000000 0.600000 0.800000\n"
    "-0.500000 0.100000 2.500000\n";

const std::string kPolygonBinaryRecord = unhex(
    "03"
    "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
    "3F F0 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
    "3F B9 99 99 99 99 99 9A 3F F0 00 00 00 00 00 00 C0 04 00 00 00 00 00 00"
    "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 3F F0 00 00 00 00 00 00"
    "00 00 00 00 00 00 00 00 3F E3 33 33 33 33 33 33 3F E9 99 99 99 99 99 9A"
    "BF E0 00 00 00 00 00 00 3F B9 99 99 99 99 99 9A 40 04 00 00 00 00 00 00");
const std::string kPolygonBinary = "TORVANE-model\nVersion-3.0\n1\n1 1 0\n" + kPolygonBinaryRecord;

const std::string kStlText =
    "solid part_name\n"
    "   facet normal 0.000000 0.000000 1.000000\n"
    "      outer loop\n"
    "         vertex 0.000000 0.000000 0.000000\n"
    "         vertex 1.000000 0.000000 0.000000\n"
    "         vertex 0.100000 1.000000 -2.500000\n"
    "      endloop\n"
    "   endfacet\n"
    "endsolid\n";

const std::string kStlTitle =
    std::string("Halmor generated STL binary polygon file") + std::string(40, '\0');
const std::string kStlBinaryRecord = unhex(
    "00 00 00 00 00 00 00 00 00 00 80 3F"
    "00 00 00 00 00 00 00 00 00 00 00 00"
    "00 00 80 3F 00 00 00 00 00 00 00 00"
    "CC CC CC 3D 00 00 80 3F 00 00 20 C0"
    "00 00");
const std::string kStlBinary = kStlTitle + unhex("01 00 00 00") + kStlBinaryRecord;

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
  const std::string text =
      "TORVANE-model\nVersion-3.0\n1\n1 1 1\n"
      "1\n0.000000 0.000000 0.000000\n1.000000 0.000000 0.000000\n"
      "0.100000 1.000000 -2.500000\n0.000000 0.000000 1.000000\n";
  // The one-normal record is the three-normal record cut after N1.
  const std::string binary = "TORVANE-model\nVersion-3.0\n1\n1 1 0\n" + std::string("\x01") +
                             kPolygonBinaryRecord.substr(1, 96);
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
  std::string polygon = "TORVANE-model\nVersion-3.0\n1\n1 1 0\n";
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
