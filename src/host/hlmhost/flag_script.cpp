// hlmhost's plain flags as a script: the same actions a user would take in
// the main dialog and its sub-dialogs, written as script JSON and read like
// any script.
#include "flag_script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dialog_file.h"
#include "item_values.h"
#include "sim.h"
#include "strict_json.h"

namespace hlm::hlmhost {
namespace {

using sim::DialogDefinition;
using sim::DialogFileError;
using sim::DialogItem;
using sim::InputError;
using sim::ItemKind;
using sim::Json;
using sim::kind_keyword;
using sim::locate_dialog_file;
using sim::NodeKind;
using sim::parse_script;
using sim::read_dialog_file;
using sim::session;

// Both the dialog file read for the main settings and the menu the script opens.
constexpr const char* kMainDialog = "hlmverify.dlg";
// Given to parse_script as its origin, so its messages begin with this and can be found again by
// with_origin.
constexpr const char* kOrigin = "hlmhost flags";
// What the user knows the main dialog by, where no flag made the action.
constexpr const char* kMainDialogOrigin = "the main dialog (opened for the flags)";

// The actions of the main dialog, each with the flag that made it; a
// sub-dialog's actions with theirs.
struct FlagActions {
  // The actions run inside the main dialog; origins[i] is the flag behind list[i].
  Json list = Json::array();
  std::vector<std::string> origins;
  // For a sub-dialog opened at list[i], the flag behind each of its inner actions, in order.
  std::map<std::size_t, std::vector<std::string>> inner;  // by index in `list`

  void add(Json action, std::string origin) {
    list.push_back(std::move(action));
    origins.push_back(std::move(origin));
  }

  // The flag behind a place of the script, "at /actions/0/actions/N[/actions/M]...".
  std::string origin_of(std::string_view pointer) const {
    // Consumes the prefix and the digits from `pointer` itself, so a second call reads on from
    // where the first stopped.
    const auto index = [&pointer](std::string_view prefix) -> std::optional<std::size_t> {
      if (!pointer.starts_with(prefix)) return std::nullopt;
      pointer.remove_prefix(prefix.size());
      std::size_t value = 0;
      const auto [end, error] =
          std::from_chars(pointer.data(), pointer.data() + pointer.size(), value);
      if (error != std::errc()) return std::nullopt;
      pointer.remove_prefix(static_cast<std::size_t>(end - pointer.data()));
      return value;
    };
    // A pointer outside the main dialog's actions, such as the menu itself, is put down to the
    // main dialog.
    const auto main = index("/actions/0/actions/");
    if (!main || *main >= origins.size()) return kMainDialogOrigin;
    const auto it = inner.find(*main);
    if (it != inner.end()) {
      // "/actions/0/actions/3/actions/2" takes the third inner origin of the sub-dialog opened by
      // action 3.
      if (const auto sub = index("/actions/"); sub && *sub < it->second.size())
        return it->second[*sub];
    }
    // The sub-dialog's own button and close, and every main-dialog action, fall back to the
    // action's flag.
    return origins[*main];
  }

  // A place or message of the flags' script with its flag instead.
  std::string with_origin(const std::string& text) const {
    // "hlmhost flags: at /actions/0/actions/2: msg" becomes the flag behind action 2 followed by
    // ": msg"; any other text comes back unchanged.
    const std::string prefix = std::string(kOrigin) + ": at ";
    if (!text.starts_with(prefix)) return text;
    const std::size_t end = text.find(": ", prefix.size());
    const std::string pointer = text.substr(prefix.size(), end - prefix.size());
    return origin_of(pointer) + (end == std::string::npos ? "" : text.substr(end));
  }

