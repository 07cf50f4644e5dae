// Playing a script: each dialog's actions become the DialogScript of its
// next opening; answers go into the host's queues just before the action
// that needs them. The user can only use what is sensitive, and an answer or
// dialog that the plug-in never asked for is a failure of the run.
#include <cstddef>
#include <memory>
#include <string>

#include "dialog_file.h"
#include "dialog_runtime.h"
#include "internal.h"
#include "item_values.h"
#include "script.h"

namespace hlm::sim {
namespace {

using Kind = UserAction::Kind;

// Prefixes the action's script place, so every failure points back to where the action was
// written.
void failed(const UserAction& action, const std::string& what) {
  record_action_failure(action.place + ": " + what);
}

// The sub-item a value or press addresses, or -1 for the whole item.
int subitem_of(const DialogItem& item, int value) {
  // For an option item a value of 1 addresses sub-item 1; any other kind is checked as a whole.
  return has_subitem_sensitivity(item.kind) ? value : -1;
}

// Only a sensitivity of exactly 1 counts as usable.
bool usable(const DialogItem& item, int subitem) { return sensitivity(item, subitem) == 1; }

// Sends the value to the setter of its type, toggles through the integer setter; kNone sets
// nothing and is no refusal.
Refusal put_value(DialogItem& item, const ItemValue& value) {
  using T = ItemValue::Type;
  switch (value.type) {
    case T::kString:
      return set_text_value(item, value.text);
    case T::kInteger:
    case T::kToggle:
      return set_integer_value(item, value.integer);
    case T::kReal:
      return set_real_value(item, value.real);
    case T::kStrings:
      return set_list_strings(item, value.strings);
    case T::kSelection:
      return set_list_selection(item, value.selection);
    case T::kNone:
      break;
  }
  return std::nullopt;
}

// Checks sensitivity before writing, for option items that of the chosen option; a refusal from
// the setter is recorded with its own text.
bool set_item(const UserAction& action, int dialog_id) {
  DialogItem& target = item(dialog_id, action.item);
  if (!usable(target, subitem_of(target, action.value.integer))) {
    failed(action, action.item + " is not sensitive");
    return false;
  }
  if (auto refusal = put_value(target, action.value)) {
    failed(action, *refusal);
    return false;
  }
  return true;
}

// Appends the answer to the session queue of its kind; a cancelled selection carries UF_UI_CANCEL
// and no objects.
void queue_answer(const UserAction& answer) {
  if (answer.kind == Kind::kFilebox) {
    session().filebox_answers.push_back(answer.filebox);
  } else if (answer.cancel) {
    session().selection_answers.push_back(SelectionAnswer{UF_UI_CANCEL, {}});
  } else {
    session().selection_answers.push_back(SelectionAnswer{UF_UI_OK, answer.objects});
  }
}

// Answers still queued after the action that should have used them.
void check_answers_used(const UserAction& action) {
  // Anything left in an attached answer's queue means it was not taken; both queues are then
  // emptied, so later actions get no stale answers and a second answer of the same action finds
  // its queue empty.
  for (const UserAction& answer : action.answers) {
    const bool filebox = answer.kind == Kind::kFilebox;
    const std::size_t left =
        filebox ? session().filebox_answers.size() : session().selection_answers.size();
    if (left == 0) continue;
    failed(answer, filebox ? "no file box asked for this answer"
                           : "no selection dialog asked for this answer");
    session().filebox_answers.clear();
    session().selection_answers.clear();
  }
}

// A sub-dialog's script is still queued under its key only if nothing opened that dialog; it is
// removed so that a later opening does not play it.
void check_dialog_opened(const UserAction& action, const std::string& opener) {
  if (!action.dialog) return;
  auto& scripts = session().dialog_scripts;
  const std::string key = dialog_key(action.dialog->file);
  if (!scripts.contains(key)) return;
  failed(action, opener + " did not open " + key);
  scripts.erase(key);
}

DialogScript dialog_script(const std::shared_ptr<DialogActions>& actions);

void activate(const UserAction& action, int dialog_id) {
  DialogItem& target = item(dialog_id, action.item);
  std::optional<int> pressed;
  // Tries the candidates in order and presses the first usable one; if none is usable the action
  // fails and no callback runs.
  for (int choice : action.press) {
    if (usable(target, subitem_of(target, choice))) {
      pressed = choice;
      break;
    }
  }
  if (!pressed) {
    failed(action, action.item + " is not sensitive");
    return;
  }
  // Items holding an integer take the pressed value before the callback, so the callback reads it.
  if (has_integer_value(target.kind)) {
    if (auto refusal = set_integer_value(target, *pressed)) return failed(action, *refusal);
  }
  // Answers and the sub-dialog script are queued before the callback, since the callback may open
  // the file box, selection or dialog at once.
  for (const UserAction& answer : action.answers) queue_answer(answer);
  if (action.dialog) queue_dialog(action.dialog->file, dialog_script(action.dialog));
  fire_callback(dialog_id, action.item, UF_STYLER_ACTIVATE_CB, *pressed);
  // After a failure inside what the button opened, the play is over and
  // what it left unused says nothing more.
  if (session().play_stopped) return;
  check_answers_used(action);
  check_dialog_opened(action, action.item);
}

void perform(const UserAction& action, int dialog_id) {
  switch (action.kind) {
    case Kind::kSet:
      set_item(action, dialog_id);
      break;
    case Kind::kChanged: {
      // A changed action with a value sets it first, and a failed set skips the callback; the
      // callback gets the item's integer whatever the value type.
      if (action.value.type != ItemValue::Type::kNone && !set_item(action, dialog_id)) break;
      const int value = item(dialog_id, action.item).integer;
      fire_callback(dialog_id, action.item, UF_STYLER_VALUE_CHANGED_CB, value);
      break;
    }
    case Kind::kActivate:
      activate(action, dialog_id);
      break;
    case Kind::kApply:
      // Apply fires on the dialog as a whole and leaves it open.
      fire_callback(dialog_id, UF_STYLER_DIALOG_INDEX, UF_STYLER_APPLY_CB);
      break;
    case Kind::kNavigator:
      // Replaces the navigator selection with the listed objects.
      session().cam.navigator_selection = action.objects;
      break;
    case Kind::kFilebox:
    case Kind::kSelect:
      queue_answer(action);
      break;
    // read_script already refuses menu openings inside a dialog; this records the same failure for
    // scripts built otherwise.
    case Kind::kOpenMenu:
      failed(action, "the menu cannot be used while a dialog is open");
      break;
  }
}

// Each action becomes a function of the dialog id; the lambda holds the shared DialogActions so
// they live until the dialog plays, and an exception from one action is recorded instead of
// leaving the dialog.
DialogScript dialog_script(const std::shared_ptr<DialogActions>& actions) {
  DialogScript script;
  script.close = actions->close;
  for (std::size_t i = 0; i < actions->actions.size(); ++i) {
    script.actions.push_back([actions, i](int dialog_id) {
      const UserAction& action = actions->actions[i];
      try {
        perform(action, dialog_id);
      } catch (const std::exception& e) {
        failed(action, e.what());
      }
    });
  }
  return script;
}

// Compares through dialog_key, so two spellings of the same dialog file match.
bool registered(const std::string& dialog_file) {
  for (const auto& [file, callbacks] : session().menu) {
    if (dialog_key(file) == dialog_key(dialog_file)) return true;
  }
  return false;
}

// Fails at once when the plug-in registered no menu entry for the file; otherwise the dialog's
// script is queued before the menu opens it.
void open_menu(const UserAction& action) {
  const std::string& file = action.dialog->file;
  if (!registered(file)) {
    return failed(action, "no menu item opens " + file + ": the plug-in did not register it");
  }
  queue_dialog(file, dialog_script(action.dialog));
  // A non-zero status is reported with the host's failure text for it, or as the bare status.
  if (int status = open_menu_dialog(file)) {
    failed(action, "the host could not open " + file + ": " +
                       fail_text(status).value_or("status " + std::to_string(status)));
  }
  if (!session().play_stopped) check_dialog_opened(action, "the menu");
}

}  // namespace

bool run_script(const Script& script) {
  // The result counts only failures recorded during this run.
  const std::size_t failures_before = session().action_failures.size();
  session().play_stopped = false;
  for (const UserAction& action : script.actions) {
    // The first action that fails ends the play.
    if (session().play_stopped) break;
    try {
      // Top-level actions other than menu openings run with dialog id 0.
      if (action.kind == Kind::kOpenMenu) {
        open_menu(action);
      } else {
        perform(action, 0);
      }
    } catch (const std::exception& e) {
      failed(action, e.what());
    }
  }
  // Leftover answers are reported only when play was not stopped, since the stop already accounts
  // for them; every queue is emptied either way, so the next run starts empty.
  const bool left_over = !session().filebox_answers.empty() || !session().selection_answers.empty();
  if (left_over && !session().play_stopped) {
    record_action_failure(script.origin + ": answers were left that no dialog asked for");
  }
  session().filebox_answers.clear();
  session().selection_answers.clear();
  session().dialog_scripts.clear();
  session().play_stopped = false;
  return session().action_failures.size() == failures_before;
}

}  // namespace hlm::sim
