// Reading a script: every action is checked where it is written, against the
// dialog file of the dialog it acts in and against the loaded part, so that a
// mistake is reported before the plug-in runs.
#include <algorithm>
#include <array>
#include <map>
#include <utility>

#include "dialog_file.h"
#include "item_values.h"
#include "script.h"
#include "strict_json.h"

namespace hlm::sim {
namespace {

using Kind = UserAction::Kind;

// The key that says what an action is; "filebox" and "select" may also be
// answers attached to an "activate".
constexpr std::array<std::pair<const char*, Kind>, 6> kLeadingKeys = {{
    {"open_menu", Kind::kOpenMenu},
    {"set", Kind::kSet},
    {"changed", Kind::kChanged},
    {"activate", Kind::kActivate},
    {"press", Kind::kApply},
    {"navigator", Kind::kNavigator},
}};

// Maps each JSON value key to the value type it gives; item_value tries them in this order and
// refuses a second one.
constexpr std::array<std::pair<const char*, ItemValue::Type>, 6> kValueKeys = {{
    {"string", ItemValue::Type::kString},
    {"integer", ItemValue::Type::kInteger},
    {"real", ItemValue::Type::kReal},
    {"toggle", ItemValue::Type::kToggle},
    {"strings", ItemValue::Type::kStrings},
    {"selection", ItemValue::Type::kSelection},
}};

// The words a dialog's "close" may take, matched exactly, so "OK" in capitals is refused.
constexpr std::array<std::pair<const char*, DialogScript::Close>, 3> kCloseButtons = {{
    {"ok", DialogScript::Close::kOk},
    {"apply", DialogScript::Close::kApply},
    {"cancel", DialogScript::Close::kCancel},
}};

// Actions that address items or buttons of an open dialog; action() refuses them at the top level
// of a script, where the dialog pointer is null.
bool needs_dialog(Kind kind) {
  return kind == Kind::kSet || kind == Kind::kChanged || kind == Kind::kActivate ||
         kind == Kind::kApply;
}

// Renders a JSON place as "origin: at pointer"; it is stored on each action so that failures
// during play point back to the script.
std::string where(const Place& place) { return place.origin() + ": at " + place.pointer(); }

// The value keys an item kind accepts.
bool accepts(ItemKind kind, ItemValue::Type type) {
  using T = ItemValue::Type;
  // Kinds not listed take only an integer, and only when has_integer_value says they carry one;
  // any other kind accepts no value key at all.
  switch (kind) {
    case ItemKind::kText:
      return type == T::kString;
    case ItemKind::kReal:
      return type == T::kReal;
    case ItemKind::kToggle:
      return type == T::kToggle;
    case ItemKind::kList:
      return type == T::kStrings || type == T::kSelection;
    default:
      return has_integer_value(kind) && type == T::kInteger;
  }
}

// Only items whose options have their own sensitivity are range-checked: with three options, 0 to
// 2 pass and -1 or 3 fail; other integer items take any value.
void check_option(const DialogItem& item, int value, const Place& place) {
  if (has_subitem_sensitivity(item.kind) &&
      (value < 0 || value >= static_cast<int>(item.options.size()))) {
    place.fail(item.id + " has no option " + std::to_string(value));
  }
}

// Turns parsed JSON into a Script, reading each action against the dialog it runs in; one Compiler
// serves one script.
class Compiler {
 public:
  explicit Compiler(std::string origin) : origin_(std::move(origin)) {
    // The name-to-tag maps are taken once from the session, so the part must be loaded before
    // compiling; when two objects share a name, emplace keeps the first one met.
    for (const auto& [tag, solid] : session().solids) solids_.emplace(solid.name, tag);
    for (const auto& [tag, node] : session().nodes) nodes_.emplace(node.name, tag);
  }

  Script compile(const Json& root) {
    ObjectReader reader(root, Place(origin_));
    // The top-level list is read with no dialog, so only actions that need no open dialog pass
    // there.
    Script script{origin_, actions(reader.required("actions"), reader.at("actions"), nullptr)};
    reader.finish();
    return script;
  }

