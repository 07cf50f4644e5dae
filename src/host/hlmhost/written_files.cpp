/*
 * Describes each file a run recorded. files_written sorts the paths and drops duplicates, skips
 * paths that are not regular files, describes each one and compares its identity with the one
 * recorded at write time. describe_file chooses the kind by suffix. Model files go to
 * describe_polygon or describe_stl, which read the header and count triangles. Tool libraries and
 * toolpaths are counted line by line through for_each_line and count_lines.
 */
#include "written_files.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>
#include <vector>

#include "common/text_count.h"

namespace hlm::hlmhost {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kPolygonRecordBytes = 145;  // binary polygon triangle
constexpr std::uint64_t kPolygonHeaderLines = 4;
constexpr std::uint64_t kPolygonLinesPerTriangle = 7;
// A binary STL is an 80-byte header followed by a 4-byte triangle count.
constexpr std::uintmax_t kStlHeaderBytes = 84;
// Each binary STL triangle takes this many bytes, so a valid binary file's size follows from its
// declared count.
constexpr std::uintmax_t kStlRecordBytes = 50;

struct ModelSuffix {
  std::string_view suffix;
  const char* kind;
  bool stl;
};

// No suffix here ends another one, so at most one entry matches a name, and the first match
// returns.
constexpr std::array<ModelSuffix, 6> kModelSuffixes = {{
    {".dsn", "design model", false},
    {".stk", "stock model", false},
    {".fxt", "fixture model", false},
    {"_dsn.stl", "design model", true},
    {"_stk.stl", "stock model", true},
    {"_fxt.stl", "fixture model", true},
}};

// Calls `each` with every line of the file (without its newline), read in
// large pieces: model files run to hundreds of megabytes.
template <typename Each>
void for_each_line(const std::string& path, Each each) {
  std::ifstream in(path, std::ios::binary);
  // A 1 MiB buffer, reused for every read.
  std::vector<char> buffer(std::size_t{1} << 20);
  std::string partial;  // a line that runs past the piece read
  while (in) {
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    // gcount also covers a final short read, so the last piece is handled in the same pass in
    // which the stream goes false.
    const std::string_view piece(buffer.data(), static_cast<std::size_t>(in.gcount()));
    std::size_t from = 0;
    for (std::size_t end; (end = piece.find('\n', from)) != std::string_view::npos;
         from = end + 1) {
      // A line lying wholly inside the piece is passed as a view into the buffer; a line that
      // began in an earlier piece is completed in partial and passed from there.
      if (partial.empty()) {
        each(piece.substr(from, end - from));
      } else {
        partial.append(piece.substr(from, end - from));
        each(std::string_view(partial));
        partial.clear();
      }
    }
    // The bytes after the last newline of the piece are carried over to the next read.
    partial.append(piece.substr(from));
  }
  // A last line without a newline is still passed on; a file that ends in a newline gives no extra
  // empty line.
  if (!partial.empty()) each(std::string_view(partial));
}

// Lines of the file for which `counts` says yes, after the first `skip`.
template <typename Counts>
std::uint64_t count_lines(const std::string& path, std::size_t skip, Counts counts) {
  std::uint64_t n = 0;
  std::size_t i = 0;
  for_each_line(path, [&](std::string_view line) {
    // i counts every line, skipped or not, so `skip` applies only to the first lines of the file.
    if (i++ >= skip && counts(line)) ++n;
  });
  return n;
}

std::string first_bytes(const std::string& path, std::size_t n) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes(n, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(n));
  // A shorter or unopenable file gives a shorter string, possibly an empty one.
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

void describe_polygon(WrittenFile& file) {
  // Four header lines; the fourth ends with the text flag.
  const std::string head = first_bytes(file.path, 256);
  std::size_t end = 0;
  // The fourth newline must lie within the first 256 bytes; otherwise the function returns with no
  // format and no count.
  for (std::uint64_t line = 0, from = 0; line < kPolygonHeaderLines; ++line, from = end + 1) {
    end = head.find('\n', from);
    if (end == std::string::npos) return;
  }
  // The character just before the fourth newline is the flag: '1' means text, anything else means
  // binary.
  const bool text = head[end - 1] == '1';
  file.format = text ? "polygon text" : "polygon binary";
  file.count_name = "triangles";
  if (text) {
    const std::uint64_t lines = lines_in_file(file.path);
    // Example: 25 lines give (25 − 4) / 7 = 3 triangles; four lines or fewer give 0.
    file.count =
        (lines > kPolygonHeaderLines ? lines - kPolygonHeaderLines : 0) / kPolygonLinesPerTriangle;
  } else {
    // The bytes after the header divided by the record size: a 60-byte header in a 350-byte file
    // gives 290 / 145 = 2.
    file.count = (file.bytes - (end + 1)) / kPolygonRecordBytes;
  }
}

void describe_stl(WrittenFile& file) {
  const std::string head = first_bytes(file.path, kStlHeaderBytes);
  if (head.size() == kStlHeaderBytes) {
    std::uint64_t declared = 0;
    for (int i = 3; i >= 0; --i)
      declared = declared << 8 | static_cast<unsigned char>(head[80 + i]);
    // The file is binary only when its size matches the declared count exactly and it does not
    // begin like a text STL. A declared 2 needs 84 + 2 × 50 = 184 bytes. Anything else falls
    // through to text.
    if (file.bytes == kStlHeaderBytes + kStlRecordBytes * declared && !head.starts_with("solid ")) {
      file.format = "STL binary";
      file.count_name = "triangles";
      file.count = declared;
      return;
    }
  }
  file.format = "STL text";
  file.count_name = "triangles";
  // Every facet begins with these words, and no other line holds them.
  file.count = count_in_file(file.path, "facet normal ");
}

}  // namespace

