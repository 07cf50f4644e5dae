/*
 * Registers the `preview` subcommand with CLI11, binding its two required values into
 * PreviewOptions, and runs it. run_preview checks the user file before anything is written. It
 * then hands both paths to write_preview and reports that result: each failed write and the count
 * of read problems go to stderr, and each written file goes to stdout.
 */
#include "preview_command.h"

#include <sys/stat.h>

#include <iostream>

#include "check_command.h"
#include "common/text_encoding.h"
#include "export_preview/export_preview.h"
#include "run_command.h"

namespace hlm::hlmhost {

CLI::App* add_preview_command(CLI::App& app, PreviewOptions& options) {
  CLI::App* preview = app.add_subcommand(
      "preview", "Draw a user file's tools and setup as SVG pictures with an index.html");
  preview->add_option("USERFILE", options.user_file, "The verifier's user file (.usr)")->required();
  preview->add_option("--out", options.out_dir, "Folder for the pictures (made when missing)")
      ->required();
  return preview;
}

int run_preview(const PreviewOptions& options) {
  // user_file_problem gives a text only when the file cannot be used; in that case nothing is
  // drawn and the bad-input status is returned.
  if (const auto problem = user_file_problem(options.user_file)) {
    std::cerr << "hlmhost: preview: " << terminal_text(*problem) << "\n";
    return kBadInput;
  }
  const preview::PreviewResult result = preview::write_preview(options.user_file, options.out_dir);
  for (const std::string& failure : result.failures)
    std::cerr << "hlmhost: preview: cannot write " << terminal_text(failure) << "\n";
  // Read problems are only counted here and never change the exit status, because the drawing
  // still goes ahead with what could be read.
  if (!result.read_report.findings.empty())
    std::cerr << "hlmhost: preview: " << result.read_report.findings.size()
              << " problems reading the export (hlmhost check lists them); drew what could "
                 "be read\n";
  for (const std::string& file : result.written)
    std::cout << "Wrote " << terminal_text(file) << "\n";
  // Only write failures decide the status: one failed file out of ten still makes the whole
  // preview fail.
  return result.failures.empty() ? kRunSucceeded : kRunFailed;
}

}  // namespace hlm::hlmhost
