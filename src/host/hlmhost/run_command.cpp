// The run: every input is read and checked before the plug-in is started, so
// that bad input never half-runs; the part is saved only after a run in which
// everything the user did could be done.
#include "run_command.h"

#include <iostream>
#include <optional>

#include "document.h"
#include "plugin_loader.h"

namespace hlm::hlmhost {
namespace {

int complain(const std::string& text, int code) {
  std::cerr << "hlmhost: " << text << "\n";
  return code;
}

}  // namespace

int run(const RunOptions& options) {
  std::optional<sim::Document> document;
  std::optional<sim::Script> script;
  try {
    document = sim::Document::load(options.document);
    if (options.script) {
      script = sim::read_script(*options.script);
    } else if (options.common_run) {
      script = sim::common_run_script(options.flags);
    }
  } catch (const sim::InputError& e) {
    return complain(e.what(), kBadInput);
  }
  if (std::string problem = load_and_start_plugin(options.plugin); !problem.empty()) {
    return complain(problem, kRunFailed);
  }
  if (script && !sim::run_script(*script)) {
    return complain("the run failed (see above); " + options.document + " is not saved",
                    kRunFailed);
  }
  try {
    document->save();
  } catch (const std::exception& e) {
    return complain(e.what(), kRunFailed);
  }
  return kRunSucceeded;
}

}  // namespace hlm::hlmhost
