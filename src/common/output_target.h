// Where an output file goes: the checks an output name passes before the one
// output layer writes anything to it, and the temporary files it writes
// beside the target.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <string_view>

namespace hlm {

// The file an output name stands for.
struct OutputTarget {
  std::string path;       // the file written or replaced, symbolic links followed
  bool in_place = false;  // a character device (/dev/null), written where it is
  std::string refusal;  // why nothing may be written there ("it is a FIFO, ..."); empty when it may
  int refusal_error = 0;  // the system's nearest error number for it: EISDIR, else EPERM
};

// Where writes to `path` go. Refused: a name that is a directory, a FIFO, a
// socket or a block device (an open could block, or the write would do harm),
// and a symbolic link that the kernel's protected-symlinks rule would not
// follow (may_follow_link).
OutputTarget output_target(const std::string& path);

// Why a file of this type is not taken: "it is a FIFO, not a regular file".
std::string not_regular_file_text(mode_t mode);

// The kernel's protected-symlinks rule for a link found in `folder`: followed
// unless the folder is both sticky and world-writable, and then only when the
// link is owned by `user` or by the folder's owner.
bool may_follow_link(uid_t link_owner, const struct stat& folder, uid_t user);

// The name of a new temporary file beside `target` ("dir/.hlmtmp.PID.XXXXXX"
// and `suffix`), for mkstemps: the process id lets a later writer to the same
// folder tell a temporary of a killed run from one still being written.
std::string temporary_pattern(const std::string& target, std::string_view suffix = "");

// Removes the temporary files that runs of this user left in the folder of
// `target` when they were killed before they could (their process is gone);
// each writer of an output file calls it, so that a killed run's leftovers
// go with the next file written to that folder.
void remove_stale_temporaries(const std::string& target);

}  // namespace hlm
