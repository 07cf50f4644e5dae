// The run: every input is read and checked before the plug-in is started, so
// that bad input never half-runs; the part is saved only after a run in which
// everything the user did could be done; the exit status then says whether
// the plug-in showed an error.
#include "run_command.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>

#include "atomic_write.h"
#include "common/paths_and_files.h"
#include "document.h"
#include "plugin_loader.h"
#include "printable.h"
#include "progress_line.h"
#include "run_events.h"
#include "run_report.h"
#include "solid_store.h"
#include "written_files.h"

namespace hlm::hlmhost {
namespace {

namespace fs = std::filesystem;

constexpr const char* kNothingToDo =
    "nothing to do: give a script (--script SCRIPT) or flags of the common run, for example "
    "--output-dir DIR --toolpaths GROUP, or --ok to open the main dialog and press OK "
    "(hlmhost run --help lists them)";

// What the host prints while the plug-in runs: everything, or errors only;
// a progress line that other lines replace. Restores the host's own printing
// when it goes.
class RunPrinting {
 public:
  RunPrinting(bool quiet, bool progress) : progress_(stderr, progress) {
    sim::set_ui_printer([this, quiet](const sim::UiRecord& record, const std::string& line) {
      progress_.clear();
      if (quiet && record.kind != "script" && !is_error(record)) return;
      std::fprintf(stderr, "%s\n", line.c_str());
    });
    // Told of every facet: only when there is a line to draw.
    if (progress) {
      sim::set_facet_observer([this](const std::string& solid, std::size_t done,
                                     std::size_t total) { progress_.facet(solid, done, total); });
    }
  }
  ~RunPrinting() {
    progress_.clear();
    sim::set_ui_printer(nullptr);
    sim::set_facet_observer(nullptr);
  }
  RunPrinting(const RunPrinting&) = delete;
  RunPrinting& operator=(const RunPrinting&) = delete;

 private:
  ProgressLine progress_;
};

// Standard output while the JSON summary goes there: whatever the plug-in
// prints goes to standard error instead, so the summary stays one object.
class JsonOutput {
 public:
  explicit JsonOutput(const std::optional<std::string>& target) : target_(target) {
    if (target_ && *target_ == "-") {
      std::fflush(stdout);
      saved_ = ::dup(STDOUT_FILENO);
      ::dup2(STDERR_FILENO, STDOUT_FILENO);
    }
  }
  ~JsonOutput() {
    if (saved_ >= 0) ::close(saved_);
  }
  JsonOutput(const JsonOutput&) = delete;
  JsonOutput& operator=(const JsonOutput&) = delete;

  // Writes the summary; false (with a complaint) when it cannot.
  bool write(const std::string& json) {
    if (!target_) return true;
    if (saved_ >= 0) {
      std::fflush(stdout);
      ::dup2(saved_, STDOUT_FILENO);
      std::fputs(json.c_str(), stdout);
      return std::fflush(stdout) == 0;
    }
    try {
      sim::write_file_atomically(*target_, json, "run summary");
      return true;
    } catch (const std::exception& e) {
      complain(e.what());
      return false;
    }
  }

 private:
  std::optional<std::string> target_;
  int saved_ = -1;
};

std::optional<std::string> check_output_dir(const RunOptions& options) {
  const auto& folder = options.flags.output_dir;
  if (!folder || folder->empty()) return std::nullopt;
  // Named as the plug-in names its output folder.
  const std::string path = expanded_path(*folder);
  std::error_code error;
  if (fs::is_directory(path, error)) return std::nullopt;
  if (fs::exists(path, error)) return "--output-dir " + *folder + ": not a directory";
  if (!options.create_output_dir) {
    return "--output-dir " + *folder +
           ": no such directory (create it first, or add --create-output-dir)";
  }
  fs::create_directories(path, error);
  if (error) return "--output-dir " + *folder + ": cannot create it: " + error.message();
  return std::nullopt;
}

class Run {
 public:
  Run(const RunOptions& options) : options_(options), json_(options.json) {
    report_.document = options.document;
  }

