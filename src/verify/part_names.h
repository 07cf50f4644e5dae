// Defaults for the output directory and the base file name, from the part and
// the host's part manager.
#pragma once

#include <string>

#include "uf.h"

namespace hlm {

// The default output directory: the part manager's export directory, else "".
std::string get_output_dir(tag_t part);
// The host's part name, or "number_revision" under the part manager.
std::string get_part_name(tag_t part);
// The base file name made from the part name: its last four characters (the
// extension) cut off, then the part after the last "/". A name shorter than
// four characters is taken whole.
std::string default_base_name(tag_t part);

}  // namespace hlm
