// The one place that opens the plug-in's output files, so that a failure
// never leaves a half-written file: the text goes to a temporary file beside
// the target, which replaces the target only when everything was written.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/paths_and_files.h"

namespace hlm {

class AtomicFile {
 public:
  // Opens the temporary file beside `path` (or, for a target that exists and
  // is no regular file, such as a device, the target itself). `kind` names
  // the file in error texts ("model file").
  explicit AtomicFile(std::string path, std::string_view kind = "file");
  // Removes the temporary file unless commit() put it in place.
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Whether the file could be opened.
  bool is_open() const { return file_ != nullptr; }
  // The open stream, for writers that keep their own buffer; null when the
  // file is not open. Stays owned by this object.
  std::FILE* stream() const { return file_.get(); }
  // Appends text; a failure is remembered and reported by commit().
  void write(std::string_view text);
  // Records that a write made through stream() failed with the system error
  // `error`; commit() then fails.
  void fail_write(int error);
  // Flushes, closes and renames into place: true when the whole text reached
  // the target, false (target as it was, error() saying why) otherwise.
  bool commit();
  // Closes and removes the temporary file; the target stays as it was.
  void discard();

  // The path as given, and the system's text for the first failure ("" when
  // none).
  const std::string& path() const { return path_; }
  const std::string& error() const { return error_; }

 private:
  void open_temporary();
  bool note_failure(const char* what, int error);

  std::string path_;
  std::string kind_;
  std::string target_;  // the file replaced: `path_` with symbolic links followed
  std::string temp_;    // empty when writing straight into the target
  FilePtr file_;
  bool failed_ = false;
  std::string error_;
};

// Writes bytes to an output file's stream, as every writer of output files
// does (AtomicFile::write, the model sink): fwrite, through the full-disk
// seam below. The bytes written.
std::size_t output_fwrite(std::FILE* file, const void* data, std::size_t size);

// Test seam: once `bytes` more bytes have gone to output files, further
// writes fail with errno `error`, as on a full disk; nullopt ends it.
void simulate_full_disk_after(std::optional<std::uint64_t> bytes, int error = ENOSPC);

}  // namespace hlm
