// The one place that opens the plug-in's output files, so that a failure
// never leaves a half-written file: the text goes to a temporary file beside
// the target, which replaces the target only when everything was written.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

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
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };

  void open_temporary();
  bool note_failure(const char* what, int error);

  std::string path_;
  std::string kind_;
  std::string target_;  // the file replaced: `path_` with symbolic links followed
  std::string temp_;    // empty when writing straight into the target
  std::unique_ptr<std::FILE, Closer> file_;
  std::size_t written_ = 0;
  bool failed_ = false;
  std::string error_;
};

// Test seam: the next AtomicFile opened fails with errno `error` once
// `after_bytes` bytes have been written through write(), as a full disk
// would.
void inject_write_failure(std::size_t after_bytes, int error);
// Clears an injected failure that no file has taken yet.
void clear_write_failure();