 private:
  std::vector<UserAction> actions(const Json& list, const Place& place,
                                  const DialogDefinition* dialog) {
    std::vector<UserAction> compiled;
    // The list goes through as_array before any element is read, and each element is compiled at
    // its own index of the place.
    for (std::size_t i = 0; i < as_array(list, place).size(); ++i) {
      compiled.push_back(action(list[i], place / i, dialog));
    }
    return compiled;
  }

  UserAction action(const Json& value, const Place& place, const DialogDefinition* dialog) {
    ObjectReader reader(value, place);
    UserAction action;
    // The kind is decided from which leading key is present, before any other key is read.
    action.kind = leading_kind(reader);
    action.place = where(place);
    const bool in_dialog = dialog != nullptr;
    // Menu openings are allowed only at the top level of a script, never inside a dialog's
    // actions.
    if (in_dialog && action.kind == Kind::kOpenMenu) {
      place.fail("the menu cannot be used while a dialog is open");
    }
    if (!in_dialog && needs_dialog(action.kind)) place.fail("this action needs an open dialog");
    switch (action.kind) {
      case Kind::kOpenMenu:
        // The menu's dialog file, its actions and its close button go into a shared DialogActions
        // that playback turns into a DialogScript.
        action.dialog = dialog_actions(reader, "open_menu");
        break;
      case Kind::kSet:
      case Kind::kChanged:
        // dialog is not null here: kSet and kChanged need a dialog, and the check above has
        // already failed otherwise.
        set_or_changed(reader, action, *dialog);
        break;
      case Kind::kActivate:
        activate(reader, action, *dialog);
        break;
      case Kind::kApply:
        // "press" is the leading key of kApply, but only the value "apply" is accepted.
        if (as_string(reader.required("press"), reader.at("press")) != "apply") {
          reader.at("press").fail("only \"apply\" is pressed here; OK and Cancel go in \"close\"");
        }
        break;
      case Kind::kNavigator:
        action.objects = names(reader.required("navigator"), reader.at("navigator"), nodes_,
                               "program group, geometry group or operation");
        break;
      case Kind::kFilebox:
      case Kind::kSelect:
        // A stand-alone answer replaces the action built so far, including its place, which
        // answer() takes from the answer key itself.
        action = answer(reader, action.kind == Kind::kFilebox ? "filebox" : "select");
        break;
    }
    reader.finish();
    return action;
  }

  // At most one of the six leading keys may be present; with none, a lone "filebox" or "select"
  // makes the action an answer. An object with "activate" and "filebox" is an activate, and the
  // file box becomes its attached answer.
  static Kind leading_kind(const ObjectReader& reader) {
    std::optional<Kind> kind;
    for (const auto& [key, k] : kLeadingKeys) {
      if (!reader.has(key)) continue;
      if (kind) reader.place().fail("an action does one thing");
      kind = k;
    }
    if (kind) return *kind;
    if (reader.has("filebox") && reader.has("select"))
      reader.place().fail("an action does one thing");
    if (reader.has("filebox")) return Kind::kFilebox;
    if (reader.has("select")) return Kind::kSelect;
    reader.place().fail("not an action (see the list of actions)");
  }

  // Reads a dialog block: the dialog file under key, its optional "actions" compiled against that
  // file, and a required "close"; without "actions" the dialog gets no actions.
  std::shared_ptr<DialogActions> dialog_actions(ObjectReader& reader, const char* key) {
    auto actions_of = std::make_shared<DialogActions>();
    actions_of->file = as_string(reader.required(key), reader.at(key));
    // The definition is loaded before the nested actions are compiled, since each of them is
    // checked against its items.
    const DialogDefinition& dialog = definition(actions_of->file, reader.at(key));
    if (const Json* list = reader.optional("actions")) {
      actions_of->actions = actions(*list, reader.at("actions"), &dialog);
    }
    actions_of->close = close_button(reader.required("close"), reader.at("close"));
    return actions_of;
  }

