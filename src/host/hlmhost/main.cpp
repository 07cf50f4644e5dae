// hlmhost: the stand-in host. Loads a part document, loads the plug-in and
// calls its ufsta, plays a script of user actions (or the actions of the
// plain flags), and saves the part document.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "check_command.h"
#include "flag_suggestion.h"
#include "plugin_loader.h"
#include "preview_command.h"
#include "run_command.h"

namespace {

using hlm::hlmhost::RunOptions;

// Footer of the top-level help and the run help, below the exit status text of run.
constexpr const char* kEnvironmentHelp =
    "Environment:\n"
    "  HALMOR_PRODUCTS   the verifier's installation; its launcher is commands/torvane there\n"
    "  HALMOR_LIBRARY    the verifier's library, home of the default user-file templates\n"
    "  UGII_VENDOR_DIR   the host's vendor folder: application/ holds the dialog files,\n"
    "                    the text catalogue ugRes.local and hlmgettoollist.grx\n"
    "  UGALLIANCE_DIR    used when UGII_VENDOR_DIR is not set: vendor/application/ there;\n"
    "                    when neither is set, the installation's share/hlmverify/vendor\n"
    "  TORVANE_LOG       read by the examples' stand-in verifier: where it records its arguments\n"
    "  TMPDIR            where temporary files go\n"
    "  HLM_VECTOR_TEXT   general: the text model files' numbers by the general formatter\n"
    "                    even where the processor has AVX-512 (the same bytes)\n"
    "  Paths typed in the dialogs may name any variable as $NAME or ${NAME}.\n";

// Footer of check's help.
constexpr const char* kCheckExitStatusHelp =
    "Exit status:\n"
    "  0  clean: no errors, no warnings\n"
    "  3  warnings, no errors\n"
    "  4  one error or more\n"
    "  2  the user file cannot be read, or the JSON report cannot be written\n";

// Footer of preview's help.
constexpr const char* kPreviewExitStatusHelp =
    "Exit status:\n"
    "  0  every picture and the index were written (problems reading the export are said,\n"
    "     and what could be read is drawn)\n"
    "  1  a picture or the index could not be written\n"
    "  2  the user file cannot be read\n";

// The flags of the common run, for the one-of check against --script.
struct CommonRunFlags {
  // Options owned by the run App; the pointers are only valid while that App lives.
  std::vector<CLI::Option*> flags;
  // The first of them given, as --help names it; "" when none was.
  std::string first_given() const {
    // The order is that of add_run_options' list, so "first" means first in that list, not first
    // on the command line.
    for (const CLI::Option* flag : flags) {
      if (flag->count() > 0) return flag->get_name();
    }
    return "";
  }
};

// options and common_flags are captured by reference in callbacks that fire during parsing, so
// both must outlive app.parse.
void add_run_options(CLI::App& run, RunOptions& options, CommonRunFlags& common_flags) {
  run.add_option("DOCUMENT", options.document, "Part document (JSON)");
  run.add_option("--script", options.script,
                 "Script of user actions (JSON); excludes the flags of the common run");
  // default_str copies options.plugin as it is now, so main must set the default path before
  // calling this.
  run.add_option("--plugin", options.plugin, "Plug-in library to load")
      ->default_str(options.plugin);
  // No variable is bound; each occurrence of --no-save clears options.save.
  run.add_flag("--no-save")
      ->description("Do not save the part document")
      ->each([&options](const std::string&) { options.save = false; });
  run.add_option("--save-as", options.save_as, "Save the part document as FILE instead");
  run.add_option("--json", options.json,
                 "Write a summary of the run as JSON to FILE, or - for standard output "
                 "(docs/hlmhost-json.md)")
      // A flag typed after --json is not a file to write (./-NAME is).
      ->check([](const std::string& value) {
        // An empty string accepts the value. "-" passes, "./-x" passes, and "--quiet" is refused.
        return value != "-" && value.starts_with("-") ? "FILE or -, not the flag " + value
                                                      : std::string();
      });
  run.add_flag("-q,--quiet", options.quiet, "Print errors only");
  run.add_flag("--progress", options.progress,
               "Show the progress of model exports even when standard error is no terminal");
  run.add_flag("--create-output-dir", options.create_output_dir,
               "Create the --output-dir folder when it does not exist");

  const char* const common = "Common run (instead of --script, which excludes these flags)";
  // Every option in this list counts as a flag of the common run and is refused together with
  // --script.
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
    // Each occurrence appends one DialogSetting, so settings keep the order of the command line
    // across all these flags.
    const auto take = [&options, &flag](const std::string& value) {
      options.flags.settings.push_back(hlm::hlmhost::setting_of(flag, value));
    };
    if (flag.fixed) {
      flags.push_back(run.add_flag(flag.flag)->description(flag.help)->each(take));
      continue;
    }
    // The value name shown in help is "FILE" for a free value, or else the words joined by "|";
    // words {"A","B"} give "A|B".
    std::string value_name = flag.words.empty() ? "FILE" : "";
    for (const std::string& word : flag.words) value_name += (value_name.empty() ? "" : "|") + word;
    // This item is shown as POST in help, whatever its words.
    if (std::string_view(flag.item) == "OPTION_MACHINE_TYPE") value_name = "POST";
    flags.push_back(
        run.add_option(flag.flag)->description(flag.help)->type_name(value_name)->each(take));
  }
  // One --tolerance may give several settings, such as "design=X,stock=Y"; all are appended in
  // their order.
  flags.push_back(
      run.add_option("--tolerance")
          ->description("Model tolerances: X, or design=X,stock=Y,fixture=Z; may be given again")
          ->type_name("TOLERANCES")
          ->each([&options](const std::string& value) {
            for (auto& setting : hlm::hlmhost::tolerance_settings(value)) {
              options.flags.settings.push_back(std::move(setting));
            }
          })
          ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll));
  flags.push_back(run.add_option("--set")
                      ->description("Any dialog item (docs/script.md); may be given again")
                      ->type_name("DIALOG:ITEM=VALUE")
                      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
                      ->each([&options](const std::string& value) {
                        // parse_set_option throws InputError for a malformed text; main catches it
                        // as a refusal.
                        options.flags.settings.push_back(hlm::hlmhost::parse_set_option(value));
                      }));
  // --script excludes each of them: said once here and in --help, rather
  // than on every flag.
  for (CLI::Option* flag : flags) flag->group(common);
  common_flags.flags = flags;
  // Runs once run has been parsed; flags is copied into the lambda, since the local vector is gone
  // by then.
  run.callback([&options, flags] {
    // Any common-run flag given at least once makes this a common run.
    for (const CLI::Option* flag : flags) options.common_run = options.common_run || flag->count();
  });
}