  // Renames every place down the tree: the action's answers and the actions of any dialog it
  // opens.
  void name_places(std::vector<sim::UserAction>& actions) const {
    for (sim::UserAction& action : actions) {
      action.place = with_origin(action.place);
      name_places(action.answers);
      if (action.dialog) name_places(action.dialog->actions);
    }
  }
};

// `solids` picks which CommonRun list holds the kind's solid names; the tolerance fields tie
// --tolerance words to the options dialog's items.
struct ModelKind {
  const char* flag;
  int icon;  // the ICONS sub-item of the kind
  const std::vector<std::string> CommonRun::*solids;
  const char* tolerance_word;  // in --tolerance
  const char* tolerance_item;  // of hlmoptions.dlg
};

// The order here is the order geometry is selected in and tolerances are set in.
const ModelKind kModelKinds[] = {
    {"--design", 0, &CommonRun::design, "design", "PART_TOL"},
    {"--stock", 1, &CommonRun::stock, "stock", "BLANK_TOL"},
    {"--fixture", 2, &CommonRun::fixture, "fixture", "FIXTURE_TOL"},
};

// The button of the main dialog that opens each sub-dialog.
const std::map<std::string, std::string> kSubDialogButtons = {
    {"hlmoptions.dlg", "FILE_OPTIONS"},
    {"hlmprocess.dlg", "PROCESS_OPTIONS"},
};

// Looks each name up among the session's solids, or among nodes that are program groups; the first
// name not found is refused.
void check_names(const std::vector<std::string>& names, const char* flag, bool solids) {
  for (const std::string& name : names) {
    bool found = false;
    if (solids) {
      for (const auto& [tag, solid] : session().solids) found = found || solid.name == name;
    } else {
      for (const auto& [tag, node] : session().nodes) {
        found = found || (node.name == name && node.kind == NodeKind::kProgramGroup);
      }
    }
    if (!found) {
      throw InputError(std::string(flag) + ": no " + (solids ? "solid" : "program group") +
                       " named " + name);
    }
  }
}

// Every refusal names the flag or --set text the setting came from.
[[noreturn]] void refuse(const DialogSetting& setting, const std::string& problem) {
  throw InputError(setting.origin + ": " + problem);
}

// Dialog-kind items are passed over, so an id naming only a sub-dialog entry is refused; refuse
// never returns, so no return follows.
const DialogItem& item_of(const DialogDefinition& dialog, const DialogSetting& setting) {
  for (const DialogItem& item : dialog.items) {
    if (item.id == setting.item && item.kind != ItemKind::kDialog) return item;
  }
  refuse(setting, setting.item + " is not an item of " + setting.dialog);
}

// The whole text must be one int: "", "12x" and values beyond int's range are refused.
int integer_of(const DialogSetting& setting, std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) {
    refuse(setting, setting.item + " takes an integer, not \"" + std::string(text) + "\"");
  }
  return value;
}

// from_chars also reads "inf" and "nan"; the isfinite test refuses those.
double real_of(const DialogSetting& setting) {
  double value = 0.0;
  const std::string& text = setting.value;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    refuse(setting, setting.item + " takes a number, not \"" + text + "\"");
  }
  return value;
}

// Words are matched exactly, so "On" or "TRUE" are refused.
bool toggle_of(const DialogSetting& setting) {
  static const std::map<std::string, bool> kWords = {{"1", true},      {"on", true}, {"true", true},
                                                     {"yes", true},    {"0", false}, {"off", false},
                                                     {"false", false}, {"no", false}};
  auto it = kWords.find(setting.value);
  if (it == kWords.end()) refuse(setting, setting.item + " is a toggle: give on or off");
  return it->second;
}

// The script action that puts the setting's value into its item. A choice
// is made as a click makes it, with its value-changed callback; typed values
// are put in as typing does, without one.
Json setting_action(const DialogDefinition& dialog, const DialogSetting& setting) {
  // Typed kinds take "set"; toggles and choices take "changed", so their value-changed callbacks
  // run as after a click.
  const DialogItem& item = item_of(dialog, setting);
  switch (item.kind) {
    case ItemKind::kText:
      return {{"set", item.id}, {"string", setting.value}};
    case ItemKind::kReal:
      return {{"set", item.id}, {"real", real_of(setting)}};
    case ItemKind::kInteger:
      return {{"set", item.id}, {"integer", integer_of(setting, setting.value)}};
    case ItemKind::kToggle:
      return {{"changed", item.id}, {"toggle", toggle_of(setting)}};
    case ItemKind::kRadio:
    case ItemKind::kOptionMenu:
    case ItemKind::kIconChoice:
      return {{"changed", item.id}, {"integer", integer_of(setting, setting.value)}};
    // "1,3,5" gives the selection [1,3,5]; a trailing comma adds nothing, while an empty piece as
    // in "1,,3" is refused by integer_of.
    case ItemKind::kList: {
      Json selection = Json::array();
      std::string_view rest = setting.value;
      while (!rest.empty()) {
        const std::size_t comma = std::min(rest.find(','), rest.size());
        selection.push_back(integer_of(setting, rest.substr(0, comma)));
        rest.remove_prefix(std::min(comma + 1, rest.size()));
      }
      return {{"set", item.id}, {"selection", selection}};
    }
    default:
      refuse(setting, item.id + " is a " + std::string(kind_keyword(item.kind)) +
                          " item: it is pressed, not set (use a script)");
  }
}

