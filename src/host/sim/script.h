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

// Plays the script. What could not be done (a dialog that was never
// registered, an insensitive item, an answer nobody asked for) is recorded
// in session().action_failures; returns whether everything was done.
bool run_script(const Script& script);

}  // namespace hlm::sim
