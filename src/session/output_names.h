// The output folder and base name typed in the main dialog, and the one rule
// that names every output file from them: tool library, user file, model
// files and toolpath files.
#pragma once

#include <optional>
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

// A folder or base name that no file named with it could carry into the
// user file: it holds a line break or another control character (the user
// file has no escape), as typed or once its variables are expanded. The
// dialog item ("OUTPUT_DIR" or "FILE_NAME") and the value.
struct UnfitOutputName {
  std::string item;
  std::string value;
};
std::optional<UnfitOutputName> unfit_output_name(const OutputNames& names);

// The one refusal of such a name, asked by every writer of an output file
// (model file, toolpath file, tool library and user file) before the name
// names any file: shows "... cannot be written to the user file, so no file
// was written. Change the file name (FILE_NAME): "p\rX"" and returns true;
// false, showing nothing, when the names fit.
bool refuse_unfit_output_names(const OutputNames& names);

// A value as a message shows it: quoted, control characters as escapes
// ("\n", "\r", "\t", "\x1b"), so that the message itself stays whole.
std::string shown_value(std::string_view value);

}  // namespace hlm
