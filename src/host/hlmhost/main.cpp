// hlmhost: the stand-in host. Loads a part document, loads the plug-in and
// calls its ufsta, plays a script of user actions (or the actions of the
// plain flags), and saves the part document.
#include <CLI/CLI.hpp>
#include <string>
#include <vector>

#include "check_command.h"
#include "plugin_loader.h"
#include "preview_command.h"
#include "run_command.h"

namespace {

using hlm::hlmhost::RunOptions;

constexpr const char* kEnvironmentHelp =
    "Environment:\n"
    "  HALMOR_PRODUCTS   the verifier's installation; its launcher is commands/torvane there\n"
    "  HALMOR_LIBRARY    the verifier's library, home of the default user-file templates\n"
    "  UGII_VENDOR_DIR   the host's vendor folder: application/ holds the dialog files,\n"
    "                    the text catalogue ugRes.local and hlmgettoollist.grx\n"
    "  UGALLIANCE_DIR    used when UGII_VENDOR_DIR is not set: vendor/application/ there\n"
    "  TORVANE_LOG       read by the examples' stand-in verifier: where it records its arguments\n"
    "  TMPDIR            where temporary files go\n"
    "  HLM_VECTOR_TEXT   general: the text model files' numbers by the general formatter\n"
    "                    even where the processor has AVX-512 (the same bytes)\n"
    "  Paths typed in the dialogs may name any variable as $NAME or ${NAME}.\n";

void add_run_options(CLI::App& run, RunOptions& options) {
  run.add_option("DOCUMENT", options.document, "Part document (JSON)");
  auto* script = run.add_option("--script", options.script, "Script of user actions (JSON)");
  run.add_option("--plugin", options.plugin, "Plug-in library to load")
      ->default_str(options.plugin);
  run.add_flag("--no-save")
      ->description("Do not save the part document")
      ->each([&options](const std::string&) { options.save = false; });
  run.add_option("--save-as", options.save_as, "Save the part document as FILE instead");
  run.add_option("--json", options.json,
                 "Write a summary of the run as JSON to FILE, or - for standard output "
                 "(docs/hlmhost-json.md)");
  run.add_flag("--quiet", options.quiet, "Print errors only");
  run.add_flag("--progress", options.progress,
               "Show the progress of model exports even when standard error is no terminal");
  run.add_flag("--create-output-dir", options.create_output_dir,
               "Create the --output-dir folder when it does not exist");

  const char* const common = "Common run (instead of --script)";
  std::vector<CLI::Option*> flags = {
      run.add_option("--output-dir", options.flags.output_dir,
                     "Output directory (it must exist, or add --create-output-dir)"),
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
          "Open the main dialog and press OK (implied by the flags of this group)"),
  };
  for (const hlm::hlmhost::DialogOptionFlag& flag : hlm::hlmhost::dialog_option_flags()) {
    const auto take = [&options, &flag](const std::string& value) {
      options.flags.settings.push_back(hlm::hlmhost::setting_of(flag, value));
    };
    if (flag.fixed) {
      flags.push_back(run.add_flag(flag.flag)->description(flag.help)->each(take));
      continue;
    }
    std::string value_name = flag.words.empty() ? "FILE" : "";
    for (const std::string& word : flag.words) value_name += (value_name.empty() ? "" : "|") + word;
    if (std::string_view(flag.item) == "OPTION_MACHINE_TYPE") value_name = "POST";
    flags.push_back(
        run.add_option(flag.flag)->description(flag.help)->type_name(value_name)->each(take));
  }
  flags.push_back(run.add_option("--tolerance")
                      ->description("Model tolerances: X, or design=X,stock=Y,fixture=Z")
                      ->type_name("TOLERANCES")
                      ->each([&options](const std::string& value) {
                        for (auto& setting : hlm::hlmhost::tolerance_settings(value)) {
                          options.flags.settings.push_back(std::move(setting));
                        }
                      }));
  flags.push_back(run.add_option("--set")
                      ->description("Any dialog item (docs/script.md)")
                      ->type_name("DIALOG:ITEM=VALUE")
                      ->each([&options](const std::string& value) {
                        options.flags.settings.push_back(hlm::hlmhost::parse_set_option(value));
                      }));
  for (CLI::Option* flag : flags) {
    flag->excludes(script);
    flag->group(common);
  }
  run.callback([&options, flags] {
    for (const CLI::Option* flag : flags) options.common_run = options.common_run || flag->count();
  });
}

// The first argument the parser did not take, named for the user.
std::string unknown_argument(const std::vector<std::string>& extras, bool subcommand_given) {
  const std::string& first = extras.front();
  if (first.starts_with("-")) return "unknown flag " + first;
  if (!subcommand_given)
    return "unknown subcommand " + first + " (the subcommands are run, check and preview)";
  return "unexpected argument " + first;
}

}  // namespace

int main(int argc, char** argv) {
  using hlm::hlmhost::complain;
  CLI::App app{"hlmhost: the stand-in CAD/CAM host for the TORVANE plug-in"};
  app.set_version_flag("--version", std::string("hlmhost ") + HLM_VERSION);
  app.footer(std::string("\n") + kEnvironmentHelp + "\n" + hlm::hlmhost::kExitStatusHelp);
  app.allow_extras();
  RunOptions options;
  options.plugin = hlm::hlmhost::default_plugin_path();
  CLI::App* run = app.add_subcommand(
      "run", "Load a part document, start the plug-in, play the user's actions, save the part");
  run->footer(std::string("\n") + kEnvironmentHelp + "\n" + hlm::hlmhost::kExitStatusHelp);
  run->allow_extras();
  add_run_options(*run, options);
  bool check_after = false;
  hlm::hlmhost::add_run_check_flag(*run, check_after);
  hlm::hlmhost::CheckOptions check_options;
  CLI::App* check = hlm::hlmhost::add_check_command(app, check_options);
  hlm::hlmhost::PreviewOptions preview_options;
  CLI::App* preview = hlm::hlmhost::add_preview_command(app, preview_options);
  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {
    return app.exit(e);  // --help, --version
  } catch (const CLI::ParseError& e) {
    complain(e.what());
    return hlm::hlmhost::kBadInput;
  } catch (const hlm::sim::InputError& e) {
    complain(e.what());
    return hlm::hlmhost::kBadInput;
  }
  if (check->parsed()) return hlm::hlmhost::run_check(check_options);
  if (preview->parsed()) return hlm::hlmhost::run_preview(preview_options);
  const bool subcommand_given = run->parsed();
  const std::vector<std::string> extras = subcommand_given ? run->remaining() : app.remaining();
  if (!extras.empty()) {
    complain(unknown_argument(extras, subcommand_given));
    return hlm::hlmhost::kBadInput;
  }
  if (!subcommand_given) {
    complain("give a subcommand: hlmhost run DOCUMENT ... (hlmhost --help)");
    return hlm::hlmhost::kBadInput;
  }
  if (options.document.empty()) {
    complain("give the part document: hlmhost run DOCUMENT ... (hlmhost run --help)");
    return hlm::hlmhost::kBadInput;
  }
  return hlm::hlmhost::check_after_run(hlm::hlmhost::run(options), check_after);
}
