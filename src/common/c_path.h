// Turning path texts into the NUL-terminated names the system calls take.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The path as a system-call name; nullopt for an empty path or one holding a
// NUL byte, which no system call could be given whole.
inline std::optional<std::string> c_path(std::string_view path) {
  if (path.empty() || path.find('\0') != std::string_view::npos) return std::nullopt;
  return std::string(path);
}
