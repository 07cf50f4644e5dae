// STL, text ("solid", facets of a normal and three vertices, "endsolid") and
// binary (an 80-byte title, a little-endian triangle count, 50-byte records
// of little-endian floats); and telling the four model formats apart.
#include <bit>
#include <cstdint>
#include <string>

#include "readers/model_file.h"
#include "readers/number_fields.h"
#include "readers/text_lines.h"

namespace hlm::readers {

namespace {

constexpr std::size_t kStlTitleSize = 80;
constexpr std::size_t kStlHeadSize = 84;
constexpr std::size_t kStlRecordSize = 50;

std::uint32_t little_endian_32(const unsigned char* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

Vec3 float_vector(const unsigned char* bytes) {
  Vec3 v{};
  for (int i = 0; i < 3; ++i) v[i] = std::bit_cast<float>(little_endian_32(bytes + 4 * i));
  return v;
}

// The triangle count a binary STL file's head gives; nullopt when the file
// is shorter than the head.
std::optional<std::uint32_t> stl_count(std::string_view bytes) {
  if (bytes.size() < kStlHeadSize) return std::nullopt;
  return little_endian_32(reinterpret_cast<const unsigned char*>(bytes.data()) + kStlTitleSize);
}

bool is_text_stl(std::string_view bytes) {
  if (bytes.substr(0, 6) != "solid " && bytes.substr(0, 6) != "solid\n") return false;
  // A binary title may begin with "solid" too: a count that fits the size
  // exactly marks it binary.
  const std::optional<std::uint32_t> count = stl_count(bytes);
  return !count || kStlHeadSize + kStlRecordSize * std::uint64_t{*count} != bytes.size();
}

void read_binary_stl(std::string_view bytes, ModelFile& model, ProblemLog& log) {
  model.format = ModelFormat::kStlBinary;
  const std::optional<std::uint32_t> count = stl_count(bytes);
  if (!count) {
    log.at_byte(0, "a binary STL file needs its 84-byte head; the file has " +
                       std::to_string(bytes.size()) + " bytes");
    return;
  }
  const std::string_view title = bytes.substr(0, kStlTitleSize);
  model.title = std::string(title.substr(0, title.find('\0')));
  // The count is trusted only as far as the file's size bears it out.
  const std::uint64_t room = (bytes.size() - kStlHeadSize) / kStlRecordSize;
  if (room != *count || (bytes.size() - kStlHeadSize) % kStlRecordSize != 0)
    log.at_byte(kStlTitleSize, "the triangle count " + std::to_string(*count) +
                                   " does not match the file's size of " +
                                   std::to_string(bytes.size()) + " bytes");
  const std::uint64_t readable = std::min<std::uint64_t>(room, *count);
  model.triangles.reserve(readable);
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  for (std::uint64_t i = 0; i < readable; ++i) {
    const unsigned char* record = data + kStlHeadSize + i * kStlRecordSize;
    ModelTriangle triangle;
    triangle.normals[0] = float_vector(record);
    for (int k = 0; k < 3; ++k) triangle.vertices[k] = float_vector(record + 12 * (k + 1));
    model.triangles.push_back(triangle);
  }
}

// The words of a text STL line after its keyword words, nullopt when the
// line does not start with them.
std::optional<std::string_view> after_words(std::string_view line, std::string_view words) {
  const std::string_view text = trim_blanks(line);
  if (text.substr(0, words.size()) != words) return std::nullopt;
  const std::string_view rest = text.substr(words.size());
  if (!rest.empty() && rest.front() != ' ' && rest.front() != '\t') return std::nullopt;
  return trim_blanks(rest);
}

class StlTextReader {
 public:
  StlTextReader(std::string_view bytes, ProblemLog& log) : lines_(bytes, log), log_(log) {}

  void read(ModelFile& model);

 private:
  // The next line, which must start with `words`; its rest.
  std::optional<std::string_view> expect(std::string_view words);
  std::optional<Vec3> expect_vector(std::string_view words);

  LineReader lines_;
  ProblemLog& log_;
};

std::optional<std::string_view> StlTextReader::expect(std::string_view words) {
  const std::optional<TextLine> line = lines_.next();
  if (!line) {
    log_.at_line(lines_.line_number(),
                 "the file ends before \"" + std::string(words) + "\" (cut short?)");
    return std::nullopt;
  }
  const auto rest = after_words(line->text, words);
  if (!rest) log_.at_line(line->number, "expected " + quoted(words));
  return rest;
}

std::optional<Vec3> StlTextReader::expect_vector(std::string_view words) {
  const auto rest = expect(words);
  if (!rest) return std::nullopt;
  const std::optional<Vec3> v = parse_vec3_words(*rest);
  if (!v) log_.at_line(lines_.line_number(), std::string(words) + " needs three numbers");
  return v;
}

void StlTextReader::read(ModelFile& model) {
  model.format = ModelFormat::kStlText;
  const auto title = expect("solid");
  if (!title) return;
  model.title = std::string(*title);
  while (std::optional<TextLine> line = lines_.peek()) {
    if (log_.full()) return;
    if (after_words(line->text, "endsolid")) {
      lines_.next();
      if (std::optional<TextLine> more = lines_.next())
        log_.at_line(more->number, "text after \"endsolid\"");
      return;
    }
    ModelTriangle triangle;
    const auto normal = expect_vector("facet normal");
    if (!normal || !expect("outer loop")) return;
    triangle.normals[0] = *normal;
    for (Vec3& vertex : triangle.vertices) {
      const auto v = expect_vector("vertex");
      if (!v) return;
      vertex = *v;
    }
    if (!expect("endloop") || !expect("endfacet")) return;
    model.triangles.push_back(triangle);
  }
  log_.at_line(lines_.line_number(), "the file ends without \"endsolid\" (cut short?)");
}

}  // namespace

ReadResult<ModelFile> read_stl_model(std::string_view bytes, const std::string& file) {
  ReadResult<ModelFile> result;
  ProblemLog log(file);
  if (is_text_stl(bytes)) {
    StlTextReader reader(bytes, log);
    reader.read(result.value);
  } else {
    read_binary_stl(bytes, result.value, log);
  }
  result.problems = log.take();
  return result;
}

ReadResult<ModelFile> read_model_file(std::string_view bytes, const std::string& file) {
  if (bytes.substr(0, 14) == "TORVANE-model\n") return read_polygon_model(bytes, file);
  return read_stl_model(bytes, file);
}

}  // namespace hlm::readers