// "hlmoptions" becomes "hlmoptions.dlg"; a name already ending in ".dlg" is kept.
std::string dialog_file_name(std::string dialog) {
  if (!dialog.ends_with(".dlg")) dialog += ".dlg";
  return dialog;
}

// Selecting geometry: the icon of the kind, then the first select button
// the dialog lets the user press (0 without a model, 1 to replace one).
void add_geometry(FlagActions& actions, const ModelKind& kind,
                  const std::vector<std::string>& solids) {
  // Both actions carry the kind's flag as origin, so a failure in either is reported against it.
  actions.add({{"activate", "ICONS"}, {"value", kind.icon}}, kind.flag);
  actions.add({{"activate", "GEOMETRYBUTTONS"}, {"value", Json::array({0, 1})}, {"select", solids}},
              kind.flag);
}

// Each group takes three actions, all put down to "--toolpaths GROUP".
void add_toolpath(FlagActions& actions, const std::string& group) {
  const std::string origin = "--toolpaths " + group;
  actions.add({{"navigator", Json::array({group})}}, origin);
  actions.add({{"set", "TP_MODE"}, {"integer", 0}}, origin);
  actions.add({{"activate", "TP_ADD_REMOVE"}, {"value", 0}}, origin);
}

// A named flag's word as the option index it stands for.
DialogSetting resolved(DialogSetting setting) {
  // Fixed-value flags and --set settings (named is null) are left as they are.
  const DialogOptionFlag* flag = setting.named;
  if (flag == nullptr || flag->fixed != nullptr) return setting;
  if (std::string_view(flag->item) == "OPTION_MACHINE_TYPE") {
    // The option menu lists the part's post-processors in their order.
    const auto& posts = session().cam.post_names;
    // With post-processors {"a", "b"}, the word "b" becomes "1", its place in the menu.
    auto it = std::find(posts.begin(), posts.end(), setting.value);
    if (it == posts.end()) {
      std::string names;
      for (const std::string& post : posts) names += (names.empty() ? "" : ", ") + post;
      refuse(setting,
             "the part has no post-processor named " + setting.value +
                 (posts.empty() ? " (it has none)" : " (its post-processors: " + names + ")"));
    }
    setting.value = std::to_string(it - posts.begin());
  } else if (!flag->words.empty()) {
    // "--coordinates mcs" becomes "1", the word's place in the flag's list.
    auto it = std::find(flag->words.begin(), flag->words.end(), setting.value);
    if (it == flag->words.end()) {
      std::string words;
      for (const std::string& word : flag->words) words += (words.empty() ? "" : "|") + word;
      refuse(setting, "expected " + words);
    }
    setting.value = std::to_string(it - flag->words.begin());
  }
  return setting;
}

// The settings of one dialog as the user makes them, top to bottom in the
// dialog (a choice can make the items below it sensitive).
FlagActions dialog_actions(const std::string& file, const std::vector<DialogSetting>& settings) {
  FlagActions actions;
  // A dialog no setting names gives no actions and its file is never read.
  if (std::none_of(settings.begin(), settings.end(),
                   [&](const DialogSetting& setting) { return setting.dialog == file; })) {
    return actions;
  }
  const DialogDefinition dialog = read_dialog_file(locate_dialog_file(file));
  std::vector<std::pair<std::size_t, const DialogSetting*>> ordered;
  for (const DialogSetting& setting : settings) {
    if (setting.dialog != file) continue;
    // item_of refuses an unknown item here, before any action is made.
    const DialogItem* item = &item_of(dialog, setting);
    ordered.emplace_back(static_cast<std::size_t>(item - dialog.items.data()), &setting);
  }
  // Stable, so two settings of one item keep the order they were given in and the later one is
  // applied last.
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [index, setting] : ordered) {
    actions.add(setting_action(dialog, *setting), setting->origin);
  }
  return actions;
}

