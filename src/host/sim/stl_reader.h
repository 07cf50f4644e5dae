// The STL reader: a binary or text STL file taken facet by facet, in file
// order, degenerate facets included, each coordinate exactly as written.
#pragma once

#include <string>

#include "facet_mesh.h"

namespace hlm::sim {

// Reads the STL file at `path` in one pass. A binary file is told from a
// text one by its size (84 bytes + 50 per declared facet), so a binary
// header that starts with "solid" is still binary. Binary coordinates are
// kept as the floats they are, text ones as the doubles written. Throws
// std::runtime_error naming the file and the place for a count the file
// cannot hold, a truncated record, a coordinate that is not a finite number
// or text that is not STL.
FacetMesh read_stl_file(const std::string& path);

}  // namespace hlm::sim
