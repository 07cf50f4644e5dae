// The installation as a user gets it: `cmake --install` of this build to a
// prefix, the prefix copied to another folder and the first one removed,
// and the examples run, run again, checked and drawn from a third folder,
// with no variable naming the source or the build tree and no host folder
// given (hlmhost finds the installation's own dialogs). Where strace can
// trace, every file the runs touch is traced: none lies in either tree.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

#include "hlmhost_process.h"

namespace {

namespace fs = std::filesystem;
using hlm_test::EnvironmentChanges;
using hlm_test::Outcome;
using hlm_test::Process;
using hlm_test::read_file;
using hlm_test::TempDir;
using testing::AnyOf;
using testing::HasSubstr;
using testing::StartsWith;

bool names_a_tree(const std::string& text) {
  return text.find(HLM_SOURCE_ROOT) != std::string::npos ||
         text.find(HLM_BINARY_ROOT) != std::string::npos;
}

// Whether strace can trace a program here (a container may forbid it).
bool strace_works() {
  const TempDir io;
  return Process("strace").run({"-qq", "-o", io / "trace", "true"}).status == 0;
}

class InstalledLayoutTest : public testing::Test {
 protected:
  void SetUp() override {
    {
      const TempDir stage;
      const Outcome install =
          Process(HLM_CMAKE).run({"--install", HLM_BINARY_ROOT, "--prefix", stage.path()});
      ASSERT_EQ(install.status, 0) << install.out << install.err;
      // Moved: nothing may remember where it was installed.
      fs::copy(stage.path(), prefix.path(),
               fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    }
    kit = prefix / "share/hlmverify/examples";
    // No variable of the environment points into either tree, and no host
    // folder is named.
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string variable = *e;
      if (names_a_tree(variable)) changes[variable.substr(0, variable.find('='))] = std::nullopt;
    }
    for (const char* name : {"UGII_VENDOR_DIR", "UGALLIANCE_DIR", "TORVANE_LOG"})
      changes[name] = std::nullopt;
    changes["HALMOR_PRODUCTS"] = kit + "/products";
    changes["HALMOR_LIBRARY"] = kit + "/library";
    traced = strace_works();
    // A sanitizer build's leak checker cannot run under a tracer; the
    // untraced test runs keep it.
    if (traced) {
      const char* current = std::getenv("ASAN_OPTIONS");
      const std::string kept = current && *current && !names_a_tree(current)
                                   ? std::string(current) + ":"
                                   : std::string();
      changes["ASAN_OPTIONS"] = kept + "detect_leaks=0";
    }
  }

  // The moved installation's hlmhost with `args`, run in `folder`; its file
  // accesses and the programs it starts traced when strace can.
  Outcome hlmhost(const std::string& folder, std::vector<std::string> args) {
    const std::string program = prefix / "bin/hlmhost";
    const std::string trace = traces / std::to_string(runs++);
    if (traced)
      args.insert(args.begin(), {"-f", "-qq", "-e", "trace=%file,%process", "-o", trace, program});
    Process process(traced ? "strace" : program);
    for (const auto& [name, value] : changes) process.set(name, value);
    process.run_in(folder);
    const Outcome outcome = process.run(args);
    if (traced) {
      const std::string accesses = read_file(trace);
      last_trace = accesses;
      EXPECT_FALSE(accesses.empty());
      EXPECT_FALSE(names_a_tree(accesses))
          << "the installation touched the source or the build tree:\n"
          << accesses;
    }
    EXPECT_FALSE(names_a_tree(outcome.out + outcome.err)) << outcome.out << outcome.err;
    return outcome;
  }

  TempDir prefix;  // the installation, moved here
  TempDir traces;
  std::string kit;
  EnvironmentChanges changes;  // the user's environment
  bool traced = false;
  std::string last_trace;  // of the last run, when traced
  int runs = 0;
};

TEST_F(InstalledLayoutTest, TheExamplesRunAgainAndAreCheckedAndDrawnFromAnotherFolder) {
  if (!traced) std::cerr << "strace cannot trace here: the runs' file accesses are not traced\n";
  for (const auto& [example, base] : {std::pair{"milling", "bracket"}, {"turning", "shaft"}}) {
    SCOPED_TRACE(example);
    const TempDir work;
    fs::copy(kit + "/" + example, work.path(), fs::copy_options::recursive);
    fs::create_directory(work / "output");
    const std::string document = std::string(base) + ".json";
    for (int pass = 1; pass <= 2; ++pass) {
      SCOPED_TRACE("run " + std::to_string(pass));
      // The check gives the warnings docs/check.md lists for the examples.
      const Outcome run = hlmhost(work.path(), {"run", document, "--script", "script.json",
                                                "--check", "--json", "summary.json"});
      EXPECT_THAT(run.status, AnyOf(0, 3)) << run.err << run.out;
      const auto summary = nlohmann::json::parse(read_file(work / "summary.json"));
      EXPECT_EQ(summary["outcome"], "succeeded") << summary.dump(1);
      EXPECT_EQ(summary["saved_to"], document);
      // The installation's verifier stand-in, started with its templates.
      ASSERT_TRUE(summary["verifier"].is_object()) << summary.dump(1);
      EXPECT_EQ(summary["verifier"]["started"], true);
      EXPECT_EQ(summary["verifier"]["arguments"][0], kit + "/products/commands/torvane");
      EXPECT_THAT(summary["verifier"]["arguments"][1].get<std::string>(),
                  StartsWith("usr=" + kit + "/library/"));
      EXPECT_THAT(run.out, HasSubstr("Checked output/" + std::string(base) + ".usr"));
      // The dialogs are the installation's own.
      if (traced) {
        EXPECT_THAT(last_trace,
                    HasSubstr(prefix / "share/hlmverify/vendor/application/hlmverify.dlg"));
      }
    }
    const std::string user_file = "output/" + std::string(base) + ".usr";
    const Outcome check = hlmhost(work.path(), {"check", user_file});
    EXPECT_THAT(check.status, AnyOf(0, 3)) << check.out << check.err;
    const Outcome preview = hlmhost(work.path(), {"preview", user_file, "--out", "preview"});
    EXPECT_EQ(preview.status, 0) << preview.err;
    EXPECT_THAT(read_file(work / "preview/index.html"), HasSubstr("<h2>Tools</h2>"));
  }
}

// Without the installation's vendor folder and without a host folder, the
// run says what to set; with one named, that one is used, not the
// installation's.
TEST_F(InstalledLayoutTest, AHostFolderNamedIsUsedAndNoneFoundIsSaid) {
  const TempDir work;
  fs::copy(kit + "/milling", work.path(), fs::copy_options::recursive);
  changes["UGII_VENDOR_DIR"] = work / "no-such-vendor";
  const Outcome named = hlmhost(work.path(), {"run", "bracket.json", "--ok", "--no-save"});
  EXPECT_EQ(named.status, 2);
  EXPECT_THAT(named.err, HasSubstr(work / "no-such-vendor"));
  changes["UGII_VENDOR_DIR"] = std::nullopt;
  fs::remove_all(prefix / "share/hlmverify/vendor");
  const Outcome none = hlmhost(work.path(), {"run", "bracket.json", "--ok", "--no-save"});
  EXPECT_EQ(none.status, 2);
  EXPECT_THAT(none.err, HasSubstr("set UGII_VENDOR_DIR or UGALLIANCE_DIR"));
  EXPECT_EQ(named.err.find(prefix.path()), std::string::npos) << named.err;
}

}  // namespace