// Main-dialog settings come first, then each sub-dialog in the map's name order, opened by its
// button and closed with ok.
void add_settings(FlagActions& actions, const std::vector<DialogSetting>& settings) {
  FlagActions main = dialog_actions(kMainDialog, settings);
  for (std::size_t i = 0; i < main.origins.size(); ++i)
    actions.add(std::move(main.list[i]), main.origins[i]);
  for (const auto& [dialog, button] : kSubDialogButtons) {
    FlagActions inner = dialog_actions(dialog, settings);
    if (inner.list.empty()) continue;
    Json open = Json::object();
    open["activate"] = button;
    open["dialog"] = dialog;
    open["actions"] = std::move(inner.list);
    open["close"] = "ok";
    // The sub-dialog's button and close: the flag that asked for it first.
    actions.inner[actions.list.size()] = inner.origins;
    actions.add(std::move(open), inner.origins.front());
  }
}

}  // namespace

// Built once on first call; each flag's word list gives its choices in index order, and a flag
// with a fixed value takes no value of its own.
const std::vector<DialogOptionFlag>& dialog_option_flags() {
  static const std::vector<DialogOptionFlag> kFlags = {
      {"--model-format",
       "hlmoptions.dlg",
       "OUTPUT_TYPE",
       {"polygon", "stl"},
       nullptr,
       "Model files: TORVANE polygon files or STL"},
      {"--binary", "hlmoptions.dlg", "OUTPUT_FORMAT", {}, "1", "Model files in binary form"},
      {"--coordinates",
       "hlmoptions.dlg",
       "OUTPUT_COORDS",
       {"absolute", "mcs", "wcs"},
       nullptr,
       "Coordinates of the model files"},
      {"--toolpath-type",
       "hlmprocess.dlg",
       "RADIO_TP_TYPE",
       {"apt", "gcode"},
       nullptr,
       "Generated toolpath files: APT (.cls) or post-processed G-code (.ptp)"},
      {"--machine-type",
       "hlmprocess.dlg",
       "OPTION_MACHINE_TYPE",
       {},
       nullptr,
       "Machine type (a post-processor of the part; G-code toolpaths only)"},
      {"--batch", "hlmprocess.dlg", "RADIO_PROCESS", {}, "1", "Run the verifier in batch mode"},
      {"--cut-mode",
       "hlmprocess.dlg",
       "RADIO_CUT_MODE",
       {"standard", "fastmill"},
       nullptr,
       "Cut mode of the verifier"},
      {"--optimize", "hlmprocess.dlg", "TOGGLE_ZEPHRAN", {}, "1", "Zephran feed-rate optimisation"},
      {"--zephran-library", "hlmprocess.dlg", "OP_LIB_NAME", {}, nullptr, "Zephran library file"},
      {"--template", kMainDialog, "USR_FILE", {}, nullptr, "User-file template"},
      {"--in-process", kMainDialog, "IP_FILE", {}, nullptr, "In-process file"},
      {"--template-tools",
       kMainDialog,
       "TOGGLE_TLS",
       {},
       "1",
       "Use the tool library of the user-file template"},
  };
  return kFlags;
}

DialogSetting setting_of(const DialogOptionFlag& flag, const std::string& value) {
  // A fixed flag keeps its bare name as origin; others add their value, as in "--cut-mode
  // fastmill".
  DialogSetting setting{flag.flag, flag.dialog, flag.item, flag.fixed ? flag.fixed : value, &flag};
  if (flag.fixed == nullptr) setting.origin += " " + value;
  return setting;
}

// The '=' is looked for only after the colon, so "a=b:c" is refused, while an empty value as in
// "x:Y=" is accepted.
DialogSetting parse_set_option(const std::string& text) {
  const std::size_t colon = text.find(':');
  const std::size_t equals = text.find('=', colon == std::string::npos ? 0 : colon);
  if (colon == std::string::npos || equals == std::string::npos || colon == 0 ||
      equals == colon + 1) {
    throw InputError("--set " + text + ": expected DIALOG:ITEM=VALUE");
  }
  // "hlmoptions:PART_TOL=0.01" gives dialog "hlmoptions.dlg", item "PART_TOL", value "0.01";
  // `named` stays null, so resolved leaves it alone.
  return DialogSetting{"--set " + text, dialog_file_name(text.substr(0, colon)),
                       text.substr(colon + 1, equals - colon - 1), text.substr(equals + 1)};
}

