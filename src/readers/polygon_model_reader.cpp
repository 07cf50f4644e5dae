// The TORVANE polygon model: four head lines, then per triangle the normal
// count (1 or 3), three vertices and the normals; as text lines of "%lf"
// numbers, or as binary records of a count byte and big-endian doubles.
#include <bit>
#include <cstdint>
#include <string>

#include "readers/model_file.h"
#include "readers/number_fields.h"
#include "readers/text_lines.h"

namespace hlm::readers {

namespace {

constexpr std::string_view kHead[] = {"TORVANE-model", "Version-3.0", "1"};
// One vector is three 8-byte doubles.
constexpr std::size_t kVectorBytes = 24;

// The text flag of the fourth head line "1 <models> <text flag>", and where
// the records start; nullopt when the head is not the writer's.
struct PolygonHead {
  bool text = true;
  std::size_t records_at = 0;
  // The head's line count, handed to the text record reader as its first_line.
  std::uint64_t lines = 0;
};

// The head is split on raw newlines rather than with LineReader, since binary records follow the
// fourth line and must not be read as text. The first three lines must equal kHead exactly.
std::optional<PolygonHead> read_head(std::string_view bytes, ProblemLog& log) {
  std::size_t at = 0;
  std::string_view lines[4];
  for (std::size_t i = 0; i < 4; ++i) {
    const std::size_t end = bytes.find('\n', at);
    if (end == std::string_view::npos) {
      log.at_line(i + 1, "the polygon model's head is cut short");
      return std::nullopt;
    }
    lines[i] = bytes.substr(at, end - at);
    at = end + 1;
  }
  for (std::size_t i = 0; i < 3; ++i) {
    if (lines[i] != kHead[i]) {
      log.at_line(i + 1, "not a polygon model: line " + std::to_string(i + 1) + " must read " +
                             quoted(kHead[i]));
      return std::nullopt;
    }
  }
  const std::vector<std::string_view> counts = split_words(lines[3]);
  const std::optional<int> models = counts.size() == 3 ? parse_integer(counts[1]) : std::nullopt;
  if (counts.size() != 3 || counts[0] != "1" || models != 1 ||
      (counts[2] != "0" && counts[2] != "1")) {
    log.at_line(4, "the fourth line must read \"1 1 1\" (text) or \"1 1 0\" (binary)");
    return std::nullopt;
  }
  // "1 1 1" marks text records and "1 1 0" binary ones; anything else was refused above.
  return PolygonHead{counts[2] == "1", at, 4};
}

std::optional<Vec3> vector_line(LineReader& lines, ProblemLog& log) {
  const std::optional<TextLine> line = lines.next();
  if (!line) {
    // End of input inside a triangle is reported at the reader's last line number.
    log.at_line(lines.line_number(), "the file ends inside a triangle (cut short?)");
    return std::nullopt;
  }
  const std::optional<Vec3> v = parse_vec3_words(line->text);
  if (!v) log.at_line(line->number, "a vertex or normal line needs three numbers");
  return v;
}

// Each triangle is a count line and 3 + count vector lines: "1" then four lines, or "3" then six.
// The first bad line ends the read and drops the partial triangle; earlier triangles stay.
void read_text_records(std::string_view records, std::uint64_t first_line, ModelFile& model,
                       ProblemLog& log) {
  LineReader lines(records, log, first_line);
  while (std::optional<TextLine> count = lines.next()) {
    if (log.full()) return;
    const std::uint64_t line = count->number;
    ModelTriangle triangle;
    if (count->text == "3" || count->text == "1") {
      triangle.normal_count = count->text == "3" ? 3 : 1;
    } else {
      log.at_line(line, "a triangle must start with its normal count, 1 or 3");
      return;  // nothing to resynchronise on
    }
    // The first three vectors are the vertices, the rest the normals.
    for (int i = 0; i < 3 + triangle.normal_count; ++i) {
      const std::optional<Vec3> v = vector_line(lines, log);
      if (!v) return;
      (i < 3 ? triangle.vertices[i] : triangle.normals[i - 3]) = *v;
    }
    model.triangles.push_back(triangle);
  }
}

// Each double is eight bytes, most significant first, assembled into 64 bits and reinterpreted as
// an IEEE double: 3F F0 00 00 00 00 00 00 gives 1.0.
Vec3 big_endian_vector(const unsigned char* bytes) {
  Vec3 v{};
  for (double& value : v) {
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits = bits << 8 | *bytes++;
    value = std::bit_cast<double>(bits);
  }
  return v;
}

void read_binary_records(std::string_view bytes, std::size_t at, ModelFile& model,
                         ProblemLog& log) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  while (at < bytes.size()) {
    if (log.full()) return;
    ModelTriangle triangle;
    const unsigned char count = data[at];
    if (count != 1 && count != 3) {
      log.at_byte(
          at, "a record must start with its normal count, 1 or 3, not " + std::to_string(count));
      return;  // nothing to resynchronise on
    }
    triangle.normal_count = count;
    // A count of 1 gives 1 + 4 * 24 = 97 bytes; a count of 3 gives 1 + 6 * 24 = 145.
    const std::size_t size = 1 + (3 + static_cast<std::size_t>(count)) * kVectorBytes;
    // at < bytes.size() here, so the subtraction cannot wrap. A short tail is reported, and the
    // triangles before it are kept.
    if (bytes.size() - at < size) {
      log.at_byte(at, "the record is cut short: " + std::to_string(bytes.size() - at) + " of " +
                          std::to_string(size) + " bytes");
      return;
    }
    for (int i = 0; i < 3 + count; ++i) {
      const Vec3 v = big_endian_vector(data + at + 1 + i * kVectorBytes);
      (i < 3 ? triangle.vertices[i] : triangle.normals[i - 3]) = v;
    }
    model.triangles.push_back(triangle);
    at += size;
  }
}

}  // namespace

ReadResult<ModelFile> read_polygon_model(std::string_view bytes, const std::string& file) {
  ReadResult<ModelFile> result;
  ProblemLog log(file);
  // Without a valid head, no records are read, format keeps its default and the model has no
  // triangles.
  if (const std::optional<PolygonHead> head = read_head(bytes, log)) {
    result.value.format = head->text ? ModelFormat::kPolygonText : ModelFormat::kPolygonBinary;
    if (head->text)
      read_text_records(bytes.substr(head->records_at), head->lines, result.value, log);
    else
      read_binary_records(bytes, head->records_at, result.value, log);
  }
  result.problems = log.take();
  return result;
}

}  // namespace hlm::readers
