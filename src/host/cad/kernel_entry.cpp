// The library's entry: what the host looks up when it opens the library.
#include <string_view>

#include "cad_kernel.h"
#include "opencascade_solid.h"

static_assert(std::string_view(hlm::sim::kCadKernelEntry) == "hlm_cad_kernel",
              "the host looks the entry up by this name");

extern "C" __attribute__((visibility("default"))) const hlm::sim::CadKernel* hlm_cad_kernel() {
  static constexpr hlm::sim::CadKernel kernel{&hlm::sim::OpenCascadeSolid::read};
  return &kernel;
}