  static DialogScript::Close close_button(const Json& value, const Place& place) {
    const std::string text = as_string(value, place);
    for (const auto& [name, close] : kCloseButtons) {
      if (text == name) return close;
    }
    place.fail("expected \"ok\", \"apply\" or \"cancel\"");
  }

  // Dialog files are read once per key and cached; the returned reference stays valid because
  // std::map does not move its elements when others are inserted.
  const DialogDefinition& definition(const std::string& file, const Place& place) {
    auto it = definitions_.find(dialog_key(file));
    if (it != definitions_.end()) return it->second;
    try {
      DialogDefinition read = read_dialog_file(locate_dialog_file(file));
      return definitions_.emplace(dialog_key(file), std::move(read)).first->second;
    } catch (const DialogFileError& e) {
      // A dialog file that cannot be located or read is reported at the script place that names
      // it.
      place.fail(e.what());
    }
  }

  // Looks up an item by id, skipping the entry of kind kDialog, so the dialog itself can never be
  // set or activated.
  static const DialogItem& item_of(const DialogDefinition& dialog, const std::string& id,
                                   const Place& place) {
    for (const DialogItem& item : dialog.items) {
      if (item.id == id && item.kind != ItemKind::kDialog) return item;
    }
    place.fail(id + " is not an item of " + dialog_key(dialog.path));
  }

  // "set" must carry a value; "changed" may carry one or none, in which case only the
  // value-changed callback runs at play.
  void set_or_changed(ObjectReader& reader, UserAction& action, const DialogDefinition& dialog) {
    const char* key = action.kind == Kind::kSet ? "set" : "changed";
    action.item = as_string(reader.required(key), reader.at(key));
    const DialogItem& item = item_of(dialog, action.item, reader.at(key));
    action.value = item_value(reader, item);
    if (action.kind == Kind::kSet && action.value.type == ItemValue::Type::kNone) {
      reader.place().fail(
          "give the value: one of \"string\", \"integer\", \"real\", "
          "\"toggle\", \"strings\", \"selection\"");
    }
  }

  // Tries every value key in kValueKeys order and lets the item's kind decide which is allowed;
  // with no value key the type stays kNone.
  static ItemValue item_value(ObjectReader& reader, const DialogItem& item) {
    ItemValue value;
    for (const auto& [key, type] : kValueKeys) {
      const Json* given = reader.optional(key);
      if (given == nullptr) continue;
      const Place at = reader.at(key);
      // A second value key, such as "integer" beside "real", is refused.
      if (value.type != ItemValue::Type::kNone) at.fail("one value at a time");
      if (!accepts(item.kind, type)) {
        at.fail(item.id + " is a " + std::string(kind_keyword(item.kind)) + " item");
      }
      value.type = type;
      read_value(*given, at, item, value);
    }
    return value;
  }

  // Fills the field that matches the value's type; a toggle is stored in integer as 1 or 0 because
  // playback sets toggles through the integer setter.
  static void read_value(const Json& given, const Place& at, const DialogItem& item,
                         ItemValue& value) {
    using T = ItemValue::Type;
    switch (value.type) {
      case T::kString:
        value.text = as_string(given, at);
        break;
      case T::kInteger:
        value.integer = as_integer(given, at);
        // Integer values of option items are range-checked as soon as they are read.
        check_option(item, value.integer, at);
        break;
      case T::kReal:
        value.real = as_number(given, at);
        break;
      case T::kToggle:
        value.integer = as_bool(given, at) ? 1 : 0;
        break;
      case T::kStrings:
        value.strings = as_strings(given, at);
        break;
      case T::kSelection:
        // Each selection entry is read as an integer at its own index; the indices are not checked
        // against the list's strings here.
        for (std::size_t i = 0; i < as_array(given, at).size(); ++i) {
          value.selection.push_back(as_integer(given[i], at / i));
        }
        break;
      case T::kNone:
        break;
    }
  }

