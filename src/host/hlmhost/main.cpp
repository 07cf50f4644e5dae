// hlmhost: the stand-in host. Loads a part document, loads the plug-in and
// calls its ufsta, plays a script of user actions (or the actions of the
// plain flags), and saves the part document.
#include <CLI/CLI.hpp>
#include <string>
#include <vector>

#include "plugin_loader.h"
#include "run_command.h"

namespace {

using hlm::hlmhost::RunOptions;

void add_run_options(CLI::App& run, RunOptions& options) {
  run.add_option("DOCUMENT", options.document, "Part document (JSON)")->required();
  auto* script = run.add_option("--script", options.script, "Script of user actions (JSON)");
  run.add_option("--plugin", options.plugin, "Plug-in library to load")
      ->default_str(options.plugin);
  std::vector<CLI::Option*> flags = {
      run.add_option("--output-dir", options.flags.output_dir, "Output directory"),
      run.add_option("--base-name", options.flags.base_name, "Base file name"),
      run.add_option("--design", options.flags.design, "Design solids: SOLID[,SOLID...]")
          ->delimiter(','),
      run.add_option("--stock", options.flags.stock, "Stock solids: SOLID[,SOLID...]")
          ->delimiter(','),
      run.add_option("--fixture", options.flags.fixture, "Fixture solids: SOLID[,SOLID...]")
          ->delimiter(','),
      run.add_option("--toolpaths", options.flags.toolpaths,
                     "Program groups to add as generated toolpath files: GROUP[,GROUP...]")
          ->delimiter(','),
      run.add_flag("--ok")->description(
          "Open the main dialog and press OK (implied by the flags above)"),
  };
  for (CLI::Option* flag : flags) {
    flag->excludes(script);
    flag->group("Common run (instead of --script)");
  }
  run.callback([&options, flags] {
    for (const CLI::Option* flag : flags) options.common_run = options.common_run || flag->count();
  });
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"hlmhost: the stand-in CAD/CAM host for the TORVANE plug-in"};
  app.set_version_flag("--version", std::string("hlmhost ") + HLM_VERSION);
  app.require_subcommand(1);
  RunOptions options;
  options.plugin = hlm::hlmhost::default_plugin_path();
  CLI::App* run = app.add_subcommand(
      "run", "Load a part document, start the plug-in, play the user's actions, save the part");
  add_run_options(*run, options);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    const int code = app.exit(e);
    return code == 0 ? 0 : hlm::hlmhost::kBadInput;
  }
  return hlm::hlmhost::run(options);
}
