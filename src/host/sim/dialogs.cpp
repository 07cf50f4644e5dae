// Dialog instances: where dialog files are found, opening and closing them,
// their callbacks, the queued user actions and the menu's dialogs.
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "dialog_file.h"
#include "dialog_runtime.h"
#include "internal.h"
#include "item_values.h"
#include "printable.h"
#include "sim.h"

namespace hlm::sim {
namespace {

// The installation's dialog directory is host configuration, like the
// environment, so reset() leaves it alone.
std::string& dialog_directory() {
  static std::string directory;
  return directory;
}

// Dialog ids are never reused, so a stale id cannot reach a newer dialog.
int next_dialog_id() {
  static int next = 1;
  return next++;
}

const char* environment(const char* name) {
  const char* value = std::getenv(name);
  return (value != nullptr && *value != '\0') ? value : nullptr;
}

const UF_STYLER_callback_info_s* find_callback(const OpenDialog& dialog, std::string_view item_id,
                                               int reason) {
  if (dialog.callbacks == nullptr) return nullptr;
  for (int i = 0; i < dialog.callback_count; ++i) {
    const UF_STYLER_callback_info_s& entry = dialog.callbacks[i];
    if (entry.object_id == nullptr) break;  // the terminator
    if (entry.reason == reason && item_id == entry.object_id) return &entry;
  }
  return nullptr;
}

// Runs the dialog's callback for a closing button; whether the dialog closes.
bool press_closing_button(int dialog_id, int reason, bool closes_without_callback) {
  if (!has_callback(session().dialogs.at(dialog_id), UF_STYLER_DIALOG_INDEX, reason)) {
    return closes_without_callback;
  }
  return fire_callback(dialog_id, UF_STYLER_DIALOG_INDEX, reason) == UF_UI_CB_EXIT_DIALOG;
}

}  // namespace

std::string locate_dialog_file(const std::string& dialog_file) {
  if (dialog_file.find('/') != std::string::npos) return dialog_file;
  if (!dialog_directory().empty()) return dialog_directory() + "/" + dialog_file;
  if (const char* vendor = environment("UGII_VENDOR_DIR")) {
    return std::string(vendor) + "/application/" + dialog_file;
  }
  if (const char* alliance = environment("UGALLIANCE_DIR")) {
    return std::string(alliance) + "/vendor/application/" + dialog_file;
  }
  throw DialogFileError(dialog_file +
                        ": no dialog directory (set UGII_VENDOR_DIR or UGALLIANCE_DIR)");
}

void set_dialog_directory(const std::string& directory) { dialog_directory() = directory; }

OpenDialog* find_open_dialog(int dialog_id) {
  auto it = session().dialogs.find(dialog_id);
  return it == session().dialogs.end() ? nullptr : &it->second;
}

DialogItem* find_item(OpenDialog& dialog, std::string_view item_id) {
  for (DialogItem& entry : dialog.items) {
    if (entry.id == item_id) return &entry;
  }
  return nullptr;
}

bool has_callback(const OpenDialog& dialog, std::string_view item_id, int reason) {
  const auto* entry = find_callback(dialog, item_id, reason);
  return entry != nullptr && entry->callback != nullptr;
}

int open_dialog(const std::string& dialog_file, const UF_STYLER_callback_info_s* callbacks,
                int count, void* client_data) {
  DialogDefinition definition = read_dialog_file(locate_dialog_file(dialog_file));
  const int id = next_dialog_id();
  OpenDialog dialog;
  dialog.id = id;
  dialog.file = dialog_file;
  dialog.items = std::move(definition.items);
  dialog.callbacks = callbacks;
  dialog.callback_count = callbacks != nullptr ? count : 0;
  dialog.client_data = client_data;
  session().dialogs.emplace(id, std::move(dialog));
  return id;
}

void close_dialog(int dialog_id) { session().dialogs.erase(dialog_id); }

DialogItem& item(int dialog_id, const std::string& item_id) {
  OpenDialog* dialog = find_open_dialog(dialog_id);
  if (dialog == nullptr) throw std::out_of_range("no open dialog " + std::to_string(dialog_id));
  DialogItem* found = find_item(*dialog, item_id);
  if (found == nullptr) {
    throw std::out_of_range(dialog->file + " defines no item " + item_id);
  }
  return *found;
}

int fire_callback(int dialog_id, const std::string& item_id, int reason, int value) {
  DialogItem& target = item(dialog_id, item_id);
  // Pressing a button of a row or an icon makes it the item's value, which
  // the callback may ask for.
  if (reason == UF_STYLER_ACTIVATE_CB && press_sets_value(target.kind)) {
    if (auto refusal = set_integer_value(target, value)) throw std::out_of_range(*refusal);
  }
  const OpenDialog& dialog = session().dialogs.at(dialog_id);
  const UF_STYLER_callback_info_s* entry = find_callback(dialog, item_id, reason);
  if (entry == nullptr || entry->callback == nullptr) return 0;
  const UF_STYLER_cb_t callback = entry->callback;
  void* client_data = dialog.client_data;
  const std::string id = item_id;  // outlives any change of the dialog during the call
  UF_STYLER_item_value_type_t data{};
  data.reason = reason;
  data.item_id = id.c_str();
  data.subitem_index = value;
  data.item_attr = UF_STYLER_VALUE;
  data.indicator = UF_STYLER_INTEGER_VALUE;
  data.value.integer = value;
  return callback(dialog_id, client_data, &data);
}

void queue_dialog(const std::string& dialog_file, DialogScript script) {
  session().dialog_scripts[dialog_key(dialog_file)].push_back(std::move(script));
}

std::optional<DialogScript> take_dialog_script(const std::string& dialog_file) {
  auto& scripts = session().dialog_scripts;
  auto it = scripts.find(dialog_key(dialog_file));
  if (it == scripts.end() || it->second.empty()) return std::nullopt;
  DialogScript script = std::move(it->second.front());
  it->second.pop_front();
  if (it->second.empty()) scripts.erase(it);
  return script;
}

void record_action_failure(const std::string& text) {
  session().action_failures.push_back(text);
  session().play_stopped = true;
  print_ui_line(UiRecord{"script", "", text, 0}, "[script] " + printable(text));
}

int run_dialog(int dialog_id) {
  const std::string file = session().dialogs.at(dialog_id).file;
  fire_callback(dialog_id, UF_STYLER_DIALOG_INDEX, UF_STYLER_CONSTRUCTOR_CB);
  // Without a queued script the user dismisses the dialog at once.
  std::optional<DialogScript> script = take_dialog_script(file);
  if (script) {
    for (auto& action : script->actions) {
      if (session().play_stopped) break;
      try {
        action(dialog_id);
      } catch (const std::exception& e) {
        record_action_failure(file + ": " + e.what());
      }
    }
  }
  // After a failed action the user closes whatever is open with Cancel.
  const auto close =
      script && !session().play_stopped ? script->close : DialogScript::Close::kCancel;
  int response = UF_UI_CANCEL;
  // OK that the callback refuses, and Apply, leave the dialog open; the user
  // then closes it with Cancel.
  if (close == DialogScript::Close::kOk) {
    if (press_closing_button(dialog_id, UF_STYLER_OK_CB, true)) response = UF_UI_OK;
  } else if (close == DialogScript::Close::kApply) {
    if (press_closing_button(dialog_id, UF_STYLER_APPLY_CB, false)) response = UF_UI_OK;
  }
  if (response != UF_UI_OK) fire_callback(dialog_id, UF_STYLER_DIALOG_INDEX, UF_STYLER_CANCEL_CB);
  fire_callback(dialog_id, UF_STYLER_DIALOG_INDEX, UF_STYLER_DESTRUCTOR_CB);
  close_dialog(dialog_id);
  return response;
}

int open_menu_dialog(const std::string& dialog_file) {
  const std::string key = dialog_key(dialog_file);
  // Copies, since the plug-in may register more dialogs while this one runs.
  for (std::size_t i = 0; i < session().menu.size(); ++i) {
    const auto [file, callbacks] = session().menu[i];
    if (dialog_key(file) != key) continue;
    int count = 0;
    if (callbacks != nullptr) {
      while (callbacks[count].object_id != UF_STYLER_NULL_OBJECT) ++count;
      ++count;  // the terminator belongs to the table
    }
    void* client_data = session().menu_client_data[file];
    int response = 0;
    return UF_STYLER_create_dialog(file.c_str(), const_cast<UF_STYLER_callback_info_s*>(callbacks),
                                   count, client_data, &response);
  }
  return fail(kNotRegistered, "No menu item opens " + dialog_file);
}

}  // namespace hlm::sim
