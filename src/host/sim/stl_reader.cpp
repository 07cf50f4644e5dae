// Binary STL: an 80-byte header, a little-endian 32-bit facet count, then
// 50 bytes per facet (normal, three corners as little-endian floats, two
// attribute bytes). Text STL: "solid NAME", facets of "facet normal n n n /
// outer loop / vertex x y z (three times) / endloop / endfacet", "endsolid
// NAME". The text reader is tolerant where writers differ (any blanks and
// line ends, CRLF, keywords in any case, a missing normal, names with
// blanks, several solids in one file) and strict where data would be lost.
//
// The file is read once, in blocks, straight into the mesh: the facet count
// of a binary file is checked against the file size before anything is
// allocated, and the file's facet normals are not kept (the host gives each
// facet the normal of its winding).
#include "stl_reader.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <string_view>

#include "printable.h"

namespace hlm::sim {
namespace {

namespace fs = std::filesystem;

static_assert(std::endian::native == std::endian::little,
              "binary STL records are read as little-endian floats");

constexpr std::size_t kHeaderBytes = 80;
constexpr std::size_t kCountBytes = 4;
constexpr std::size_t kRecordBytes = 50;
constexpr std::size_t kRecordsPerBlock = 1 << 14;
// The shortest text facet ("facet outer loop vertex 0 0 0 ... endloop
// endfacet") takes 73 bytes; reserving for 70 never grows the storage, and
// pages reserved but not reached cost no memory.
constexpr std::size_t kShortestTextFacet = 70;
constexpr std::size_t kTextBlock = 1 << 20;
constexpr std::size_t kLongestWord = 4096;
constexpr std::size_t kMaxFacets = static_cast<std::size_t>(std::numeric_limits<int>::max());

[[noreturn]] void refuse(const std::string& path, const std::string& why) {
  throw std::runtime_error(path + ": " + why);
}

std::uint32_t little_u32(const char* bytes) {
  std::uint32_t value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

bool starts_with_solid(std::string_view head) {
  const auto first = head.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos || head.size() - first < 5) return false;
  std::string word(head.substr(first, 5));
  std::transform(word.begin(), word.end(), word.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return word == "solid";
}

void read_binary(std::ifstream& in, const std::string& path, std::uintmax_t size,
                 std::uint32_t count, FacetMesh& mesh) {
  if (count > kMaxFacets) {
    refuse(path, "declares " + std::to_string(count) + " facets, more than a facet model holds");
  }
  // Reserved whole, filled block by block: each block's part is written
  // while it is still in the cache.
  mesh.float_corners.reserve(static_cast<std::size_t>(count) * 9);
  std::vector<char> block(kRecordsPerBlock * kRecordBytes);
  constexpr float kBig = std::numeric_limits<float>::max();
  float low[3] = {kBig, kBig, kBig}, high[3] = {-kBig, -kBig, -kBig};
  in.seekg(static_cast<std::streamoff>(kHeaderBytes + kCountBytes));
  for (std::size_t done = 0; done < count;) {
    const std::size_t records = std::min<std::size_t>(kRecordsPerBlock, count - done);
    if (!in.read(block.data(), static_cast<std::streamsize>(records * kRecordBytes))) {
      refuse(path, "cannot read facet " + std::to_string(done + 1) + " of " +
                       std::to_string(count) + " (" + std::to_string(size) + " bytes)");
    }
    const std::size_t filled = mesh.float_corners.size();
    mesh.float_corners.resize(filled + records * 9);
    float* out = mesh.float_corners.data() + filled;
    for (std::size_t r = 0; r < records; ++r, ++done) {
      const char* corners = block.data() + r * kRecordBytes + 12;
      for (int i = 0; i < 9; ++i) {
        const float value = std::bit_cast<float>(little_u32(corners + 4 * i));
        if (!std::isfinite(value)) {
          refuse(path, "facet " + std::to_string(done + 1) +
                           ": a corner coordinate is not a finite number");
        }
        out[i] = value;
      }
      for (int i = 0; i < 9; ++i) {
        low[i % 3] = std::min(low[i % 3], out[i]);
        high[i % 3] = std::max(high[i % 3], out[i]);
      }
      out += 9;
    }
  }
  if (count > 0) {
    mesh.include(low[0], low[1], low[2]);
    mesh.include(high[0], high[1], high[2]);
  }
}

// Words of a text STL file, read in blocks; a word is valid until the next
// call.
class TextScanner {
 public:
  TextScanner(std::ifstream& in, const std::string& path) : in_(in), path_(path) { in_.seekg(0); }

  // The next word, or empty at the end of the file.
  std::string_view word() {
    skip_blanks();
    if (at_end()) return {};
    std::size_t end = position_;
    while (true) {
      while (end < filled_ && !is_blank(buffer_[end])) ++end;
      if (end < filled_ || eof_) break;
      // The word runs to the end of the block: move it to the front and read on.
      if (end - position_ >= kLongestWord) fail("a word longer than 4096 characters");
      end -= position_;
      compact();
      refill();
    }
    const std::string_view found(buffer_.data() + position_, end - position_);
    position_ = end;
    return found;
  }

  // Skips the rest of the line (a solid's name).
  void skip_line() {
    while (true) {
      while (position_ < filled_ && buffer_[position_] != '\n') ++position_;
      if (position_ < filled_ || eof_) return;
      position_ = filled_ = 0;
      refill();
    }
  }

  [[noreturn]] void fail(const std::string& why) const {
    refuse(path_, "line " + std::to_string(line_) + ": " + why);
  }

 private:
  static bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
  }

  bool at_end() const { return position_ >= filled_ && eof_; }

  void skip_blanks() {
    while (true) {
      while (position_ < filled_ && is_blank(buffer_[position_])) {
        if (buffer_[position_] == '\n') ++line_;
        ++position_;
      }
      if (position_ < filled_ || eof_) return;
      position_ = filled_ = 0;
      refill();
    }
  }

  void compact() {
    std::memmove(buffer_.data(), buffer_.data() + position_, filled_ - position_);
    filled_ -= position_;
    position_ = 0;
  }

  void refill() {
    if (buffer_.size() < kTextBlock) buffer_.resize(kTextBlock);
    in_.read(buffer_.data() + filled_, static_cast<std::streamsize>(buffer_.size() - filled_));
    const auto got = static_cast<std::size_t>(in_.gcount());
    if (got == 0) {
      if (in_.bad()) refuse(path_, "cannot be read");
      eof_ = true;
    }
    filled_ += got;
  }

  std::ifstream& in_;
  const std::string& path_;
  std::vector<char> buffer_;
  std::size_t position_ = 0;
  std::size_t filled_ = 0;
  bool eof_ = false;
  std::size_t line_ = 1;
};

bool is_keyword(std::string_view word, std::string_view keyword) {
  return word.size() == keyword.size() &&
         std::equal(word.begin(), word.end(), keyword.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == b;
         });
}

std::string shown(std::string_view word) {
  if (word.empty()) return "the end of the file";
  constexpr std::size_t kShown = 40;
  // Escaped: a NUL would end the error's text (a C string) right there.
  return "\"" + printable(word.substr(0, kShown)) + (word.size() > kShown ? "...\"" : "\"");
}

void expect(TextScanner& scanner, std::string_view keyword) {
  const std::string_view word = scanner.word();
  if (!is_keyword(word, keyword)) {
    scanner.fail("expected \"" + std::string(keyword) + "\", found " + shown(word));
  }
}

double number(TextScanner& scanner, bool finite) {
  std::string_view word = scanner.word();
  const std::string_view written = word;
  if (!word.empty() && word.front() == '+') word.remove_prefix(1);
  double value = 0.0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (word.empty() || error != std::errc() || end != word.data() + word.size()) {
    scanner.fail("expected a number, found " + shown(written));
  }
  if (finite && !std::isfinite(value)) {
    scanner.fail("a corner coordinate is not a finite number: " + shown(written));
  }
  return value;
}

void read_facet(TextScanner& scanner, FacetMesh& mesh) {
  std::string_view word = scanner.word();
  if (is_keyword(word, "normal")) {
    // The normal is read to keep the place, not kept: the winding gives it.
    for (int i = 0; i < 3; ++i) number(scanner, false);
    word = scanner.word();
  }
  if (!is_keyword(word, "outer")) scanner.fail("expected \"outer\", found " + shown(word));
  expect(scanner, "loop");
  double corner[9];
  for (int k = 0; k < 3; ++k) {
    expect(scanner, "vertex");
    for (int i = 0; i < 3; ++i) corner[3 * k + i] = number(scanner, true);
  }
  expect(scanner, "endloop");
  expect(scanner, "endfacet");
  mesh.double_corners.insert(mesh.double_corners.end(), corner, corner + 9);
  for (int k = 0; k < 3; ++k) mesh.include(corner[3 * k], corner[3 * k + 1], corner[3 * k + 2]);
}

void read_text(std::ifstream& in, const std::string& path, std::uintmax_t size, FacetMesh& mesh) {
  mesh.double_corners.reserve(static_cast<std::size_t>(size / kShortestTextFacet) * 9);
  TextScanner scanner(in, path);
  expect(scanner, "solid");
  scanner.skip_line();
  while (true) {
    const std::string_view word = scanner.word();
    if (is_keyword(word, "facet")) {
      if (mesh.size() == kMaxFacets) scanner.fail("more facets than a facet model holds");
      read_facet(scanner, mesh);
    } else if (is_keyword(word, "endsolid")) {
      scanner.skip_line();
      const std::string_view next = scanner.word();
      if (next.empty()) return;
      if (!is_keyword(next, "solid")) scanner.fail("expected \"solid\", found " + shown(next));
      scanner.skip_line();
    } else if (word.empty()) {
      scanner.fail("the file ends before \"endsolid\"");
    } else {
      scanner.fail("expected \"facet\" or \"endsolid\", found " + shown(word));
    }
  }
}

}  // namespace

