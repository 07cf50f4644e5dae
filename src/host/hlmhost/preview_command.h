// `hlmhost preview USERFILE --out DIR`: pictures of an export (docs/preview.md).
#pragma once

#include <CLI/CLI.hpp>
#include <string>

namespace hlm::hlmhost {

struct PreviewOptions {
  std::string user_file;
  std::string out_dir;
};

// Adds the `preview` subcommand to `app`, filling `options`.
CLI::App* add_preview_command(CLI::App& app, PreviewOptions& options);
// Writes the pictures and index.html; 0 when all were written, 1 when one
// could not be, 2 when the user file cannot be read.
int run_preview(const PreviewOptions& options);

}  // namespace hlm::hlmhost