// Every long flag of the command, as typed.
std::vector<std::string> long_flags(const CLI::App& command) {
  // get_lnames gives long names without dashes, so they are added back; short names are left out.
  std::vector<std::string> names;
  for (const CLI::Option* option : command.get_options()) {
    for (const std::string& name : option->get_lnames()) names.push_back("--" + name);
  }
  return names;
}

// The first argument the parser did not take, named for the user, with the
// flag that was probably meant.
std::string unknown_argument(const std::vector<std::string>& extras, const CLI::App* command) {
  // Only the first leftover argument is reported.
  const std::string& first = extras.front();
  if (first.starts_with("-")) {
    std::string text = "unknown flag " + first;
    // Without a subcommand there is no flag list to search for a suggestion.
    if (command == nullptr) return text;
    if (auto meant = hlm::hlmhost::nearest_flag(first, long_flags(*command)))
      text += " (did you mean " + *meant + "?)";
    return text;
  }
  const bool subcommand_given = command != nullptr;
  if (!subcommand_given)
    return "unknown subcommand " + first + " (the subcommands are run, check and preview)";
  return "unexpected argument " + first;
}

// Whether the command line asks for `run`: its first word that is not a flag.
bool asks_for_run(const std::vector<std::string>& args) {
  // "hlmhost run doc" gives true, "hlmhost check x" gives false, and a line of flags alone gives
  // false.
  for (const std::string& arg : args) {
    if (!arg.starts_with("-")) return arg == "run";
  }
  return false;
}

