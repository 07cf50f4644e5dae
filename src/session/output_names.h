// The output folder and base name typed in the main dialog, and the one rule
// that names every output file from them: tool library, user file, model
// files and toolpath files.
#pragma once

#include <string>
#include <string_view>

#include "session/dialog_values.h"

namespace hlm {

struct OutputNames {
  std::string directory;  // OUTPUT_DIR as typed; "" when not given
  std::string base;       // FILE_NAME as typed; "" when not given
};

// Asks the main dialog for OUTPUT_DIR, then FILE_NAME, each once and each
// through its own reference (the callers report the two differently); a
// value that cannot be read is "".
OutputNames read_output_names(DialogRef directory_ask, DialogRef base_ask);

// An output file's name: the folder, a "/" unless it ends in one (nothing
// without a folder), the base, then the ending. The folder's and the base's
// "$NAME" and "${NAME}" references are expanded here, once, so that the user
// file and the verifier name the file written; the ending is taken as it is.
std::string output_file_name(const OutputNames& names, std::string_view ending);

}  // namespace hlm
