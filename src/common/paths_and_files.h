// Paths and files: splitting a path into directory and file name, joining
// them, expanding environment references, testing and removing files, and
// the search for a file that a template names. "/" is the only separator
// written; "/" and "\" always separate when splitting.
#pragma once

#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace hlm {

inline constexpr char SEPARATOR = '/';

// Closes a C stream when it goes out of scope.
struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f) std::fclose(f);
  }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// The path as a system-call name; nullopt for an empty path or one holding a
// NUL byte, which no system call could be given whole.
std::optional<std::string> system_path(std::string_view path);

// The directory of a path with its trailing separator ("" without one).
std::string getdir(std::string_view path, char sep);
// The file name after the last separator (`sep`, "/" or "\").
std::string getfile(std::string_view path, char sep);
// Directory and file, each without surrounding blanks, their separators made
// sep, joined with one sep between them; an empty directory gives the file.
std::string makepath(std::string_view dir, std::string_view file, char sep);

// The environment value, or nullopt when the variable is not set.
std::optional<std::string> halmor_getenv(std::string_view name);
// Expands $NAME and ${NAME} references; unset references stay as written.
// The number of substitutions is bounded, so a self-referring variable ends.
std::string expanded_path(std::string_view path);

// Plain stat, no expansion: 0 on success.
int halmor_stat(std::string_view path, struct stat* info);
// 1 when the expanded path's status can be read, else 0.
int hlm_file_exists(std::string_view path);
// Removes the expanded path: 0 on success.
int hlm_delete_file(std::string_view path);

// The first readable regular file of fifteen candidates built from `name`
// (as written, file part, after a braced reference, upper and lower case),
// then in the directory of `ref`, then in $HALMOR_LIBRARY; nullopt when none
// is. A directory or a FIFO is never taken for the file.
std::optional<std::string> find_filename(std::string_view name,
                                         std::optional<std::string_view> ref);

}  // namespace hlm
