// The words of the verifier's command line, in the order the launcher expects
// them: launcher, in-process file or template with "fitall", the user file,
// then the optional process words.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace hlm {

struct VerifierRequest {
  std::string products;                      // HALMOR_PRODUCTS
  std::optional<std::string> in_process;     // non-empty in-process file, when given
  std::optional<std::string> user_template;  // non-empty template, when given
  std::string halmor_library;                // HALMOR_LIBRARY, "" when unset
  int units = 1;                             // 1 metric, anything else inch
  std::string usr_path;                      // the user file written by the run
  bool optimize = false;                     // Zephran feed-rate optimisation
  int mode = 0;                              // process mode + 2 x cut mode
};

// The launcher path HALMOR_PRODUCTS/commands/torvane.
std::string torvane_launcher_path(const std::string& products);
// The argument vector, launcher first. The default template's library
// reference is already expanded as the shell would have done.
std::vector<std::string> torvane_arguments(const VerifierRequest& request);

}  // namespace hlm
