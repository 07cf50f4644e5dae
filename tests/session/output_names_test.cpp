// The one rule that names every output file from the output folder and base.
#include "session/output_names.h"

#include <gtest/gtest.h>

#include <string>

#include "test_util.h"

using namespace hlm;

namespace {

TEST(OutputNames, FolderBaseAndEndingJoinedWithTheirReferencesExpanded) {
  hlm_test::ScopedEnv folder("HLM_NAMES_FOLDER", "/jobs/out/");
  hlm_test::ScopedEnv nested("HLM_NAMES_NESTED", "/jobs/$HLM_NAMES_BASE");
  hlm_test::ScopedEnv base("HLM_NAMES_BASE", "bracket");
  hlm_test::ScopedEnv unset("HLM_NAMES_UNSET", std::nullopt);
  struct Case {
    const char* directory;
    const char* base;
    const char* ending;
    const char* expected;
  };
  const Case cases[] = {
      {"/jobs/out", "bracket", ".tls", "/jobs/out/bracket.tls"},
      {"/jobs/out/", "bracket", ".usr", "/jobs/out/bracket.usr"},
      {"", "bracket", ".dsn", "bracket.dsn"},
      {"", "", "_stk.stl", "_stk.stl"},
      // The separator is judged on the expanded folder.
      {"$HLM_NAMES_FOLDER", "${HLM_NAMES_BASE}", ".tls", "/jobs/out/bracket.tls"},
      {"$HLM_NAMES_NESTED", "p", ".usr", "/jobs/bracket/p.usr"},
      {"$HLM_NAMES_UNSET", "p", ".tls", "$HLM_NAMES_UNSET/p.tls"},
      // The ending (a program group's name, say) is no reference.
      {"/o", "p", "_$HLM_NAMES_BASE_0.cls", "/o/p_$HLM_NAMES_BASE_0.cls"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(output_file_name({c.directory, c.base}, c.ending), c.expected)
        << c.directory << " | " << c.base << " | " << c.ending;
  }
}

}  // namespace
