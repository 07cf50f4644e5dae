// Writing a file the way a host saves a part: into a temporary file beside
// it, then renamed over it, so that a failed write never leaves it
// half-written (nor, when synced, a crash).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace hlm::sim {

// Why a file could not be replaced: the file the failing step worked on (the
// target or its temporary), the step and its errno.
struct ReplaceFailure {
  std::string file;
  const char* step;
  int error;
  // "file: cannot step: reason".
  std::string message() const;
};

// Replaces `path` with `content` atomically, keeping the permissions of the
// file it replaces. With `sync` the content is on the disk before the rename
// (a saved part); without, the kernel writes it back in its own time (output
// that is made again from the part). On failure the file is unchanged and no
// temporary file is left.
std::optional<ReplaceFailure> replace_file(const std::string& path, std::string_view content,
                                           bool sync);

// replace_file, synced. Throws std::runtime_error with the failure's message.
void write_file_atomically(const std::string& path, std::string_view content);

}  // namespace hlm::sim
