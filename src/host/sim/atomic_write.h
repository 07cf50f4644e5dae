// Writing a file the way a host saves a part: into a temporary file beside
// it, then renamed over it, so that a crash never leaves it half-written.
#pragma once

#include <string>
#include <string_view>

namespace hlm::sim {

// Replaces `path` with `content` atomically, keeping the permissions of the
// file it replaces. Throws std::runtime_error naming the path and the reason;
// the file is then unchanged and no temporary file is left.
void write_file_atomically(const std::string& path, std::string_view content);

}  // namespace hlm::sim
