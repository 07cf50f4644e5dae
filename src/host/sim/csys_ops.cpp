// Host operations: the work coordinate system and coordinate-system matrices.
#include <algorithm>
#include <string>

#include "internal.h"
#include "uf_csys.h"

namespace {

using namespace hlm::sim;

// Linear search for the first coordinate system holding that matrix tag; nullptr when none does.
const Csys* csys_of_matrix(tag_t matrix) {
  for (const auto& [tag, csys] : session().csys) {
    if (csys.matrix == matrix) return &csys;
  }
  return nullptr;
}

}  // namespace

extern "C" {

int UF_CSYS_ask_wcs(tag_t* wcs) {
  // An injected failure is returned before any argument is checked, so it takes precedence over
  // every other error.
  if (int status = injected_failure("UF_CSYS_ask_wcs")) return status;
  if (wcs == nullptr) return fail(kBadArgument, "No place for the WCS");
  // A null output pointer is reported before a missing work part.
  if (!session().part) return fail(kNoWorkPart, "No work part is open");
  *wcs = session().part->wcs;
  return 0;
}

// On any error neither the matrix nor the origin is written.
int UF_CSYS_ask_csys_info(tag_t csys, tag_t* matrix, double origin[3]) {
  if (int status = injected_failure("UF_CSYS_ask_csys_info")) return status;
  if (matrix == nullptr || origin == nullptr) return fail(kBadArgument, "No place for the answer");
  auto it = session().csys.find(csys);
  if (it == session().csys.end()) {
    return fail(kUnknownObject, "Object " + std::to_string(csys) + " is not a coordinate system");
  }
  *matrix = it->second.matrix;
  std::copy(it->second.origin.begin(), it->second.origin.end(), origin);
  return 0;
}

// A matrix tag is resolved through the coordinate system that holds it, and that system's axes are
// copied out.
int UF_CSYS_ask_matrix_values(tag_t matrix, double values[9]) {
  if (int status = injected_failure("UF_CSYS_ask_matrix_values")) return status;
  if (values == nullptr) return fail(kBadArgument, "No place for the matrix values");
  const Csys* csys = csys_of_matrix(matrix);
  if (csys == nullptr) {
    return fail(kUnknownObject, "Object " + std::to_string(matrix) + " is not a matrix");
  }
  std::copy(csys->axes.begin(), csys->axes.end(), values);
  return 0;
}

}  // extern "C"
