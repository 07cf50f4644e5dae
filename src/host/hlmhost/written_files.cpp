#include "written_files.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string_view>
#include <system_error>
#include <vector>

#include "common/text_count.h"

namespace hlm::hlmhost {
namespace {

namespace fs = std::filesystem;

// File times lag the clock by up to a scheduler tick; a file written just
// after the watch began may carry a time just before it.
constexpr std::int64_t kClockSlackNs = 50'000'000;
constexpr std::size_t kPolygonRecordBytes = 145;  // binary polygon triangle
constexpr std::uint64_t kPolygonHeaderLines = 4;
constexpr std::uint64_t kPolygonLinesPerTriangle = 7;
constexpr std::uintmax_t kStlHeaderBytes = 84;
constexpr std::uintmax_t kStlRecordBytes = 50;

std::int64_t now_ns() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

struct ModelSuffix {
  std::string_view suffix;
  const char* kind;
  bool stl;
};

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
  std::vector<char> buffer(std::size_t{1} << 20);
  std::string partial;  // a line that runs past the piece read
  while (in) {
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    const std::string_view piece(buffer.data(), static_cast<std::size_t>(in.gcount()));
    std::size_t from = 0;
    for (std::size_t end; (end = piece.find('\n', from)) != std::string_view::npos;
         from = end + 1) {
      if (partial.empty()) {
        each(piece.substr(from, end - from));
      } else {
        partial.append(piece.substr(from, end - from));
        each(std::string_view(partial));
        partial.clear();
      }
    }
    partial.append(piece.substr(from));
  }
  if (!partial.empty()) each(std::string_view(partial));
}

// Lines of the file for which `counts` says yes, after the first `skip`.
template <typename Counts>
std::uint64_t count_lines(const std::string& path, std::size_t skip, Counts counts) {
  std::uint64_t n = 0;
  std::size_t i = 0;
  for_each_line(path, [&](std::string_view line) {
    if (i++ >= skip && counts(line)) ++n;
  });
  return n;
}

std::string first_bytes(const std::string& path, std::size_t n) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes(n, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(n));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

void describe_polygon(WrittenFile& file) {
  // Four header lines; the fourth ends with the text flag.
  const std::string head = first_bytes(file.path, 256);
  std::size_t end = 0;
  for (std::uint64_t line = 0, from = 0; line < kPolygonHeaderLines; ++line, from = end + 1) {
    end = head.find('\n', from);
    if (end == std::string::npos) return;
  }
  const bool text = head[end - 1] == '1';
  file.format = text ? "polygon text" : "polygon binary";
  file.count_name = "triangles";
  if (text) {
    const std::uint64_t lines = lines_in_file(file.path);
    file.count =
        (lines > kPolygonHeaderLines ? lines - kPolygonHeaderLines : 0) / kPolygonLinesPerTriangle;
  } else {
    file.count = (file.bytes - (end + 1)) / kPolygonRecordBytes;
  }
}

void describe_stl(WrittenFile& file) {
  const std::string head = first_bytes(file.path, kStlHeaderBytes);
  if (head.size() == kStlHeaderBytes) {
    std::uint64_t declared = 0;
    for (int i = 3; i >= 0; --i)
      declared = declared << 8 | static_cast<unsigned char>(head[80 + i]);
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

std::string expanded(const std::string& path) {
  std::string out;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (path[i] != '$') {
      out += path[i];
      continue;
    }
    const bool braced = i + 1 < path.size() && path[i + 1] == '{';
    const std::size_t start = i + (braced ? 2 : 1);
    std::size_t end = start;
    while (end < path.size() &&
           (std::isalnum(static_cast<unsigned char>(path[end])) != 0 || path[end] == '_')) {
      ++end;
    }
    const bool closed = !braced || (end < path.size() && path[end] == '}');
    const char* value =
        end > start && closed ? std::getenv(path.substr(start, end - start).c_str()) : nullptr;
    if (value == nullptr) {
      out += path[i];
      continue;
    }
    out += value;
    i = braced ? end : end - 1;
  }
  return out;
}

std::string folder_key(const std::string& folder) {
  std::error_code error;
  const fs::path absolute = fs::absolute(folder.empty() ? "." : expanded(folder), error);
  std::string key = absolute.lexically_normal().string();
  while (key.size() > 1 && key.ends_with('/')) key.pop_back();
  return key;
}

OutputWatch::OutputWatch(const std::vector<std::string>& folders) : start_ns_(now_ns()) {
  for (const std::string& folder : folders) {
    const std::string key = folder_key(folder);
    if (!before_.contains(key)) before_.emplace(key, files_of(key));
  }
}

std::map<std::string, OutputWatch::Seen> OutputWatch::files_of(const std::string& folder) {
  std::map<std::string, Seen> files;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    // Hidden names are temporaries of atomic writes, never results.
    if (name.starts_with(".")) continue;
    struct stat info {};
    if (::lstat(it->path().c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    files.emplace(
        it->path().string(),
        Seen{
            static_cast<std::uintmax_t>(info.st_dev), static_cast<std::uintmax_t>(info.st_ino),
            static_cast<std::uintmax_t>(info.st_size),
            static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec});
  }
  return files;
}

std::vector<WrittenFile> OutputWatch::written(const std::vector<std::string>& folders,
                                              const std::set<std::string>& ignored) const {
  std::set<std::string> keys;
  for (const auto& [key, files] : before_) keys.insert(key);
  for (const std::string& folder : folders) keys.insert(folder_key(folder));
  std::set<std::string> ignored_paths;
  for (const std::string& path : ignored) {
    const fs::path p(path);
    ignored_paths.insert(folder_key(p.parent_path().string()) + "/" + p.filename().string());
  }
  std::vector<WrittenFile> written;
  for (const std::string& key : keys) {
    auto before = before_.find(key);
    for (const auto& [path, seen] : files_of(key)) {
      if (ignored_paths.contains(path)) continue;
      const bool changed = before != before_.end() ? !before->second.contains(path) ||
                                                         !(before->second.at(path) == seen)
                                                   : seen.modified_ns >= start_ns_ - kClockSlackNs;
      if (changed) written.push_back(describe_file(path));
    }
  }
  return written;
}

WrittenFile describe_file(const std::string& path) {
  WrittenFile file;
  file.path = path;
  std::error_code error;
  file.bytes = fs::file_size(path, error);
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
    file.kind = "user file";
  } else if (name.ends_with(".cls") || name.ends_with(".ptp")) {
    file.kind = "toolpath";
    file.format = name.ends_with(".cls") ? "APT" : "G-code";
    file.count_name = "records";
    file.count = count_lines(path, 0, not_blank);
  } else {
    file.kind = "other";
  }
  return file;
}

}  // namespace hlm::hlmhost
