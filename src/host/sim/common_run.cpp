// hlmhost's plain flags as a script: the same actions a user would take in
// the main dialog, written as script JSON and read like any script.
#include <string>
#include <vector>

#include "script.h"
#include "strict_json.h"

namespace hlm::sim {
namespace {

constexpr const char* kMainDialog = "hlmverify.dlg";

struct ModelKind {
  const char* flag;
  int icon;  // the ICONS sub-item of the kind
  const std::vector<std::string> CommonRun::*solids;
};

const ModelKind kModelKinds[] = {
    {"--design", 0, &CommonRun::design},
    {"--stock", 1, &CommonRun::stock},
    {"--fixture", 2, &CommonRun::fixture},
};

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

// Selecting geometry: the icon of the kind, then the first select button
// the dialog lets the user press (0 without a model, 1 to replace one).
void add_geometry(Json& actions, const ModelKind& kind, const std::vector<std::string>& solids) {
  actions.push_back({{"activate", "ICONS"}, {"value", kind.icon}});
  actions.push_back(
      {{"activate", "GEOMETRYBUTTONS"}, {"value", Json::array({0, 1})}, {"select", solids}});
}

void add_toolpath(Json& actions, const std::string& group) {
  actions.push_back({{"navigator", Json::array({group})}});
  actions.push_back({{"set", "TP_MODE"}, {"integer", 0}});
  actions.push_back({{"activate", "TP_ADD_REMOVE"}, {"value", 0}});
}

}  // namespace

Script common_run_script(const CommonRun& run) {
  for (const ModelKind& kind : kModelKinds) check_names(run.*kind.solids, kind.flag, true);
  check_names(run.toolpaths, "--toolpaths", false);
  Json actions = Json::array();
  if (run.output_dir) actions.push_back({{"set", "OUTPUT_DIR"}, {"string", *run.output_dir}});
  if (run.base_name) actions.push_back({{"set", "FILE_NAME"}, {"string", *run.base_name}});
  for (const ModelKind& kind : kModelKinds) {
    if (!(run.*kind.solids).empty()) add_geometry(actions, kind, run.*kind.solids);
  }
  for (const std::string& group : run.toolpaths) add_toolpath(actions, group);
  Json menu = Json::object();
  menu["open_menu"] = kMainDialog;
  menu["actions"] = std::move(actions);
  menu["close"] = "ok";
  Json script = Json::object();
  script["actions"] = Json::array({std::move(menu)});
  return parse_script(script.dump(), "hlmhost flags");
}

}  // namespace hlm::sim