  int go() {
    std::optional<sim::Document> document;
    std::optional<sim::Script> script;
    try {
      document = sim::Document::load(options_.document);
      if (auto problem = check_output_dir(options_)) return finish(kBadInput, *problem, false);
      if (options_.script) {
        script = sim::read_script(*options_.script);
      } else if (options_.common_run) {
        script = common_run_script(options_.flags);
      }
    } catch (const sim::InputError& e) {
      return finish(kBadInput, e.what(), false);
    }
    if (!script) return finish(kBadInput, kNothingToDo, false);
    return play(*document, *script);
  }

  int refuse(const std::string& problem) { return finish(kBadInput, problem, false); }

 private:
  int play(const sim::Document& document, const sim::Script& script) {
    const auto before = sim::session().part->attributes;
    bool played = false;
    {
      RunPrinting printing(options_.quiet, !options_.quiet && (options_.progress || ::isatty(2)));
      if (std::string problem = load_and_start_plugin(options_.plugin); !problem.empty()) {
        return finish(kRunFailed, problem, false);
      }
      played = sim::run_script(script);
      note_what_happened();
    }
    const auto& after = sim::session().part->attributes;
    report_.settings = setting_changes(before, after);
    // What the writers recorded, not what the folders show: hlmhost's own
    // files (the document, the summary) and other processes' are not in it.
    report_.files = files_written(sim::session().written_files, sim::session().written_identities);
    if (!played) {
      return finish(kRunFailed,
                    "the run failed (see above); " + options_.document + " is not saved", true);
    }
    if (options_.save) {
      try {
        const std::string target = options_.save_as.value_or(options_.document);
        document.save_as(target);
        report_.saved_to = target;
      } catch (const std::exception& e) {
        return finish(kRunFailed, e.what(), true);
      }
    }
    return finish_played();
  }

  void note_what_happened() {
    for (const sim::UiRecord& record : sim::session().ui) {
      report_.messages.push_back({record, is_error(record)});
    }
    report_.action_failures = sim::session().action_failures;
    report_.launch = launch_of(sim::session().ui);
  }

  int finish_played() {
    std::size_t errors = 0;
    std::size_t partial = 0;  // the host's: solids meshed in part only
    for (const ShownMessage& message : report_.messages) {
      if (!message.error) continue;
      ++(message.record.title == sim::kFacetingErrorTitle ? partial : errors);
    }
    const bool not_started = report_.launch && !report_.launch->started;
    std::vector<std::string> changed;  // replaced by another process since
    for (const WrittenFile& file : report_.files) {
      if (file.changed_after_write) changed.push_back(file.path);
    }
    if (errors == 0 && partial == 0 && !not_started && changed.empty())
      return finish(kRunSucceeded, std::nullopt, true);
    std::string problem = not_started ? "the verifier could not be started" : "";
    for (const std::string& path : changed) {
      problem += std::string(problem.empty() ? "" : "; ") + path +
                 " was changed by another process after this run wrote it";
    }
    if (errors > 0) {
      problem += std::string(problem.empty() ? "" : "; ") + "the plug-in showed " +
                 std::to_string(errors) + (errors == 1 ? " error" : " errors");
    }
    if (partial > 0) {
      problem += std::string(problem.empty() ? "" : "; ") + std::to_string(partial) +
                 (partial == 1 ? " solid was" : " solids were") +
                 " meshed in part only: the model has holes where faces were left out";
    }
    problem += " (see above)";
    return finish(kPluginShowedError, problem, true);
  }

  int finish(int status, std::optional<std::string> problem, bool ran) {
    report_.exit_status = status;
    report_.problem = problem;
    if (ran && !options_.quiet) std::fputs(summary_text(report_).c_str(), stderr);
    if (problem) complain(*problem);
    if (!json_.write(report_json(report_)) && status == kRunSucceeded) return kRunFailed;
    return status;
  }

  const RunOptions& options_;
  JsonOutput json_;
  RunReport report_;
};

}  // namespace

void complain(const std::string& text) {
  std::fprintf(stderr, "hlmhost: %s\n", sim::printable(text).c_str());
}

int run(const RunOptions& options) { return Run(options).go(); }

int refuse_run(const RunOptions& options, const std::string& problem) {
  return Run(options).refuse(problem);
}

}  // namespace hlm::hlmhost