  // Reads an activate: the button, the candidate values to press, and what its file box, selection
  // and sub-dialog get.
  void activate(ObjectReader& reader, UserAction& action, const DialogDefinition& dialog) {
    action.item = as_string(reader.required("activate"), reader.at("activate"));
    const DialogItem& item = item_of(dialog, action.item, reader.at("activate"));
    // Without "value" the press is option 0; a value or list replaces it, and at play the first
    // sensitive candidate is pressed, so [2, 0] presses 2 if it is sensitive and 0 otherwise.
    action.press = {0};
    if (const Json* value = reader.optional("value")) {
      const Place at = reader.at("value");
      // A value means something only for items that hold an integer; a plain button is pressed
      // without one.
      if (!has_integer_value(item.kind)) at.fail(item.id + " is pressed without a value");
      action.press.clear();
      if (value->is_array()) {
        if (value->empty()) at.fail("expected at least one value");
        for (std::size_t i = 0; i < value->size(); ++i) {
          action.press.push_back(as_integer((*value)[i], at / i));
        }
      } else {
        action.press.push_back(as_integer(*value, at));
      }
      for (int choice : action.press) check_option(item, choice, at);
    }
    // Attached answers are kept in the order file box then selection, whatever their order in the
    // JSON.
    for (const char* key : {"filebox", "select"}) {
      if (reader.has(key)) action.answers.push_back(answer(reader, key));
    }
    if (reader.has("dialog")) {
      action.dialog = dialog_actions(reader, "dialog");
    } else if (reader.has("actions") || reader.has("close")) {
      reader.place().fail("\"actions\" and \"close\" belong to a \"dialog\"");
    }
  }

  // A file box or selection answer: a file name or a list of solids; null
  // cancels.
  UserAction answer(ObjectReader& reader, const char* key) {
    // The answer takes its place from its own key, so a failure at play points at the "filebox" or
    // "select" entry.
    const Json& value = reader.required(key);
    const Place at = reader.at(key);
    UserAction answer;
    answer.place = where(at);
    if (std::string_view(key) == "filebox") {
      answer.kind = Kind::kFilebox;
      // A null file box answer leaves filebox as nullopt, which cancels that file box at play.
      if (!value.is_null()) answer.filebox = as_string(value, at);
    } else {
      answer.kind = Kind::kSelect;
      answer.cancel = value.is_null();
      // Sheet bodies are offered as solids are.
      if (!answer.cancel) answer.objects = names(value, at, solids_, "solid");
    }
    return answer;
  }

  // Resolves each name to its tag through the given map; an unknown name fails at its index,
  // naming the kind of object expected. A repeated name gives the same tag twice.
  static std::vector<tag_t> names(const Json& list, const Place& place,
                                  const std::map<std::string, tag_t>& known, const char* what) {
    std::vector<tag_t> tags;
    for (std::size_t i = 0; i < as_array(list, place).size(); ++i) {
      const std::string name = as_string(list[i], place / i);
      auto it = known.find(name);
      if (it == known.end()) (place / i).fail(std::string("no ") + what + " named " + name);
      tags.push_back(it->second);
    }
    return tags;
  }

  std::string origin_;
  // Name-to-tag maps of the part's solids and of the CAM nodes, used by select answers and
  // navigator actions.
  std::map<std::string, tag_t> solids_;
  std::map<std::string, tag_t> nodes_;
  // Dialog definitions keyed by dialog_key, filled on first use by definition().
  std::map<std::string, DialogDefinition> definitions_;
};

}  // namespace

// Parses the text with the strict JSON reader and compiles it; origin only labels failure
// messages.
Script parse_script(const std::string& text, const std::string& origin) {
  return Compiler(origin).compile(parse_strict_json(text, origin));
}

// The same as parse_script for a file, with its path as origin.
Script read_script(const std::string& path) { return Compiler(path).compile(read_json_file(path)); }

}  // namespace hlm::sim
