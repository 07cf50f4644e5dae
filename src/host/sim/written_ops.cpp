// Host operations: the record of the files a run wrote (uf_written.h), kept
// in session().written_files for hlmhost's summary.
#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

#include "sim.h"
#include "uf_written.h"

namespace {

using hlm::sim::session;

// The path as the record keeps it: absolute from the current folder now (a
// later change of folder must not move it) and normal, so that a file named
// two ways is one entry. nullopt for a path that has no such form.
std::optional<std::string> record_key(const char* path) {
  if (path == nullptr || path[0] == '\0') return std::nullopt;
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  if (error) return std::nullopt;
  return absolute.lexically_normal().string();
}

void forget(const std::string& key) { std::erase(session().written_files, key); }

}  // namespace

extern "C" {

// Called by writers in the plug-in, which cannot take an exception: a path
// that cannot be recorded (out of memory) is left out.
void hlm_record_written_file(const char* path, const char* written_at) {
  try {
    if (const auto from = record_key(written_at)) forget(*from);
    const auto key = record_key(path);
    if (!key) return;
    auto& files = session().written_files;
    if (std::find(files.begin(), files.end(), *key) == files.end()) files.push_back(*key);
  } catch (...) {
  }
}

void hlm_forget_written_file(const char* path) {
  try {
    if (const auto key = record_key(path)) forget(*key);
  } catch (...) {
  }
}

}  // extern "C"
