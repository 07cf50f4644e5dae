// dlopen of the plug-in and the call of its start-up entry.
#include "plugin_loader.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace hlm::hlmhost {
namespace {

using StartUp = void (*)(char* param, int* retcode, int rlen);

std::string beside_executable(const char* relative) {
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return "";
  return (exe.parent_path() / relative).lexically_normal().string();
}

bool set_in_environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

}  // namespace

std::string default_plugin_path() { return beside_executable("../lib/libhlmverify.so"); }

std::optional<std::string> use_installed_vendor_folder() {
  if (set_in_environment("UGII_VENDOR_DIR") || set_in_environment("UGALLIANCE_DIR"))
    return std::nullopt;
  const std::string folder = beside_executable("../share/hlmverify/vendor");
  std::error_code error;
  if (folder.empty() || !std::filesystem::is_directory(folder + "/application", error))
    return std::nullopt;
  if (::setenv("UGII_VENDOR_DIR", folder.c_str(), 1) != 0) return std::nullopt;
  return folder;
}

std::string load_and_start_plugin(const std::string& path) {
  if (path.empty()) return "cannot tell where the plug-in is; give it with --plugin";
  // A name without a directory is a file here, never a search through the
  // system's library paths.
  const std::string file = path.find('/') == std::string::npos ? "./" + path : path;
  // Never closed: the host keeps user-function libraries loaded, and their
  // callbacks stay registered with the menu.
  void* library = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* reason = ::dlerror();
    return "cannot load the plug-in " + path + ": " + (reason ? reason : "unknown reason");
  }
  auto start_up = reinterpret_cast<StartUp>(::dlsym(library, "ufsta"));
  if (start_up == nullptr) return "the plug-in " + path + " has no entry ufsta";
  char param[1] = {'\0'};
  int retcode = 0;
  start_up(param, &retcode, 0);
  return "";
}

}  // namespace hlm::hlmhost
