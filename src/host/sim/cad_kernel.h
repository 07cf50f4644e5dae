// The CAD kernel library's one entry point, shared by the host, which opens
// the library (cad_kernel.cpp), and the library itself (src/host/cad). The
// entry has C linkage so that its name is plain; it hands out C++ functions,
// as both sides are built together.
#pragma once

#include <memory>

#include "cad_solid.h"

namespace hlm::sim {

inline constexpr const char* kCadKernelLibrary = "libufsim_cad.so";
inline constexpr const char* kCadKernelEntry = "hlm_cad_kernel";

struct CadKernel {
  // read_cad_solid's work.
  std::unique_ptr<const CadSolid> (*read)(const Solid& solid, int part_units);
};

}  // namespace hlm::sim

// Defined by the kernel library, found by the host with dlsym.
extern "C" const hlm::sim::CadKernel* hlm_cad_kernel();