// The --json target of a run whose command line could not be parsed, read
// from the words themselves, so that the summary is written also then.
std::optional<std::string> json_target(const std::vector<std::string>& args) {
  // The last --json wins. Both "--json FILE" and "--json=FILE" count; "--json=out.json" gives
  // "out.json".
  std::optional<std::string> target;
  for (std::size_t i = 0; i < args.size(); ++i) {
    // A flag after --json is no target ("-" is standard output).
    const bool value_follows =
        i + 1 < args.size() && (args[i + 1] == "-" || !args[i + 1].starts_with("-"));
    if (args[i] == "--json" && value_follows) target = args[i + 1];
    if (args[i].starts_with("--json=")) target = args[i].substr(7);
  }
  return target;
}

}  // namespace

int main(int argc, char** argv) {
  using hlm::hlmhost::complain;
  // The words after the program name; std::min keeps argc == 0 from reading past argv.
  const std::vector<std::string> args(argv + std::min(argc, 1), argv + argc);
  CLI::App app{"hlmhost: the stand-in CAD/CAM host for the TORVANE plug-in"};
  app.set_version_flag("-V,--version", std::string("hlmhost ") + HLM_VERSION);
  app.footer(std::string("\n") + kEnvironmentHelp + "\n" + hlm::hlmhost::kExitStatusHelp);
  // Unknown arguments go to remaining() instead of failing the parse, so unknown_argument can word
  // them and suggest a flag.
  app.allow_extras();
  RunOptions options;
  // This must precede add_run_options, whose default_str reads this value.
  options.plugin = hlm::hlmhost::default_plugin_path();
  CLI::App* run = app.add_subcommand(
      "run", "Load a part document, start the plug-in, play the user's actions, save the part");
  run->footer(std::string("\n") + kEnvironmentHelp + "\n" + hlm::hlmhost::kExitStatusHelp);
  run->allow_extras();
  CommonRunFlags common_flags;
  add_run_options(*run, options, common_flags);
  bool check_after = false;
  hlm::hlmhost::add_run_check_flag(*run, check_after);
  hlm::hlmhost::CheckOptions check_options;
  CLI::App* check = hlm::hlmhost::add_check_command(app, check_options);
  check->footer(std::string("\n") + kCheckExitStatusHelp);
  hlm::hlmhost::PreviewOptions preview_options;
  CLI::App* preview = hlm::hlmhost::add_preview_command(app, preview_options);
  preview->footer(std::string("\n") + kPreviewExitStatusHelp);
  // A run refused before it starts still writes its summary (--json).
  const auto refuse = [&](const std::string& problem) {
    if (asks_for_run(args)) {
      if (!options.json) options.json = json_target(args);
      return hlm::hlmhost::refuse_run(options, problem);
    }
    complain(problem);
    return hlm::hlmhost::kBadInput;
  };
  try {
    // CLI::Success, ParseError and InputError thrown by the --set and --tolerance callbacks are
    // all handled below.
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {
    // Prints the help or version and returns CLI11's exit code for it.
    return app.exit(e);  // --help, --version
  } catch (const CLI::ParseError& e) {
    return refuse(e.what());
  } catch (const hlm::sim::InputError& e) {
    return refuse(e.what());
  }
  // An installation runs as it is: its own dialogs unless told otherwise.
  hlm::hlmhost::use_installed_vendor_folder();
  if (check->parsed()) return hlm::hlmhost::run_check(check_options);
  if (preview->parsed()) return hlm::hlmhost::run_preview(preview_options);
  const bool subcommand_given = run->parsed();
  // Leftovers come from the run subcommand when it was given, otherwise from the top level.
  const std::vector<std::string> extras = subcommand_given ? run->remaining() : app.remaining();
  if (!extras.empty()) return refuse(unknown_argument(extras, subcommand_given ? run : nullptr));
  if (!subcommand_given) {
    complain("give a subcommand: hlmhost run DOCUMENT ... (hlmhost --help)");
    return hlm::hlmhost::kBadInput;
  }
  // The --script exclusion is checked here, after parsing, since CLI11 knows only the group name
  // and not this rule.
  if (const std::string flag = common_flags.first_given(); options.script && !flag.empty())
    return refuse("--script excludes " + flag);
  if (options.document.empty())
    return refuse("give the part document: hlmhost run DOCUMENT ... (hlmhost run --help)");
  // The run's status passes through check_after_run, which runs a check only when asked to.
  return hlm::hlmhost::check_after_run(hlm::hlmhost::run(options), check_after, options);
}
