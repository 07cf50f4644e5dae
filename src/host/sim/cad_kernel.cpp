// Opening the CAD kernel's library on first use: beside the library this
// code is in (libufsim.so), in the build tree as in an installation.
#include <dlfcn.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "cad_kernel.h"

namespace hlm::sim {
namespace {

struct LoadedKernel {
  const CadKernel* kernel = nullptr;
  std::string error;  // why it could not be loaded
};

LoadedKernel load_kernel() {
  Dl_info here{};
  if (::dladdr(reinterpret_cast<const void*>(&read_cad_solid), &here) == 0 ||
      here.dli_fname == nullptr) {
    return {nullptr, "the CAD kernel cannot be found: the host's own library has no path"};
  }
  const std::string path =
      (std::filesystem::path(here.dli_fname).parent_path() / kCadKernelLibrary).string();
  // Never closed: OpenCASCADE keeps process-wide state (its unit settings,
  // message printers, thread pool) for the rest of the run.
  void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* why = ::dlerror();
    // dlerror names the library.
    return {nullptr, std::string("the CAD kernel cannot be loaded: ") + (why ? why : path.c_str())};
  }
  auto entry = reinterpret_cast<decltype(&hlm_cad_kernel)>(::dlsym(library, kCadKernelEntry));
  const CadKernel* kernel = entry != nullptr ? entry() : nullptr;
  if (kernel == nullptr || kernel->read == nullptr) {
    return {nullptr, "the CAD kernel " + path + " has no entry " + kCadKernelEntry};
  }
  return {kernel, {}};
}

}  // namespace

std::unique_ptr<const CadSolid> read_cad_solid(const Solid& solid, int part_units) {
  static const LoadedKernel loaded = load_kernel();
  if (loaded.kernel == nullptr) throw std::runtime_error(loaded.error);
  return loaded.kernel->read(solid, part_units);
}

}  // namespace hlm::sim
