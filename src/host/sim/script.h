// Scripts of user actions (docs/script.md): what a user does in the host's
// menus, dialogs, file boxes, selections and operation navigator, read from
// JSON, checked against the dialog files and the loaded part, and played
// against the plug-in through the host's dialog machinery.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "input_error.h"
#include "sim.h"

namespace hlm::sim {

// A value the user puts into an item.
struct ItemValue {
  enum class Type { kNone, kString, kInteger, kReal, kToggle, kStrings, kSelection };
  Type type = Type::kNone;
  std::string text;
  int integer = 0;
  double real = 0.0;
  std::vector<std::string> strings;
  std::vector<int> selection;
};

struct UserAction;

// What the user does in one opening of a dialog, and how it is closed.
struct DialogActions {
  std::string file;
  std::vector<UserAction> actions;
  DialogScript::Close close = DialogScript::Close::kOk;
};

struct UserAction {
  enum class Kind {
    kOpenMenu,   // choose the menu item of a registered dialog
    kSet,        // put a value into an item (no callback)
    kChanged,    // change an item's value: its value-changed callback runs
    kActivate,   // press a button, a button of a row, an icon
    kApply,      // press Apply; the dialog stays open
    kNavigator,  // select objects in the operation navigator
    kFilebox,    // the answer to the next file box
    kSelect,     // the answer to the next class selection
  };
  Kind kind = Kind::kSet;
  std::string place;  // where the script says it, for failure messages
  std::string item;
  ItemValue value;
  std::vector<int> press;              // activate: candidates; the first sensitive one is pressed
  std::vector<tag_t> objects;          // navigator and select
  std::optional<std::string> filebox;  // kFilebox: nullopt cancels
  bool cancel = false;                 // kSelect: the user cancels
  // Answers the action's own file box or selection gets, queued just before
  // it runs, and the sub-dialog it opens.
  std::vector<UserAction> answers;
  std::shared_ptr<DialogActions> dialog;
};

struct Script {
  std::string origin;
  std::vector<UserAction> actions;
};

// Reads a script and checks it against the dialog files (item ids, value
// kinds) and the loaded part (solid and CAM object names). Throws InputError
// naming the file, the JSON place and the problem.
Script read_script(const std::string& path);
Script parse_script(const std::string& text, const std::string& origin);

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

// Plays the script. What could not be done (a dialog that was never
// registered, an insensitive item, an answer nobody asked for) is recorded
// in session().action_failures; returns whether everything was done.
bool run_script(const Script& script);

}  // namespace hlm::sim
