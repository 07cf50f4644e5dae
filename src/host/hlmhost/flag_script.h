// hlmhost's plain flags turned into a script: the named dialog flags, --set
// and --tolerance read into dialog settings, and the common run (output
// folder, base name, geometry, toolpaths, settings) written as the actions a
// user would take in the main dialog and its sub-dialogs.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "script.h"

namespace hlm::hlmhost {

using sim::Script;

struct DialogOptionFlag;

// A value for a dialog item as the command line gives it: `--set
// DIALOG:ITEM=VALUE`, or a named flag that stands for such a setting.
struct DialogSetting {
  std::string origin;  // the flag as typed, for messages
  std::string dialog;  // dialog file, e.g. "hlmprocess.dlg"
  std::string item;
  std::string value;  // as typed; read by the item's kind
  // The named flag it came from, whose words are read once the part is
  // loaded; nullptr for --set.
  const DialogOptionFlag* named = nullptr;
};

// A named flag of hlmhost run for one dialog item.
struct DialogOptionFlag {
  const char* flag;    // "--coordinates"
  const char* dialog;  // "hlmoptions.dlg"
  const char* item;    // "OUTPUT_COORDS"
  // The words the flag takes, by option index; empty: the value as typed.
  std::vector<std::string> words;
  // For a flag without a value: the value it sets; nullptr for flags with one.
  const char* fixed;
  const char* help;
};
// Every named flag, in the order --help lists them.
const std::vector<DialogOptionFlag>& dialog_option_flags();
// The setting a named flag stands for, its value as typed (words are read
// by common_run_script).
DialogSetting setting_of(const DialogOptionFlag& flag, const std::string& value);
// `--set DIALOG:ITEM=VALUE` read; the ".dlg" may be left out. Throws
// InputError for a text of another form.
DialogSetting parse_set_option(const std::string& text);
// `--tolerance`: one number for the three model kinds, or
// design=X,stock=Y,fixture=Z (any of them).
std::vector<DialogSetting> tolerance_settings(const std::string& text);

// hlmhost's plain flags for the common run.
struct CommonRun {
  std::optional<std::string> output_dir;
  std::optional<std::string> base_name;
  std::vector<std::string> design, stock, fixture;  // solid names per model kind
  std::vector<std::string> toolpaths;               // program groups, in order
  std::vector<DialogSetting> settings;              // in the order given
};
// The script of the common run: open the main dialog from the menu, set the
// output directory and base name, put the dialog settings into the main
// dialog and into the sub-dialogs that hold them (each opened once, with
// OK), select the geometry of each model kind, add a generated toolpath file
// per program group, press OK. Settings come before geometry and toolpaths,
// since the plug-in writes those files when they are picked. Throws
// InputError naming the flag for an unknown solid, group, item or value.
Script common_run_script(const CommonRun& run);

}  // namespace hlm::hlmhost
