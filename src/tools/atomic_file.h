// Writing the tool library file so that a failure never leaves a half-written
// file: the text goes to a temporary file beside the target, which replaces
// the target only when everything was written.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

class AtomicFile {
 public:
  // Opens the temporary file beside `path` (or, for a target that exists and
  // is no regular file, such as a device, the target itself).
  explicit AtomicFile(std::string path);
  // Removes the temporary file unless commit() put it in place.
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Whether the file could be opened.
  bool is_open() const { return file_ != nullptr; }
  // Appends text; a failure is remembered and reported by commit().
  void write(std::string_view text);
  // Flushes, closes and renames into place: true when the whole text reached
  // the target, false (target as it was) otherwise.
  bool commit();

 private:
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };

  void discard();

  std::string target_;
  std::string temp_;  // empty when writing straight into the target
  std::unique_ptr<std::FILE, Closer> file_;
  std::size_t written_ = 0;
  bool failed_ = false;
};

// Test seam: the next AtomicFile opened fails with errno `error` once
// `after_bytes` bytes have been written, as a full disk would.
void inject_write_failure(std::size_t after_bytes, int error);
// Clears an injected failure that no file has taken yet.
void clear_write_failure();
