#include "model_formats/model_formats.h"

#include <bit>
#include <cstring>
#include <string_view>

#include "common/number_text.h"
#include "model_formats/binary_numbers.h"
#include "model_formats/vector_text_avx512.h"
#include "model_formats/vector_text_choice.h"

namespace hlm {

namespace {

constexpr std::string_view kPolygonHeader = "TORVANE-model\nVersion-3.0\n1\n";
constexpr std::string_view kStlTextHeader = "solid part_name\n";
constexpr std::string_view kStlTextTrailer = "endsolid\n";
constexpr std::string_view kStlBinaryTitle = "Halmor generated STL binary polygon file";
constexpr std::size_t kStlBinaryHeaderSize = 80;
constexpr std::size_t kStlBinaryRecordSize = 50;
constexpr std::size_t kPolygonRecordSize = 1 + 6 * 24;

void write_text(ModelSink& out, std::string_view text) { out.write(text.data(), text.size()); }

// The longest "%lf %lf %lf" text.
constexpr std::size_t kVectorChars = 3 * kFixed6MaxChars + 2;

// Copies a fixed text whose size the compiler knows.
template <std::size_t N>
char* put_text(char* cursor, const char (&text)[N]) {
  std::memcpy(cursor, text, N - 1);
  return cursor + (N - 1);
}

unsigned char* store_be_vector(unsigned char* out, const Vec3& v) {
  for (double value : v) {
    store_be64(out, std::bit_cast<std::uint64_t>(value));
    out += 8;
  }
  return out;
}

// The choice (vector_text_choice.h) kept in this file: it is asked for
// every vector a text record formats.
bool avx512_text() {
  static const bool chosen = vector_text_formatter() == VectorTextFormatter::kAvx512;
  return chosen;
}

// "%lf %lf %lf" of `v` by the general number formatter.
char* format_vector_general(char* out, const Vec3& v) {
  out = format_fixed6(out, v[0]);
  *out++ = ' ';
  out = format_fixed6(out, v[1]);
  *out++ = ' ';
  return format_fixed6(out, v[2]);
}

}  // namespace

char* format_vector(char* out, const Vec3& v) {
  if (avx512_text()) {
    // The room at `out` for three of the longest numbers allows its store.
    if (char* const end = format_vector_avx512(out, v)) return end;
  }
  return format_vector_general(out, v);
}

VectorTexts::VectorTexts() : entries_(std::size_t{1} << kBits) {
  for (Entry& entry : entries_) entry.length = 0;
}

char* VectorTexts::format(Entry& entry, char* out, const Vec3& v) {
  static_assert(kAvx512VectorMaxChars <= sizeof entry.text);
  // The fast formatter puts the text into the entry from the register it
  // was made in; the general one's text is copied in when it fits.
  char* end = avx512_text() ? format_vector_avx512(out, entry.text, v) : nullptr;
  if (end == nullptr) {
    end = format_vector_general(out, v);
    const auto length = static_cast<std::size_t>(end - out);
    if (length > sizeof entry.text) return end;
    std::memcpy(entry.text, out, length);
  }
  std::memcpy(entry.key, v.data(), sizeof entry.key);
  entry.length = static_cast<std::uint8_t>(end - out);
  return end;
}

namespace {

// "%lf %lf %lf\n" of a vector, its text taken from `texts` when cached.
// A record is formatted straight into one reservation of the sink: per-line
// reservations and calls cost a fifth of the text formats' time.
template <bool Cached>
struct VectorLines {
  VectorTexts* texts;
  char* put(char* cursor, const Vec3& v) const {
    if constexpr (Cached) return end_line(texts->write(cursor, v));
    return end_line(format_vector(cursor, v));
  }
  static char* end_line(char* cursor) {
    *cursor = '\n';
    return cursor + 1;
  }
};

// Room for the longest polygon text record: its count line and six vector lines.
constexpr std::size_t kPolygonTextReserve = 2 + 6 * (kVectorChars + 1);
static_assert(kPolygonTextReserve <= ModelSink::kMaxReserve);

template <bool Cached>
void write_polygon_text(ModelSink& out, const Vec3& p1, const Vec3& p2, const Vec3& p3,
                        const Vec3& n1, const Vec3* n2, const Vec3* n3, VectorLines<Cached> lines) {
  const bool three = n2 && n3;
  char* cursor = out.reserve(kPolygonTextReserve);
  cursor[0] = three ? '3' : '1';
  cursor[1] = '\n';
  cursor = lines.put(cursor + 2, p1);
  cursor = lines.put(cursor, p2);
  cursor = lines.put(cursor, p3);
  cursor = lines.put(cursor, n1);
  if (three) {
    cursor = lines.put(cursor, *n2);
    cursor = lines.put(cursor, *n3);
  }
  out.commit(cursor);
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

// Room for the longest text STL facet.
constexpr std::size_t kStlTextReserve = 128 + 4 * (kVectorChars + 1);
static_assert(kStlTextReserve <= ModelSink::kMaxReserve);

template <bool Cached>
void write_stl_text(ModelSink& out, const Vec3& p1, const Vec3& p2, const Vec3& p3, const Vec3& n1,
                    VectorLines<Cached> lines) {
  char* cursor = out.reserve(kStlTextReserve);
  // The facet normal goes through the cache too: a tessellated solid's
  // facets carry their nodes' normals, and the facets of a plane share one.
  cursor = put_text(cursor, "   facet normal ");
  cursor = lines.put(cursor, n1);
  cursor = put_text(cursor, "      outer loop\n         vertex ");
  cursor = lines.put(cursor, p1);
  cursor = put_text(cursor, "         vertex ");
  cursor = lines.put(cursor, p2);
  cursor = put_text(cursor, "         vertex ");
  cursor = lines.put(cursor, p3);
  cursor = put_text(cursor, "      endloop\n   endfacet\n");
  out.commit(cursor);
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

template <bool Cached>
int write_record(ModelSink& out, int format, const Vec3& p1, const Vec3& p2, const Vec3& p3,
                 const Vec3& n1, const Vec3* n2, const Vec3* n3, VectorLines<Cached> lines) {
  switch (format) {
    case kPolygonBinary:
      write_polygon_binary(out, p1, p2, p3, n1, n2, n3);
      return 0;
    case kPolygonText:
      write_polygon_text(out, p1, p2, p3, n1, n2, n3, lines);
      return 0;
    case kStlText:
      write_stl_text(out, p1, p2, p3, n1, lines);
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
  return write_record(out, format, p1, p2, p3, n1, n2, n3, VectorLines<false>{nullptr});
}

int write_polygon_file_data(ModelSink& out, int format, const Vec3& p1, const Vec3& p2,
                            const Vec3& p3, const Vec3& n1, const Vec3* n2, const Vec3* n3,
                            VectorTexts& texts) {
  return write_record(out, format, p1, p2, p3, n1, n2, n3, VectorLines<true>{&texts});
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
