// The stand-in host's dialog description files (.dlg): a title and the items
// a dialog holds, read into the DialogItem records that an open dialog keeps.
// The format is described in docs/dialog-files.md.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "sim.h"

namespace hlm::sim {

// A malformed or unreadable dialog file; the message names the file and line.
class DialogFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A dialog as its file describes it: items in file order, the first being
// the dialog itself (id UF_STYLER_DIALOG_INDEX, label = title).
struct DialogDefinition {
  std::string path;
  std::vector<DialogItem> items;
};

// Reads dialog text; `origin` names it in error messages.
DialogDefinition parse_dialog_text(std::string_view text, const std::string& origin);
// Reads a dialog file; throws DialogFileError when it is missing or malformed.
DialogDefinition read_dialog_file(const std::string& path);

// Where the host looks for a dialog file given by name: a name holding a "/"
// is taken as it is; any other is looked up in the directory set with
// set_dialog_directory, else in $UGII_VENDOR_DIR/application, else in
// $UGALLIANCE_DIR/vendor/application. Throws DialogFileError when none of
// them is configured.
std::string locate_dialog_file(const std::string& dialog_file);

// The part of a dialog file name after its last "/": the key under which
// scripts and menu registrations are kept.
std::string dialog_key(const std::string& dialog_file);

}  // namespace hlm::sim
