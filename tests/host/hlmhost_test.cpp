// hlmhost as a user runs it: a part document and a script played against the
// test plug-in, bad input refused with exit status 2 and nothing written,
// failures of the run with exit status 1 and the part not saved.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "dialog_fixture.h"

extern char** environ;

namespace hlm_host_test {
namespace {

using hlm_test::read_file;
using hlm_test::read_lines;
using hlm_test::shipped_dialogs;
using hlm_test::TempDir;
using hlm_test::write_file;
using testing::ElementsAre;
using testing::HasSubstr;

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

const char* const kDocument = R"({
  "part": {"name": "/parts/test.prt", "units": "metric", "attributes": {"HLMOld": "kept"}},
  "solids": [{"name": "A", "triangles": [{"vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0]]}]}]
}
)";

const char* const kScript = R"({"actions": [
  {"open_menu": "hlmtest.dlg", "close": "ok", "actions": [
    {"set": "NAME", "string": "from the script"},
    {"activate": "PICK", "select": ["A"]}
  ]}
]})";

// A directory with the part, the script and the dialog files (as a host's
// vendor directory: application/*.dlg); hlmhost runs with it as
// UGII_VENDOR_DIR.
class HlmhostTest : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(vendor / "application");
    std::filesystem::copy_file(std::string(HLM_TEST_DIALOGS) + "/hlmtest.dlg",
                               vendor / "application/hlmtest.dlg");
    write_file(part_path(), kDocument);
    write_file(work / "run.json", kScript);
  }

  std::string part_path() const { return work / "part.json"; }

  Outcome hlmhost(std::vector<std::string> args) const {
    args.insert(args.begin(), HLM_HLMHOST);
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::vector<std::string> variables;
    for (char** e = environ; *e != nullptr; ++e) {
      if (std::strncmp(*e, "UGII_VENDOR_DIR=", 16) != 0) variables.emplace_back(*e);
    }
    variables.push_back("UGII_VENDOR_DIR=" + vendor.path());
    std::vector<char*> envp;
    for (std::string& v : variables) envp.push_back(v.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, (io / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&files, 2, (io / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    Outcome outcome;
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, HLM_HLMHOST, &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    EXPECT_EQ(spawned, 0) << HLM_HLMHOST;
    int wait_status = 0;
    if (spawned == 0 && ::waitpid(pid, &wait_status, 0) == pid && WIFEXITED(wait_status)) {
      outcome.status = WEXITSTATUS(wait_status);
    }
    outcome.out = read_file(io / "out");
    outcome.err = read_file(io / "err");
    return outcome;
  }

  TempDir work;    // the part and the script
  TempDir vendor;  // the dialog files
  TempDir io;      // what hlmhost printed
};

TEST_F(HlmhostTest, RunsTheScriptAgainstThePlugInAndSavesThePart) {
  const Outcome run =
      hlmhost({"run", part_path(), "--script", work / "run.json", "--plugin", HLM_TEST_PLUGIN});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err,
            "[message] trace: constructor client=menu\n"
            "[message] trace: pick response=2 count=1 names=A\n"
            "[message] trace: ok NAME=from the script\n"
            "[message] trace: destructor\n");
  // clang-format off
  EXPECT_THAT(read_lines(part_path()),
              ElementsAre(
                  "{",
                  "  \"part\": {",
                  "    \"name\": \"/parts/test.prt\",",
                  "    \"units\": \"metric\",",
                  "    \"attributes\": {",
                  "      \"HLMOld\": \"kept\",",
                  "      \"TESTName\": \"from the script\"",
                  "    }",
                  "  },",
                  "  \"solids\": [",
                  "    {",
                  "      \"name\": \"A\",",
                  "      \"triangles\": [",
                  "        {",
                  "          \"vertices\": [",
                  "            [0, 0, 0],",
                  "            [1, 0, 0],",
                  "            [0, 1, 0]",
                  "          ]",
                  "        }",
                  "      ]",
                  "    }",
                  "  ]",
                  "}"));
  // clang-format on
  EXPECT_THAT(work.entries(), ElementsAre("part.json", "run.json"));
}

TEST_F(HlmhostTest, WithoutAScriptThePlugInStartsAndThePartIsSavedUnchanged) {
  const Outcome run = hlmhost({"run", part_path(), "--plugin", HLM_TEST_PLUGIN});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_THAT(read_file(part_path()), HasSubstr("\"HLMOld\": \"kept\""));
}

TEST_F(HlmhostTest, BadInputExitsWithTwoAndWritesNothing) {
  struct Case {
    const char* what;
    std::string document;  // written as part.json
    std::string script;    // written as run.json
    std::vector<std::string> args;
    std::string message;  // stderr, exactly; empty: only its first words are checked
    std::string starts;
  };
  const std::string part = part_path();
  const std::string script = work / "run.json";
  const Case kCases[] = {
      {"unknown key in the document",
       R"({"part": {"name": "/p.prt", "units": "metric", "size": 1}})",
       kScript,
       {"run", part, "--script", script},
       "hlmhost: " + part + ": at /part/size: unknown key\n",
       ""},
      {"missing solid file",
       R"({"part": {"name": "/p.prt", "units": "metric"}, "solids": [{"name": "S", "step": "s.step"}]})",
       kScript,
       {"run", part, "--script", script},
       "hlmhost: " + part + ": at /solids/0/step: no file " + (work / "s.step") + "\n",
       ""},
      {"unknown item in the script",
       kDocument,
       R"({"actions": [{"open_menu": "hlmtest.dlg", "close": "ok", "actions": [{"set": "TITLE", "string": "x"}]}]})",
       {"run", part, "--script", script},
       "hlmhost: " + script +
           ": at /actions/0/actions/0/set: TITLE is not an item of hlmtest.dlg\n",
       ""},
      {"unknown solid in the script",
       kDocument,
       R"({"actions": [{"select": ["B"]}]})",
       {"run", part, "--script", script},
       "hlmhost: " + script + ": at /actions/0/select/0: no solid named B\n",
       ""},
      {"unknown solid in a flag",
       kDocument,
       kScript,
       {"run", part, "--stock", "A,B"},
       "hlmhost: --stock: no solid named B\n",
       ""},
      {"missing document",
       kDocument,
       kScript,
       {"run", work / "none.json"},
       "hlmhost: " + (work / "none.json") + ": cannot open the file\n",
       ""},
      {"script and flags together",
       kDocument,
       kScript,
       {"run", part, "--script", script, "--ok"},
       "",
       "--script excludes --ok"},
      {"no subcommand", kDocument, kScript, {}, "", "A subcommand is required"},
  };
  for (const auto& c : kCases) {
    write_file(part, c.document);
    write_file(script, c.script);
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--plugin", HLM_TEST_PLUGIN});
    if (args.size() == 2) args.clear();  // "no subcommand": nothing at all
    const Outcome run = hlmhost(args);
    EXPECT_EQ(run.status, 2) << c.what;
    if (!c.message.empty()) {
      EXPECT_EQ(run.err, c.message) << c.what;
    } else {
      EXPECT_THAT(run.err, HasSubstr(c.starts)) << c.what;
    }
    EXPECT_EQ(read_file(part), c.document) << c.what;
    EXPECT_THAT(work.entries(), ElementsAre("part.json", "run.json")) << c.what;
  }
}

TEST_F(HlmhostTest, FailuresOfTheRunExitWithOneAndLeaveThePartUnsaved) {
  write_file(work / "other.json", R"({"actions": [{"open_menu": "other.dlg", "close": "ok"}]})");
  write_file(vendor / "application/other.dlg", "dialog \"Other\"\n");
  std::filesystem::copy_file(shipped_dialogs() + "/hlmverify.dlg",
                             vendor / "application/hlmverify.dlg");
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string last_line;
  };
  const std::string missing = work / "missing.so";
  const Case kCases[] = {
      {"no plug-in",
       {"--script", work / "run.json", "--plugin", missing},
       "hlmhost: cannot load the plug-in " + missing + ": "},
      {"a bare name is a file here, not a search of the library paths",
       {"--script", work / "run.json", "--plugin", "libc.so.6"},
       "hlmhost: cannot load the plug-in libc.so.6: ./libc.so.6: "},
      {"no ufsta",
       {"--script", work / "run.json", "--plugin", HLM_UFSIM_LIBRARY},
       std::string("hlmhost: the plug-in ") + HLM_UFSIM_LIBRARY + " has no entry ufsta"},
      {"a dialog that was never registered",
       {"--script", work / "other.json", "--plugin", HLM_TEST_PLUGIN},
       "hlmhost: the run failed (see above); " + part_path() + " is not saved"},
      {"the common run needs the main dialog",
       {"--ok", "--plugin", HLM_TEST_PLUGIN},
       "hlmhost: the run failed (see above); " + part_path() + " is not saved"},
  };
  for (const auto& c : kCases) {
    std::vector<std::string> args = {"run", part_path()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Outcome run = hlmhost(args);
    EXPECT_EQ(run.status, 1) << c.what;
    EXPECT_THAT(run.err, HasSubstr(c.last_line)) << c.what;
    EXPECT_EQ(read_file(part_path()), kDocument) << c.what;
  }
  const Outcome unregistered =
      hlmhost({"run", part_path(), "--script", work / "other.json", "--plugin", HLM_TEST_PLUGIN});
  EXPECT_THAT(unregistered.err,
              HasSubstr("[script] " + (work / "other.json") +
                        ": at /actions/0: no menu item opens other.dlg: the plug-in did not "
                        "register it\n"));
}

TEST_F(HlmhostTest, HelpAndVersion) {
  const Outcome help = hlmhost({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_THAT(help.out, HasSubstr("run"));
  const Outcome run_help = hlmhost({"run", "--help"});
  EXPECT_EQ(run_help.status, 0);
  for (const char* flag : {"DOCUMENT", "--script", "--plugin", "--output-dir", "--base-name",
                           "--design", "--stock", "--fixture", "--toolpaths", "--ok"}) {
    EXPECT_THAT(run_help.out, HasSubstr(flag));
  }
  const Outcome version = hlmhost({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_THAT(version.out, testing::StartsWith("hlmhost "));
}

}  // namespace
}  // namespace hlm_host_test
