// Host operations: the record of the files a run wrote (uf_written.h), kept
// in session().written_files for hlmhost's summary.
#include <sys/stat.h>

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

void forget(const std::string& key) {
  std::erase(session().written_files, key);
  session().written_identities.erase(key);
}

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
    // The file as written now, so that a later change by another process
    // can be told (hlmhost's summary says so).
    if (const auto identity = hlm::sim::file_identity(*key)) {
      session().written_identities[*key] = *identity;
    }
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

namespace hlm::sim {

std::optional<FileIdentity> file_identity(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return FileIdentity{
      static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
      static_cast<std::uint64_t>(info.st_size),
      static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
}

}  // namespace hlm::sim