std::vector<WrittenFile> files_written(const std::vector<std::string>& recorded,
                                       const std::map<std::string, sim::FileIdentity>& identities) {
  std::vector<std::string> paths = recorded;
  // Sorting and then unique leaves each path once, in path order, however many times the writers
  // recorded it.
  std::sort(paths.begin(), paths.end());
  paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
  std::vector<WrittenFile> files;
  for (const std::string& path : paths) {
    // Removed again before the run ended, or a device written in place:
    // no file of the run's is there to describe.
    std::error_code error;
    // The error_code form makes a missing path report false instead of throwing.
    if (!fs::is_regular_file(path, error)) continue;
    files.push_back(describe_file(path));
    const auto written = identities.find(path);
    files.back().changed_after_write =
        written != identities.end() && sim::file_identity(path) != written->second;
  }
  return files;
}

WrittenFile describe_file(const std::string& path) {
  WrittenFile file;
  file.path = path;
  std::error_code error;
  file.bytes = fs::file_size(path, error);
  // A size that cannot be read is given as 0 bytes instead of failing the description.
  if (error) file.bytes = 0;
  const std::string_view name = path;
  for (const ModelSuffix& model : kModelSuffixes) {
    if (!name.ends_with(model.suffix)) continue;
    file.kind = model.kind;
    model.stl ? describe_stl(file) : describe_polygon(file);
    return file;
  }
  const auto not_blank = [](std::string_view line) { return !line.empty(); };
  if (name.ends_with(".tls")) {
    file.kind = "tool library";
    file.count_name = "tools";
    file.count =
        count_lines(path, 0, [](std::string_view line) { return line.starts_with("TOOLID "); });
  } else if (name.ends_with(".usr")) {
    // A user file gets a kind only, with no format and no count.
    file.kind = "user file";
  } else if (name.ends_with(".cls") || name.ends_with(".ptp")) {
    file.kind = "toolpath";
    file.format = name.ends_with(".cls") ? "APT" : "G-code";
    file.count_name = "records";
    // Every non-empty line of a toolpath counts as one record, in both APT and G-code files.
    file.count = count_lines(path, 0, not_blank);
  } else {
    file.kind = "other";
  }
  return file;
}

}  // namespace hlm::hlmhost
