// The export run of OK and Apply: output names, tool library, user file,
// program attributes, the verifier's launch and the settings.
#pragma once

#include "uf.h"

namespace hlm {

// The export run itself.
void makeHalmorFiles(int dialog_id);

}  // namespace hlm