std::vector<DialogSetting> tolerance_settings(const std::string& text) {
  std::vector<DialogSetting> settings;
  const std::string origin = "--tolerance " + text;
  // A plain "0.01" sets all three kinds' tolerances; the value is checked as a number only later,
  // by real_of.
  if (text.find('=') == std::string::npos) {
    for (const ModelKind& kind : kModelKinds) {
      settings.push_back({origin, "hlmoptions.dlg", kind.tolerance_item, text});
    }
    return settings;
  }
  std::string_view rest = text;
  while (!rest.empty()) {
    const std::size_t comma = std::min(rest.find(','), rest.size());
    const std::string_view part = rest.substr(0, comma);
    rest.remove_prefix(std::min(comma + 1, rest.size()));
    const std::size_t equals = part.find('=');
    const ModelKind* kind = nullptr;
    for (const ModelKind& k : kModelKinds) {
      // With no '=' the whole piece is compared, finds no kind and is refused below.
      if (part.substr(0, equals) == k.tolerance_word) kind = &k;
    }
    if (equals == std::string_view::npos || kind == nullptr) {
      throw InputError(origin + ": expected a number, or design=X,stock=Y,fixture=Z");
    }
    settings.push_back(
        {origin, "hlmoptions.dlg", kind->tolerance_item, std::string(part.substr(equals + 1))});
  }
  return settings;
}

Script common_run_script(const CommonRun& run) {
  // Names, dialogs and words are all checked before any dialog file is read, so such errors come
  // without file access.
  for (const ModelKind& kind : kModelKinds) check_names(run.*kind.solids, kind.flag, true);
  check_names(run.toolpaths, "--toolpaths", false);
  for (const DialogSetting& setting : run.settings) {
    if (setting.dialog != kMainDialog && !kSubDialogButtons.contains(setting.dialog)) {
      refuse(setting,
             "no dialog " + setting.dialog + " (hlmverify, hlmoptions and hlmprocess can be set)");
    }
  }
  // Words are checked before any dialog file is read.
  std::vector<DialogSetting> settings;
  for (const DialogSetting& setting : run.settings) settings.push_back(resolved(setting));
  FlagActions actions;
  // The output directory and base name are put in first, ahead of every dialog setting.
  if (run.output_dir)
    actions.add({{"set", "OUTPUT_DIR"}, {"string", *run.output_dir}},
                "--output-dir " + *run.output_dir);
  if (run.base_name)
    actions.add({{"set", "FILE_NAME"}, {"string", *run.base_name}},
                "--base-name " + *run.base_name);
  try {
    add_settings(actions, settings);
  } catch (const DialogFileError& e) {
    // A dialog file that cannot be found or read counts as bad input to the run.
    throw InputError(e.what());
  }
  for (const ModelKind& kind : kModelKinds) {
    if (!(run.*kind.solids).empty()) add_geometry(actions, kind, run.*kind.solids);
  }
  for (const std::string& group : run.toolpaths) add_toolpath(actions, group);
  Json menu = Json::object();
  menu["open_menu"] = kMainDialog;
  menu["actions"] = actions.list;
  menu["close"] = "ok";
  Json script = Json::object();
  script["actions"] = Json::array({std::move(menu)});
  std::string text;
  try {
    // dump throws on a string that is not valid UTF-8, which can only have come from a flag's
    // value.
    text = script.dump();
  } catch (const Json::exception&) {
    throw InputError("a flag's value is not UTF-8 text");
  }
  // The script is the flags' own: its places are named by the flags.
  try {
    Script script = parse_script(text, kOrigin);
    // Set after parsing, so parse errors still begin with kOrigin and with_origin can name their
    // flag.
    script.origin = "hlmhost run";
    actions.name_places(script.actions);
    return script;
  } catch (const InputError& e) {
    throw InputError(actions.with_origin(e.what()));
  }
}

}  // namespace hlm::hlmhost
