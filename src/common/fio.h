// Environment expansion, opening files, temporary files and the search for a
// file that a template names.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f) std::fclose(f);
  }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// The environment value, or nullopt when the variable is not set.
std::optional<std::string> halmor_getenv(std::string_view name);

// Expands $NAME and ${NAME} references; unset references stay as written.
// The number of substitutions is bounded, so a self-referring variable ends.
std::string expanded_path(std::string_view path);
// strcmp of the two expanded paths when both are non-empty, else 0.
int strcmp_expanded(std::string_view a, std::string_view b);

// Opens the expanded path; null for an empty path or a failed open.
FilePtr fio_open(std::string_view path, const char* mode);
std::FILE* fio_reopen(std::string_view path, const char* mode, std::FILE* stream);
// 1 when a probe file can be created in the directory.
int is_dir_writable(std::string_view dir);

// Temporary files, deleted when closed through fio_fclose / fio_tmp_close or
// at process exit. fio_tempname creates its file empty, so that no other
// process can take the name, and leaves its removal to the caller ("" when no
// file could be made).
std::string fio_tempname();
std::FILE* fio_tempfile();
int fio_fclose(std::FILE* stream);
int fio_tmp_close(std::FILE* stream);
void fio_tmp_cleanup();

// The first readable of fifteen candidates built from `name` (as written,
// file part, after a braced reference, upper and lower case), then in the
// directory of `ref`, then in $HALMOR_LIBRARY; nullopt when none is. A
// directory is never taken for the file.
std::optional<std::string> find_filename(std::string_view name,
                                         std::optional<std::string_view> ref);

// Bounded copy into a buffer of `size` bytes: a source of size - 2 or more
// characters is cut to its first size - 2.
void fio_strncpy(char* dst, const char* src, std::size_t size);
