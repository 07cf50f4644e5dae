#include "model_formats/model_formats.h"

#include <bit>
#include <cstring>
#include <string_view>

#include "common/number_text.h"
#include "model_formats/binary_numbers.h"

namespace hlm {

namespace {

constexpr std::string_view kPolygonHeader = "TORVANE-model\nVersion-3.0\n1\n";
constexpr std::string_view kStlTextHeader = "solid part_name\n";
constexpr std::string_view kStlTextTrailer = "endsolid\n";
constexpr std::string_view kStlBinaryTitle = "Halmor generated STL binary polygon file";
constexpr std::size_t kStlBinaryHeaderSize = 80;
constexpr std::size_t kStlBinaryRecordSize = 50;
constexpr std::size_t kPolygonRecordSize = 1 + 6 * 24;

// The longest line of the text formats: a prefix and three numbers.
constexpr std::size_t kLineReserve = 32 + 3 * (kFixed6MaxChars + 1);
static_assert(kLineReserve <= ModelSink::kMaxReserve);

void write_text(ModelSink& out, std::string_view text) { out.write(text.data(), text.size()); }

// Entries of a VectorTexts: 256 KiB, a few rows of a mesh's nodes.
constexpr int kVectorTextBits = 14;

char* format_vector(char* cursor, const Vec3& v) {
  cursor = format_fixed6(cursor, v[0]);
  *cursor++ = ' ';
  cursor = format_fixed6(cursor, v[1]);
  *cursor++ = ' ';
  return format_fixed6(cursor, v[2]);
}

// `prefix` then "%lf %lf %lf\n" of the vector, through `texts` when given.
void write_vector_line(ModelSink& out, std::string_view prefix, const Vec3& v, VectorTexts* texts) {
  char* cursor = out.reserve(kLineReserve);
  std::memcpy(cursor, prefix.data(), prefix.size());
  cursor += prefix.size();
  cursor = texts ? texts->write(cursor, v) : format_vector(cursor, v);
  *cursor++ = '\n';
  out.commit(cursor);
}

unsigned char* store_be_vector(unsigned char* out, const Vec3& v) {
  for (double value : v) {
    store_be64(out, std::bit_cast<std::uint64_t>(value));
    out += 8;
  }
  return out;
}

void write_polygon_text(ModelSink& out, const Vec3& p1, const Vec3& p2, const Vec3& p3,
                        const Vec3& n1, const Vec3* n2, const Vec3* n3, VectorTexts* texts) {
  write_text(out, n2 && n3 ? "3\n" : "1\n");
  write_vector_line(out, "", p1, texts);
  write_vector_line(out, "", p2, texts);
  write_vector_line(out, "", p3, texts);
  write_vector_line(out, "", n1, texts);
  if (n2 && n3) {
    write_vector_line(out, "", *n2, texts);
    write_vector_line(out, "", *n3, texts);
  }
}

void write_polygon_binary(ModelSink& out, const Vec3& p1, const Vec3& p2, const Vec3& p3,
                          const Vec3& n1, const Vec3* n2, const Vec3* n3) {
  auto* record = reinterpret_cast<unsigned char*>(out.reserve(kPolygonRecordSize));
  unsigned char* cursor = record;
  *cursor++ = n2 && n3 ? 3 : 1;
  cursor = store_be_vector(cursor, p1);
  cursor = store_be_vector(cursor, p2);
  cursor = store_be_vector(cursor, p3);
  cursor = store_be_vector(cursor, n1);
  if (n2 && n3) {
    cursor = store_be_vector(cursor, *n2);
    cursor = store_be_vector(cursor, *n3);
  }
  out.commit(reinterpret_cast<char*>(cursor));
}

void write_stl_text(ModelSink& out, const Vec3& p1, const Vec3& p2, const Vec3& p3, const Vec3& n1,
                    VectorTexts* texts) {
  // A facet's own normal is seldom shared: it is formatted directly.
  write_vector_line(out, "   facet normal ", n1, nullptr);
  write_text(out, "      outer loop\n");
  write_vector_line(out, "         vertex ", p1, texts);
  write_vector_line(out, "         vertex ", p2, texts);
  write_vector_line(out, "         vertex ", p3, texts);
  write_text(out, "      endloop\n   endfacet\n");
}

void write_stl_binary(ModelSink& out, const Vec3& p1, const Vec3& p2, const Vec3& p3,
                      const Vec3& n1) {
  auto* record = reinterpret_cast<unsigned char*>(out.reserve(kStlBinaryRecordSize));
  convert_ieee_vectors(n1.data(), p1.data(), p2.data(), p3.data(), record);
  record[48] = 0;  // attribute word
  record[49] = 0;
  out.commit(reinterpret_cast<char*>(record + kStlBinaryRecordSize));
}

}  // namespace

void write_polygon_file_header(ModelSink& out, int format, int model_count) {
  switch (format) {
    case kPolygonBinary:
    case kPolygonText: {
      write_text(out, kPolygonHeader);
      const std::string counts = "1 " + std::to_string(model_count) + " " +
                                 std::to_string(format == kPolygonText ? 1 : 0) + "\n";
      write_text(out, counts);
      break;
    }
    case kStlText:
      write_text(out, kStlTextHeader);
      break;
    case kStlBinary: {
      unsigned char header[kStlBinaryHeaderSize + 4] = {};  // zero padding and count
      std::memcpy(header, kStlBinaryTitle.data(), kStlBinaryTitle.size());
      out.write(header, sizeof header);
      break;
    }
    default:
      break;
  }
}

namespace {

int write_record(ModelSink& out, int format, const Vec3& p1, const Vec3& p2, const Vec3& p3,
                 const Vec3& n1, const Vec3* n2, const Vec3* n3, VectorTexts* texts) {
  switch (format) {
    case kPolygonBinary:
      write_polygon_binary(out, p1, p2, p3, n1, n2, n3);
      return 0;
    case kPolygonText:
      write_polygon_text(out, p1, p2, p3, n1, n2, n3, texts);
      return 0;
    case kStlText:
      write_stl_text(out, p1, p2, p3, n1, texts);
      return 0;
    case kStlBinary:
      write_stl_binary(out, p1, p2, p3, n1);
      return 0;
    default:
      return -2;
  }
}

}  // namespace

int write_polygon_file_data(ModelSink& out, int format, const Vec3& p1, const Vec3& p2,
                            const Vec3& p3, const Vec3& n1, const Vec3* n2, const Vec3* n3) {
  return write_record(out, format, p1, p2, p3, n1, n2, n3, nullptr);
}

int write_polygon_file_data(ModelSink& out, int format, const Vec3& p1, const Vec3& p2,
                            const Vec3& p3, const Vec3& n1, const Vec3* n2, const Vec3* n3,
                            VectorTexts& texts) {
  return write_record(out, format, p1, p2, p3, n1, n2, n3, &texts);
}

VectorTexts::VectorTexts() : entries_(std::size_t{1} << kVectorTextBits) {
  for (Entry& entry : entries_) entry.length = 0;
}

char* VectorTexts::write(char* out, const Vec3& v) {
  const std::uint64_t x = std::bit_cast<std::uint64_t>(v[0]);
  const std::uint64_t y = std::bit_cast<std::uint64_t>(v[1]);
  const std::uint64_t z = std::bit_cast<std::uint64_t>(v[2]);
  const std::uint64_t hash = (x ^ std::rotl(y, 21) ^ std::rotl(z, 42)) * 0x9E3779B97F4A7C15u;
  Entry& entry = entries_[hash >> (64 - kVectorTextBits)];
  if (entry.length != 0 && entry.key[0] == x && entry.key[1] == y && entry.key[2] == z) {
    // The room at `out` allows copying the whole entry.
    std::memcpy(out, entry.text, sizeof entry.text);
    return out + entry.length;
  }
  char* const end = format_vector(out, v);
  const auto length = static_cast<std::size_t>(end - out);
  if (length <= sizeof entry.text) {
    entry.key[0] = x;
    entry.key[1] = y;
    entry.key[2] = z;
    std::memcpy(entry.text, out, length);
    entry.length = static_cast<std::uint8_t>(length);
  }
  return end;
}

void write_polygon_file_trailer(ModelSink& out, int format, std::uint32_t triangle_count) {
  if (format == kStlText) {
    write_text(out, kStlTextTrailer);
  } else if (format == kStlBinary) {
    unsigned char count[4];
    long_to_msb_highest(triangle_count, count);
    out.patch(kStlBinaryHeaderSize, count, sizeof count);
  }
}

}  // namespace hlm
