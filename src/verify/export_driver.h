// The export run of OK and Apply: output names, tool library, user file,
// program attributes, the verifier's launch and the settings.
#pragma once

#include <string>

#include "uf.h"

namespace hlm {

// The export run itself.
void makeHalmorFiles(int dialog_id);
// The default output directory: the part manager's export directory, else "".
std::string get_output_dir(tag_t part);
// The host's part name, or "number_revision" under the part manager.
std::string get_part_name(tag_t part);
// The base file name made from the part name: its last four characters (the
// extension) cut off, then the part after the last "/". A name shorter than
// four characters is taken whole.
std::string default_base_name(tag_t part);

}  // namespace hlm