FacetMesh read_stl_file(const std::string& path) {
  std::error_code error;
  if (!fs::is_regular_file(path, error)) refuse(path, "no such file");
  const std::uintmax_t size = fs::file_size(path, error);
  if (error) refuse(path, "cannot be read: " + error.message());
  std::ifstream in(path, std::ios::binary);
  if (!in) refuse(path, "cannot be opened");
  char head[kHeaderBytes + kCountBytes] = {};
  in.read(head, sizeof head);
  const auto got = static_cast<std::size_t>(in.gcount());
  in.clear();

  FacetMesh mesh;
  const std::uint32_t count = got == sizeof head ? little_u32(head + kHeaderBytes) : 0;
  const std::uintmax_t binary_size = sizeof head + std::uintmax_t{count} * kRecordBytes;
  if (got == sizeof head && size == binary_size) {
    read_binary(in, path, size, count, mesh);
  } else if (starts_with_solid(std::string_view(head, got))) {
    read_text(in, path, size, mesh);
  } else if (got < sizeof head) {
    refuse(path, "is not STL: " + std::to_string(size) + " bytes, shorter than a binary header");
  } else if (size < binary_size) {
    refuse(path, "declares " + std::to_string(count) + " facets, but its " + std::to_string(size) +
                     " bytes hold only " + std::to_string((size - sizeof head) / kRecordBytes));
  } else {
    refuse(path, "has " + std::to_string(size - binary_size) + " bytes after its " +
                     std::to_string(count) + " facets");
  }
  return mesh;
}

}  // namespace hlm::sim
