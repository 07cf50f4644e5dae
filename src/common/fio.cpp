// Environment lookup and expansion, opening files and bounded copies.
#include "fio.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "c_path.h"

namespace {

// Characters of a name written after a bare "$".
constexpr std::string_view kNameChars =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_";

// Each substitution restarts the search from the front so that values holding
// references are expanded in turn; the cap ends a variable that refers to
// itself. References left after the cap stay as written.
constexpr int kMaxSubstitutions = 64;

// A reference: the "$" at `dollar`, its name, and where the rest begins.
struct reference {
  std::string name;
  std::size_t rest;
};

reference read_reference(const std::string& text, std::size_t dollar) {
  std::size_t begin = dollar + 1;
  if (begin < text.size() && text[begin] == '{') {
    ++begin;
    const std::size_t close = text.find('}', begin);
    // Without a closing brace the name runs to the end.
    if (close == std::string::npos) return {text.substr(begin), text.size()};
    return {text.substr(begin, close - begin), close + 1};
  }
  std::size_t end = text.find_first_not_of(kNameChars, begin);
  if (end == std::string::npos) end = text.size();
  return {text.substr(begin, end - begin), end};
}

}  // namespace

std::optional<std::string> halmor_getenv(std::string_view name) {
  const auto key = c_path(name);
  if (!key) return std::nullopt;
  const char* value = std::getenv(key->c_str());
  if (!value) return std::nullopt;
  return std::string(value);
}

std::string expanded_path(std::string_view path) {
  std::string text(path);
  int substitutions = 0;
  std::size_t dollar = text.find('$');
  while (dollar != std::string::npos) {
    const reference ref = read_reference(text, dollar);
    const auto value = substitutions < kMaxSubstitutions ? halmor_getenv(ref.name) : std::nullopt;
    if (value) {
      text = text.substr(0, dollar) + *value + text.substr(ref.rest);
      ++substitutions;
      dollar = text.find('$');
    } else {
      dollar = text.find('$', dollar + 1);
    }
  }
  return text;
}

int strcmp_expanded(std::string_view a, std::string_view b) {
  const std::string ea = expanded_path(a);
  const std::string eb = expanded_path(b);
  if (ea.empty() || eb.empty()) return 0;
  const int order = ea.compare(eb);
  return (order > 0) - (order < 0);
}

FilePtr fio_open(std::string_view path, const char* mode) {
  const auto name = c_path(expanded_path(path));
  if (!name || !mode) return nullptr;
  return FilePtr(std::fopen(name->c_str(), mode));
}

std::FILE* fio_reopen(std::string_view path, const char* mode, std::FILE* stream) {
  const auto name = c_path(expanded_path(path));
  if (!name || !mode || !stream) return nullptr;
  return std::freopen(name->c_str(), mode, stream);
}

int is_dir_writable(std::string_view dir) {
  std::string probe = expanded_path(dir);
  if (probe.empty() || probe.find('\0') != std::string::npos) return 0;
  if (probe.back() != '/') probe += '/';
  // A fresh, exclusively created name: an existing file or link of the
  // probe's name is never truncated or removed.
  probe += ".halmor_temp_fileXXXXXX";
  const int fd = ::mkstemp(probe.data());
  if (fd < 0) return 0;
  ::close(fd);
  ::unlink(probe.c_str());
  return 1;
}

void fio_strncpy(char* dst, const char* src, std::size_t size) {
  if (!dst || !src || size == 0) return;
  // Two bytes are kept back, as the callers' buffers expect; a buffer of one
  // or two bytes receives the empty string.
  const std::size_t keep = size > 2 ? size - 2 : 0;
  const std::size_t len = strnlen(src, keep);
  std::memcpy(dst, src, len);
  dst[len] = '\0';
}
