// File status tests on environment-expanded paths. A missing file is told by
// the result, never by a message.
#pragma once

#include <sys/stat.h>

#include <string_view>

// Plain stat, no expansion: 0 on success.
int halmor_stat(std::string_view path, struct stat* info);
// 1 when the expanded path's status can be read, else 0.
int hlm_file_exists(std::string_view path);
// Removes the expanded path: 0 on success.
int hlm_delete_file(std::string_view path);
int is_dir(std::string_view path);
int same_device(std::string_view a, std::string_view b);
int same_file(std::string_view a, std::string_view b);
// Size in bytes, or -1.
long long file_size(std::string_view path);
