// Which files a run wrote, and what they hold. The plug-in writes its files
// itself, so the host looks: it notes the files of the folders a run may
// write to before the run, and compares after it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace hlm::hlmhost {

struct WrittenFile {
  std::string path;
  std::string kind;    // "tool library", "user file", "toolpath", "design model", ...
  std::string format;  // "APT", "G-code", "polygon text", "STL binary", ...; "" for others
  std::uintmax_t bytes = 0;
  // What the file holds, counted: "tools", "records" or "triangles" (nullopt
  // for a file that holds none of them, or whose count cannot be read).
  std::optional<std::string> count_name;
  std::uint64_t count = 0;
};

class OutputWatch {
 public:
  // Notes the files of these folders ("" is the current folder) as they are
  // now, and the time.
  explicit OutputWatch(const std::vector<std::string>& folders);

  // The files of `folders` (and of the folders noted) that were written
  // since, in path order, `ignored` left out. A folder not noted before
  // counts the files changed since the watch began.
  std::vector<WrittenFile> written(const std::vector<std::string>& folders,
                                   const std::set<std::string>& ignored) const;

 private:
  struct Seen {
    std::uintmax_t device = 0, inode = 0, size = 0;
    std::int64_t modified_ns = 0;
    bool operator==(const Seen&) const = default;
  };
  static std::map<std::string, Seen> files_of(const std::string& folder);

  std::map<std::string, std::map<std::string, Seen>> before_;  // by folder
  std::int64_t start_ns_ = 0;
};

// The kind, format and count of a file, from its name and contents.
WrittenFile describe_file(const std::string& path);

// A path with its $NAME and ${NAME} references expanded, as the plug-in
// expands them in the paths it writes to; an unset variable stays as written.
std::string expanded(const std::string& path);

// A folder as the watch keys it: expanded, absolute and normal.
std::string folder_key(const std::string& folder);

}  // namespace hlm::hlmhost
