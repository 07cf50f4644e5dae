#include "check_command.h"

#include <sys/stat.h>

#include <iostream>
#include <sstream>

#include "common/atomic_file.h"
#include "common/output_target.h"
#include "common/text_encoding.h"
#include "export_check/export_check.h"
#include "run_command.h"
#include "sim.h"

namespace hlm::hlmhost {

namespace {

int complain(const std::string& text, int code) {
  std::cerr << "hlmhost: " << terminal_text(text) << "\n";
  return code;
}

// Writes the JSON report to `target` ("-": standard output) through the
// output layer, so that a failed write leaves no half report.
bool write_json(const check::CheckReport& report, const std::string& target) {
  if (target == "-") {
    check::write_json_report(report, std::cout);
    return static_cast<bool>(std::cout);
  }
  std::ostringstream text;
  check::write_json_report(report, text);
  AtomicFile file(target, "JSON report");
  file.write(text.str());
  if (!file.commit()) {
    complain("cannot write the JSON report " + target + ": " + file.error(), kBadInput);
    return false;
  }
  return true;
}

// The user file the run's export wrote: the output directory and base name
// the plug-in saved with the part.
std::optional<std::string> exported_user_file() {
  const auto& part = sim::session().part;
  if (!part) return std::nullopt;
  const auto base = part->attributes.find("HLMBaseFileName");
  if (base == part->attributes.end() || base->second.empty()) return std::nullopt;
  const auto dir = part->attributes.find("HLMOutputDir");
  std::string prefix = dir == part->attributes.end() ? "" : dir->second;
  if (!prefix.empty() && prefix.back() != '/') prefix += '/';
  return prefix + base->second + ".usr";
}

}  // namespace

std::optional<std::string> user_file_problem(const std::string& path) {
  struct stat info {};
  const std::string lead = "cannot read the user file " + path;
  if (::stat(path.c_str(), &info) != 0) return lead;
  // A FIFO, a folder or a device is no "missing file": it is said what it is.
  if (!S_ISREG(info.st_mode)) return lead + ": " + not_regular_file_text(info.st_mode);
  return std::nullopt;
}

CLI::App* add_check_command(CLI::App& app, CheckOptions& options) {
  CLI::App* check = app.add_subcommand(
      "check", "Read a user file and every file it names, and report what would go wrong");
  check->add_option("USERFILE", options.user_file, "The verifier's user file (.usr)")->required();
  check->add_option("--json", options.json,
                    "Also write the report as JSON to FILE, or to standard output with -");
  return check;
}

int run_check(const CheckOptions& options) {
  if (const auto problem = user_file_problem(options.user_file))
    return complain("check: " + *problem, kBadInput);
  const check::CheckReport report = check::check_export(options.user_file);
  // With the JSON on standard output the text report goes to standard error.
  const bool json_to_stdout = options.json && *options.json == "-";
  std::ostream& text = json_to_stdout || options.text_to_stderr ? std::cerr : std::cout;
  if (options.quiet) {
    // Errors only, as hlmhost says its own: on standard error.
    for (const check::Finding& finding : report.findings) {
      if (finding.severity == check::Severity::kError)
        std::cerr << "hlmhost: check: "
                  << terminal_text(finding.location() + ": error: " + finding.text) << "\n";
    }
  } else {
    check::write_text_report(report, text);
  }
  if (options.json && !write_json(report, *options.json)) return kBadInput;
  if (options.json && !json_to_stdout)
    std::cout << "Wrote the JSON report " << terminal_text(*options.json) << "\n";
  return check::check_exit_status(report);
}

void add_run_check_flag(CLI::App& run, bool& check) {
  run.add_flag("--check", check,
               "After the export, check the user file it wrote (hlmhost check) and exit with "
               "the check's status");
}

int check_after_run(int run_status, bool check, const RunOptions& run) {
  if (!check || run_status != kRunSucceeded) return run_status;
  const std::optional<std::string> user_file = exported_user_file();
  if (!user_file) return complain("--check: the run exported no user file to check", kRunFailed);
  return run_check({*user_file, std::nullopt, run.quiet, run.json && *run.json == "-"});
}

}  // namespace hlm::hlmhost
