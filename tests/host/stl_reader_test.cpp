// The STL reader: binary and text files as writers make them, every facet in
// file order with its corners exactly as written, and files that are not
// whole STL refused with the file and the place named.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "facet_mesh.h"
#include "stl_reader.h"
#include "test_util.h"

namespace {

using hlm::sim::FacetMesh;
using hlm::sim::read_stl_file;
using hlm_test::TempDir;
using Corners = std::vector<std::array<double, 9>>;

// Builds the four bytes least significant first, so 0x01020304 is written as 04 03 02 01. This is
// the byte order binary STL uses for its facet count and its floats, on any host.
std::string little_u32(std::uint32_t value) {
  std::string bytes(4, '\0');
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((value >> (8 * i)) & 0xff);
  return bytes;
}

// bit_cast copies the float's bits unchanged, so NaN and infinity reach the file exactly as given.
// The refusal cases depend on that.
std::string little_float(float value) { return little_u32(std::bit_cast<std::uint32_t>(value)); }

// A binary STL file: the header text padded to 80 bytes, the count, and
// one 50-byte record per facet (normal zero, attribute bytes zero).
std::string binary_stl(const std::string& header, const std::vector<std::array<float, 9>>& facets,
                       std::uint32_t declared) {
  // The declared count is written apart from the records, so a test can declare more or fewer
  // facets than follow. One facet makes 80 + 4 + 50 = 134 bytes, the size the refusal messages
  // quote.
  std::string bytes = header + std::string(80 - header.size(), '\0') + little_u32(declared);
  for (const auto& facet : facets) {
    // Each record is a 12-byte zero normal, then nine 4-byte corner floats (36 bytes), then 2
    // attribute bytes: 50 bytes in all.
    bytes += std::string(12, '\0');
    for (float c : facet) bytes += little_float(c);
    bytes += std::string(2, '\0');
  }
  return bytes;
}

// Declares exactly as many facets as are given, which is the normal shape of a well-formed binary
// file.
std::string binary_stl(const std::string& header, const std::vector<std::array<float, 9>>& facets) {
  return binary_stl(header, facets, static_cast<std::uint32_t>(facets.size()));
}

// Flattens each facet into nine doubles: x, y, z of the first corner, then of the second, then of
// the third. A whole mesh can then be compared in file order with one EXPECT_EQ.
Corners corners_of(const FacetMesh& mesh) {
  Corners all;
  for (std::size_t f = 0; f < mesh.size(); ++f) {
    double c[3][3];
    mesh.corners(f, c);
    all.push_back(
        {c[0][0], c[0][1], c[0][2], c[1][0], c[1][1], c[1][2], c[2][0], c[2][1], c[2][2]});
  }
  return all;
}

// The plain text form. Several cases respell it (CRLF, upper case, no normals, two solids) and
// must still yield kTwoFacetCorners.
constexpr const char* kTwoFacets =
    "solid part\n"
    "  facet normal 0 0 1\n    outer loop\n"
    "      vertex 0 0 0\n      vertex 2 0 0\n      vertex 0 3 0\n"
    "    endloop\n  endfacet\n"
    "  facet normal 1 0 0\n    outer loop\n"
    "      vertex 1 0 0\n      vertex 1 1 0\n      vertex 1 0 1\n"
    "    endloop\n  endfacet\n"
    "endsolid part\n";

const Corners kTwoFacetCorners = {{0, 0, 0, 2, 0, 0, 0, 3, 0}, {1, 0, 0, 1, 1, 0, 1, 0, 1}};

// Turns every "\n" into "\r\n". Characters that are already "\r" pass through unchanged.
std::string with_crlf(std::string text) {
  std::string out;
  for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

TEST(StlReader, ReadsTheFilesWritersMake) {
  struct Case {
    const char* what;
    std::string content;
    Corners expected;
  };
  // 1/3 has no exact float value. The expected corner is that float widened to double, so the
  // binary path must keep the stored float bits and not round them through some other form.
  const float third = 1.0f / 3.0f;
  const std::vector<Case> cases = {
      {"text", kTwoFacets, kTwoFacetCorners},
      {"text with CRLF line ends", with_crlf(kTwoFacets), kTwoFacetCorners},
      {"text without normals, tabs, upper case, name with blanks",
       "SOLID my part  v2\r\nFACET\tOUTER LOOP VERTEX 0 0 0 VERTEX 2 0 0 VERTEX 0 3 0 ENDLOOP "
       "ENDFACET facet outer loop vertex 1 0 0 vertex 1 1 0 vertex 1 0 1 endloop endfacet\n"
       "ENDSOLID my part  v2",
       kTwoFacetCorners},
      {"text with two solids and signed exponents",
       "solid a\nfacet normal 0 0 1 outer loop vertex +0 0 0 vertex 2e0 0 0 vertex 0 3.0E+0 0 "
       "endloop endfacet endsolid a\nsolid b\nfacet normal 1 0 0 outer loop vertex 1 0 0 vertex "
       "1 1 0 vertex 1 0 1 endloop endfacet endsolid b\n",
       kTwoFacetCorners},
      {"empty text solid", "solid nothing\nendsolid nothing\n", {}},
      {"binary",
       binary_stl("made by a mesher", {{0, 0, 0, 2, 0, 0, 0, 3, 0}, {1, 0, 0, 1, 1, 0, 1, 0, 1}}),
       kTwoFacetCorners},
      {"binary whose header starts with \"solid\"",
       binary_stl("solid part", {{0, 0, 0, third, 0, 0, 0, 3, 0}}),
       {{0, 0, 0, static_cast<double>(third), 0, 0, 0, 3, 0}}},
      {"empty binary", binary_stl("solid", {}), {}},
  };
  // Every case overwrites the same file in one temporary folder.
  TempDir dir;
  for (const Case& c : cases) {
    const std::string path = dir / "part.stl";
    hlm_test::write_file(path, c.content);
    FacetMesh mesh;
    // ASSERT stops the whole test at the first case that throws, so later cases are not run after
    // such a failure.
    ASSERT_NO_THROW(mesh = read_stl_file(path)) << c.what;
    EXPECT_EQ(corners_of(mesh), c.expected) << c.what;
  }
}

TEST(StlReader, KeepsEveryFacetAndEveryVertexAsWritten) {
  TempDir dir;
  const std::string path = dir / "close.stl";
  // Vertices that are equal as single-precision floats stay apart, and a
  // facet with two equal corners is kept in its place.
  hlm_test::write_file(
      path,
      "solid close\n"
      "facet normal 0 0 1\nouter loop\nvertex 1000.00002 0 0\nvertex 1001 0 0\n"
      "vertex 1000 1 0\nendloop\nendfacet\n"
      "facet normal 0 0 1\nouter loop\nvertex 1000.00001 0 0\nvertex 1000.00001 0 0\n"
      "vertex 1000 1 0\nendloop\nendfacet\n"
      "facet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\n"
      "endloop\nendfacet\n"
      "endsolid close\n");
  // Near 1000 a float can only step by about 6.1e-5, so 1000.00001 and 1000.00002 would both
  // become 1000.0f. Exact equality below therefore shows text corners are kept in double
  // precision.
  const FacetMesh mesh = read_stl_file(path);
  ASSERT_EQ(mesh.size(), 3u);
  const Corners corners = corners_of(mesh);
  EXPECT_EQ(corners[0][0], 1000.00002);
  EXPECT_EQ(corners[1][0], 1000.00001);
  EXPECT_EQ(corners[1][3], 1000.00001);
  EXPECT_EQ(corners[2], (std::array<double, 9>{0, 0, 0, 1, 0, 0, 0, 1, 0}));
  // The degenerate facet has no side; its normals are zero, the others'
  // come from their winding.
  double normals[3][3];
  // Facet 1 has two equal corners, so it spans no area; each of its three corner normals must be
  // zero.
  mesh.normals(1, normals);
  for (const auto& n : normals)
    EXPECT_EQ(std::vector<double>(n, n + 3), std::vector<double>(3, 0.0));
  mesh.normals(2, normals);
  // Facet 2 runs (0,0,0) → (1,0,0) → (0,1,0), counter-clockwise seen from +z. The cross product
  // (1,0,0) × (0,1,0) = (0,0,1) is what its third corner gets.
  EXPECT_EQ(std::vector<double>(normals[2], normals[2] + 3), (std::vector<double>{0, 0, 1}));
  // Bounds come with the reading.
  EXPECT_EQ(mesh.bounds().first, (hlm::sim::Vec3{0, 0, 0}));
  // Maximum x 1001 comes from facet 0's second corner, maximum y 1 from the corners at y 1, and z
  // is 0 throughout. The minimum (0,0,0) comes from facet 2.
  EXPECT_EQ(mesh.bounds().second, (hlm::sim::Vec3{1001, 1, 0}));
}

TEST(StlReader, RefusesFilesThatAreNotWholeStl) {
  struct Case {
    const char* what;
    std::string content;
    std::string error;  // after "<path>: "
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // A one-facet file is 134 bytes, the base for the size cases below.
  const std::string one = binary_stl("x", {{0, 0, 0, 1, 0, 0, 0, 1, 0}});
  // Binary counts: 134 bytes minus the 84-byte header leave 50, enough for 1 record. Cutting 7
  // bytes leaves 127, whose 43 record bytes hold none. Adding "junk" gives 4 surplus bytes. Facet
  // numbers are 1-based, so the infinity in the second facet is "facet 2". Text lines count from
  // 1, and an error at the end of the file takes the line after the last newline. 1e999 overflows
  // a double, so it fails as a number, not as a non-finite value. A long word is quoted by its
  // first 40 characters plus "...". 2 << 20 characters exceeds the 4096 limit.
  const std::vector<Case> cases = {
      {"a count the size cannot hold", binary_stl("x", {{0, 0, 0, 1, 0, 0, 0, 1, 0}}, 424000000),
       "declares 424000000 facets, but its 134 bytes hold only 1"},
      {"a truncated binary record", one.substr(0, one.size() - 7),
       "declares 1 facets, but its 127 bytes hold only 0"},
      {"bytes after the last record", one + "junk", "has 4 bytes after its 1 facets"},
      {"a NaN corner", binary_stl("x", {{0, 0, 0, 1, nan, 0, 0, 1, 0}}),
       "facet 1: a corner coordinate is not a finite number"},
      {"an infinite corner",
       binary_stl("x", {{0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 0, 0, 1, 0, 0, inf, 1, 0}}),
       "facet 2: a corner coordinate is not a finite number"},
      {"too short for a header", "abc", "is not STL: 3 bytes, shorter than a binary header"},
      {"a text facet cut short",
       "solid a\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0",
       "line 5: expected a number, found the end of the file"},
      {"text without endsolid",
       "solid a\nfacet outer loop vertex 0 0 0 vertex 1 0 0 vertex 0 1 0 endloop endfacet\n",
       "line 3: the file ends before \"endsolid\""},
      {"a NaN text corner",
       "solid a\nfacet outer loop\nvertex 0 nan 0 vertex 1 0 0 vertex 0 1 0 endloop endfacet\n"
       "endsolid a\n",
       "line 3: a corner coordinate is not a finite number: \"nan\""},
      {"an infinite text corner",
       "solid a\nfacet outer loop vertex 1e999 0 0 vertex 1 0 0 vertex 0 1 0 endloop endfacet\n"
       "endsolid\n",
       "line 2: expected a number, found \"1e999\""},
      {"a missing vertex",
       "solid a\nfacet outer loop vertex 0 0 0 vertex 1 0 0 endloop endfacet endsolid a\n",
       "line 2: expected \"vertex\", found \"endloop\""},
      {"a word that is not STL", "solid a\nfacet normal 0 0 1 outer loop\n" + std::string(50, 'v'),
       "line 3: expected \"vertex\", found \"" + std::string(40, 'v') + "...\""},
      {"a word longer than the reader takes",
       "solid a\nfacet normal 0 0 1 outer loop\n" + std::string(2 << 20, 'v'),
       "line 3: a word longer than 4096 characters"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    const std::string path = dir / "bad.stl";
    hlm_test::write_file(path, c.content);
    try {
      // A file that reads without throwing is reported as a failure but does not stop the loop.
      read_stl_file(path);
      ADD_FAILURE() << c.what << ": read without complaint";
    } catch (const std::runtime_error& error) {
      // The whole message must match exactly, and the file path plus ": " must come first.
      EXPECT_EQ(std::string(error.what()), path + ": " + c.error) << c.what;
    }
  }
  // A missing path and a folder must both throw runtime_error; only the exception type is checked,
  // not the message.
  EXPECT_THROW(read_stl_file(dir / "missing.stl"), std::runtime_error);
  EXPECT_THROW(read_stl_file(dir.path()), std::runtime_error) << "a folder is not a file";
}

// 40000 binary records make 2,000,084 bytes, and the text form is larger still. The point is that
// data spread across several read blocks comes out whole.
TEST(StlReader, ReadsFilesLargerThanItsBlocks) {
  // Records and words that straddle the reader's blocks come out whole.
  TempDir dir;
  std::vector<std::array<float, 9>> facets;
  std::string text = "solid big\n";
  for (int i = 0; i < 40000; ++i) {
    // i × 0.25 stays exact in a float up to 9999.75, so the comparison at the end can use
    // equality.
    const float x = static_cast<float>(i) * 0.25f;
    facets.push_back({x, 0, 0, x + 1, 0, 0, x, 1, 0.5f});
    text += "facet normal 0 0 1\n outer loop\n  vertex " + std::to_string(i) +
            ".125 0 0\n  vertex 1 0 0\n  vertex 0 1 0\n endloop\nendfacet\n";
  }
  text += "endsolid big\n";
  hlm_test::write_file(dir / "big.stl", binary_stl("", facets));
  const Corners binary = corners_of(read_stl_file(dir / "big.stl"));
  ASSERT_EQ(binary.size(), facets.size());
  for (std::size_t i = 0; i < facets.size(); ++i) {
    ASSERT_EQ(binary[i][0], static_cast<double>(facets[i][0])) << i;
    // The last coordinate of every facet is 0.5, which a float holds exactly, so a record split
    // across blocks would show up here.
    ASSERT_EQ(binary[i][8], 0.5) << i;
  }
  hlm_test::write_file(dir / "big_text.stl", text);
  const Corners from_text = corners_of(read_stl_file(dir / "big_text.stl"));
  ASSERT_EQ(from_text.size(), 40000u);
  // "i.125" equals i + 0.125 exactly as a double, so each text facet's first x must match with no
  // tolerance.
  for (std::size_t i = 0; i < from_text.size(); ++i) ASSERT_EQ(from_text[i][0], i + 0.125) << i;
}

}  // namespace
