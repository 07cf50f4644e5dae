// The host's own files through the project's one output layer
// (common/atomic_file.h): the same rules as the plug-in's outputs.
#include "atomic_write.h"

#include <stdexcept>

#include "common/atomic_file.h"

namespace hlm::sim {

std::string ReplaceFailure::message() const { return text; }

std::optional<ReplaceFailure> replace_file(const std::string& path, std::string_view content,
                                           bool sync, std::string_view kind) {
  AtomicFile file(path, kind);
  file.sync_on_commit(sync);
  file.write(content);
  if (file.commit()) return std::nullopt;
  return ReplaceFailure{file.error(), file.error_number()};
}

void write_file_atomically(const std::string& path, std::string_view content,
                           std::string_view kind) {
  if (const auto failure = replace_file(path, content, true, kind)) {
    throw std::runtime_error(failure->message());
  }
}

}  // namespace hlm::sim
