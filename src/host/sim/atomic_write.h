// Writing a file the way a host saves a part: into a temporary file beside
// it, then renamed over it, so that a failed write never leaves it
// half-written (nor, when synced, a crash). The host's files follow the
// rules of every output file (common/atomic_file.h): a device is written in
// place; a FIFO, socket or directory, or a link the protected-symlinks rule
// would not follow, on any folder of the path, is refused.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace hlm::sim {

// Why a file could not be replaced: the text ("cannot write <kind> PATH:
// cause") and the system's error number (for a name refused by the rules,
// EISDIR for a directory, else EPERM).
struct ReplaceFailure {
  std::string text;
  int error;
  std::string message() const;
};

// Replaces `path` with `content` atomically, keeping the permissions of the
// file it replaces; `kind` names the file in the failure's text. With `sync`
// the content is on the disk before the rename (a saved part); without, the
// kernel writes it back in its own time (output that is made again from the
// part). On failure the file is unchanged and no temporary file is left.
std::optional<ReplaceFailure> replace_file(const std::string& path, std::string_view content,
                                           bool sync, std::string_view kind = "file");

// replace_file, synced. Throws std::runtime_error with the failure's text.
void write_file_atomically(const std::string& path, std::string_view content,
                           std::string_view kind = "file");

}  // namespace hlm::sim
