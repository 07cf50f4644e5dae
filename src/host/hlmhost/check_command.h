// `hlmhost check USERFILE [--json FILE|-]` and the `--check` flag of
// `hlmhost run`: the export check of docs/check.md on the command line.
#pragma once

#include <CLI/CLI.hpp>
#include <optional>
#include <string>

namespace hlm::hlmhost {

struct CheckOptions {
  std::string user_file;
  std::optional<std::string> json;  // a file, or "-" for standard output
  bool quiet = false;               // the errors only, one line each
  bool text_to_stderr = false;      // standard output holds another JSON object
};

struct RunOptions;

// Why `path` cannot be read as a user file ("cannot read the user file P",
// and what it is when it is no regular file), or nullopt.
std::optional<std::string> user_file_problem(const std::string& path);

// Adds the `check` subcommand to `app`, filling `options`.
CLI::App* add_check_command(CLI::App& app, CheckOptions& options);
// Checks the user file, prints the report and returns the check's exit
// status (0 clean, 3 warnings only, 4 errors; 2 when the user file cannot
// be read or the JSON report cannot be written).
int run_check(const CheckOptions& options);

// Adds `--check` to the `run` subcommand.
void add_run_check_flag(CLI::App& run, bool& check);
// After a run: when `check` is set and the run succeeded, checks the user
// file the run wrote and returns the check's status; else `run_status`. The
// check's text goes to standard error when the run's summary went to
// standard output; under --quiet only its errors are printed.
int check_after_run(int run_status, bool check, const RunOptions& run);

}  // namespace hlm::hlmhost
