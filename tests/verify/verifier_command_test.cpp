// The verifier's argument vector: which words, in which order, for the
// combinations of in-process file, template, units and process modes.
#include "verify/verifier_command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace hlm;

namespace {

using Words = std::vector<std::string>;

// Checks torvane_arguments against a table of requests, comparing the whole word vector for each
// case. Every case starts from the same base request and changes only the fields it names. The
// expected order is: the launcher; then either a lone ip= word, or usr= with the template followed
// by fitall; then addusr=; then optimize, batchp and the fast-mill words as the mode asks. Without
// a template, the units pick ug_initm.usr by default or ug_init.usr for units 2, under the library
// directory.
TEST(TorvaneArguments, WordsAndOrderForEachCombination) {
  // Builds the base request and then applies the case's change, so each case lists only what
  // differs from the base.
  auto request = [](auto&& change) {
    VerifierRequest r;
    r.products = "/opt/halmor";
    r.halmor_library = "/opt/lib";
    r.usr_path = "/out/b.usr";
    change(r);
    return r;
  };
  // Every expected vector starts with the products directory followed by commands/torvane.
  const std::string launcher = "/opt/halmor/commands/torvane";
  struct Case {
    const char* name;
    VerifierRequest request;
    Words words;
  };
  const std::vector<Case> cases = {
      {"neither file, metric: the metric default template",
       request([](VerifierRequest&) {}),
       {launcher, "usr=/opt/lib/ug_initm.usr", "fitall", "addusr=/out/b.usr"}},
      {"neither file, inch: the inch default template",
       request([](VerifierRequest& r) { r.units = 2; }),
       {launcher, "usr=/opt/lib/ug_init.usr", "fitall", "addusr=/out/b.usr"}},
      {"an unset library expands to nothing, as in the shell",
       request([](VerifierRequest& r) { r.halmor_library = ""; }),
       {launcher, "usr=/ug_initm.usr", "fitall", "addusr=/out/b.usr"}},
      {"a template",
       request([](VerifierRequest& r) { r.user_template = "/t/job.usr"; }),
       {launcher, "usr=/t/job.usr", "fitall", "addusr=/out/b.usr"}},
      {"in-process file and template: only ip=",
       request([](VerifierRequest& r) {
         // With both an in-process file and a template set, the ip= word replaces both usr= and
         // fitall, so the template is ignored.
         r.user_template = "/t/job.usr";
         r.in_process = "/t/stage.ip";
       }),
       {launcher, "ip=/t/stage.ip", "addusr=/out/b.usr"}},
      {"mode 1: batchp",
       request([](VerifierRequest& r) { r.mode = 1; }),
       {launcher, "usr=/opt/lib/ug_initm.usr", "fitall", "addusr=/out/b.usr", "batchp"}},
      {"mode 2: the fast-mill words",
       request([](VerifierRequest& r) { r.mode = 2; }),
       {launcher, "usr=/opt/lib/ug_initm.usr", "fitall", "addusr=/out/b.usr", "CUTMETHD=fastmill",
        "DSPRES=auto", "MRESAUTO=on"}},
      {"mode 3 with optimize: optimize first, then batchp and the fast-mill words",
       request([](VerifierRequest& r) {
         // Mode 3 yields both batchp from mode 1 and the fast-mill words from mode 2, and optimize
         // comes before them.
         r.mode = 3;
         r.optimize = true;
       }),
       {launcher, "usr=/opt/lib/ug_initm.usr", "fitall", "addusr=/out/b.usr", "optimize", "batchp",
        "CUTMETHD=fastmill", "DSPRES=auto", "MRESAUTO=on"}},
      {"an unknown mode adds nothing",
       request([](VerifierRequest& r) { r.mode = 7; }),
       {launcher, "usr=/opt/lib/ug_initm.usr", "fitall", "addusr=/out/b.usr"}},
  };
  // The case name goes into the failure message, so a failing row is named in the output.
  for (const Case& c : cases) EXPECT_EQ(torvane_arguments(c.request), c.words) << c.name;
}

}  // namespace
