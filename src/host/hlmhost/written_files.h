// Which files a run wrote, and what they hold. The list comes from the
// writes themselves: the plug-in's output layer records each file it puts in
// place, and the stand-in host each toolpath file it writes (uf_written.h).
// Folders are never looked at, so what other processes write meanwhile (a
// log that standard error goes to, another job's files) is never listed.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "sim.h"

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
  // Replaced or rewritten by another process after this run wrote it (an
  // export into the same folder under the same names at the same time): the
  // user file of this run may name another run's file.
  bool changed_after_write = false;
};

// The files of the run's record (sim::Session::written_files: the paths its
// writers recorded, uf_written.h) that are regular files after the run,
// described, each once, in path order.
// A file whose identity now differs from the one recorded when it was
// written (`identities`, by the same path) is marked changed_after_write.
std::vector<WrittenFile> files_written(
    const std::vector<std::string>& recorded,
    const std::map<std::string, sim::FileIdentity>& identities = {});

// The kind, format and count of a file, from its name and contents.
WrittenFile describe_file(const std::string& path);

}  // namespace hlm::hlmhost
