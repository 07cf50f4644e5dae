// The part document: the part, its coordinate systems, solids and CAM setup
// as a JSON file (docs/part-document.md), loaded into the stand-in host and
// saved back with the attributes a run changed.
#pragma once

#include <memory>
#include <string>

#include "input_error.h"

namespace hlm::sim {

class Document {
 public:
  // Reads and checks the document at `path` and builds the host from it,
  // starting from an empty host (reset()). Throws InputError naming the file,
  // the JSON place and the problem; the host is then left empty.
  static Document load(const std::string& path);

  // Writes the document back to its file with the work part's current
  // attributes, atomically; everything else stays as written, byte for byte.
  // A document reached through a symbolic link is saved through it: the
  // link's target is replaced and the link stays. Throws std::runtime_error
  // when there is no part or the file cannot be written.
  void save() const;
  // The same, to another file (through a link there as well).
  void save_as(const std::string& path) const;

  // The document text save() would write.
  std::string text_with_current_attributes() const;

  const std::string& path() const { return path_; }

 private:
  struct Content;
  Document(std::string path, std::shared_ptr<const Content> content);

  std::string path_;
  std::shared_ptr<const Content> content_;
};

}  // namespace hlm::sim
