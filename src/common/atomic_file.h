// The one place that opens the plug-in's output files, so that a failure
// never leaves a half-written file: the text goes to a temporary file beside
// the target, which replaces the target only when everything was written.
// The temporary file has no name until the commit (where the file system
// allows), so a run killed while writing leaves nothing behind; a named one
// left by a killed run goes with the next file written to that folder. An
// output name that is a FIFO, socket, directory or block device, or a
// symbolic link the kernel's protected-symlinks rule would not follow, is
// refused (output_target.h). Every file put in place is told to a host that
// keeps a record of the files a run wrote (uf_written.h: the stand-in host
// does, a real host has none), by the name it was given.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/output_target.h"
#include "common/paths_and_files.h"

namespace hlm {

// What every output file keeps: its name as given, the file it replaces,
// and the first failure met ("cannot <step> <kind> <path>: <cause>").
class OutputFileName {
 public:
  // The path as given, and the text of the first failure ("" when none).
  const std::string& path() const { return path_; }
  const std::string& error() const { return error_; }
  // The cause alone (the system's text, or why the name was refused).
  const std::string& cause() const { return cause_; }
  // The system's error number of the first failure (for a name the rules
  // refused, EISDIR for a directory, else EPERM); 0 when none.
  int error_number() const { return error_number_; }

 protected:
  OutputFileName(std::string path, std::string_view kind);
  ~OutputFileName() = default;
  OutputFileName(const OutputFileName&) = delete;
  OutputFileName& operator=(const OutputFileName&) = delete;

  // The checks of output_target on the name: the target to write (target_
  // set to its path), or nullopt with the refusal noted.
  std::optional<OutputTarget> checked_target();
  // Remembers the first failure; false, for the caller to return.
  bool note_failure(const char* what, const std::string& cause);

  std::string path_;
  std::string kind_;
  std::string target_;  // the file replaced: `path_` with symbolic links followed
  std::string error_;
  std::string cause_;
  int error_number_ = 0;
};

class AtomicFile : public OutputFileName {
 public:
  // Opens the temporary file beside `path` (or, for a character device such
  // as /dev/null, the target itself). `kind` names the file in error texts
  // ("model file").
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
  // the target, false (target as it was, error() saying why) otherwise. A
  // file renamed into place is recorded as written (uf_written.h); a device
  // written in place is not.
  bool commit();
  // Closes and removes the temporary file; the target stays as it was.
  void discard();
  // Whether commit() syncs the file before putting it in place: a file
  // written in place (a device) is not synced, nor one made again from other
  // files at will (sync_on_commit(false): a host's toolpath).
  bool synced_on_commit() const { return sync_ && (unnamed_ || !temp_.empty()); }
  void sync_on_commit(bool sync) { sync_ = sync; }

  // path(), error() ("cannot <step> <kind> <path>: <cause>") and cause()
  // as OutputFileName's.

 private:
  void open_in_place();
  void open_temporary();
  bool link_into_place();
  using OutputFileName::note_failure;
  bool note_failure(const char* what, int error);

  std::string temp_;  // the named temporary; empty for an unnamed one or in place
  bool unnamed_ = false;
  bool sync_ = true;
  FilePtr file_;
  bool failed_ = false;
};

// An output file that the host writes by name (a toolpath file): the host
// writes to a temporary name beside the target, and its file replaces the
// target only when the host says it succeeded, so that a failed generation
// keeps the earlier file. The target passes AtomicFile's checks; a character
// device is written in place.
class HostWrittenFile : public OutputFileName {
 public:
  // Reserves the temporary name beside `path` (with the target's
  // extension); `kind` names the file in error texts ("toolpath file").
  explicit HostWrittenFile(std::string path, std::string_view kind = "file");
  // Removes the temporary file unless commit() put it in place.
  ~HostWrittenFile();
  HostWrittenFile(const HostWrittenFile&) = delete;
  HostWrittenFile& operator=(const HostWrittenFile&) = delete;

  // Whether the host can be given a name to write.
  bool is_open() const { return !write_name_.empty(); }
  // The name the host writes the file at.
  const std::string& write_name() const { return write_name_; }
  // Puts the host's file in place: true when it is the target now. The
  // record of written files then holds the target instead of the name the
  // host wrote at.
  bool commit();
  // Removes what the host wrote, also from the record of written files; the
  // target stays as it was.
  void discard();

 private:
  std::string write_name_;
  bool in_place_ = false;
};

// Writes bytes to an output file's stream, as every writer of output files
// does (AtomicFile::write, the model sink): fwrite, through the full-disk
// seam below. The bytes written.
std::size_t output_fwrite(std::FILE* file, const void* data, std::size_t size);

// Test seam: false makes every output file use a named temporary, as on a
// file system without unnamed temporary files.
void use_unnamed_temporaries(bool use);

// Test seam: once `bytes` more bytes have gone to output files, further
// writes fail with errno `error`, as on a full disk; nullopt ends it.
void simulate_full_disk_after(std::optional<std::uint64_t> bytes, int error = ENOSPC);

}  // namespace hlm
