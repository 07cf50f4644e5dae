// The stand-in host's STL reader: any bytes as a solid's STL file are read
// into facets or refused with a runtime_error naming the file, and every
// facet read has finite corners within the mesh's bounds; the facet walk
// gives each facet its normals.
#include <cmath>
#include <stdexcept>

#include "facet_mesh.h"
#include "fuzz_files.h"
#include "stl_reader.h"

namespace {

bool finite(const double v[3]) {
  return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

void check_facets(const hlm::sim::FacetMesh& mesh) {
  if (mesh.empty()) return;
  const auto [low, high] = mesh.bounds();
  for (std::size_t facet = 0; facet < mesh.size(); ++facet) {
    double corners[3][3];
    double normals[3][3];
    mesh.corners(facet, corners);
    mesh.normals(facet, normals);
    for (int k = 0; k < 3; ++k) {
      if (!finite(corners[k])) hlm_fuzz::finding("a facet with a corner that is not finite");
      for (int axis = 0; axis < 3; ++axis) {
        if (corners[k][axis] < low[axis] || corners[k][axis] > high[axis]) {
          hlm_fuzz::finding("a facet corner outside the mesh's bounds");
        }
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto path = hlm_fuzz::work_dir() / "solid.stl";
  hlm_fuzz::write_file(path, hlm_fuzz::text_of(data, size));
  try {
    check_facets(hlm::sim::read_stl_file(path.string()));
  } catch (const std::runtime_error&) {
  }
  return 0;
}
