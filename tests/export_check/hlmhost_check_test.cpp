// hlmhost check and hlmhost preview as a user runs them: the exit status
// tells clean (0), warnings only (3) and errors (4); an unreadable user file
// or an unwritable JSON report is bad input (2) with one "hlmhost:" line;
// the JSON report goes to a file or to standard output.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "export_check/small_part.h"
#include "hlmhost_process.h"
#include "test_util.h"

namespace {

using check_test::SmallPart;
using hlm_test::Outcome;
using hlm_test::read_file;
using hlm_test::TempDir;
using testing::HasSubstr;
using testing::StartsWith;

Outcome hlmhost(std::vector<std::string> args) { return hlm_test::Process().run(std::move(args)); }

// Each case gets its own TempDir because every SmallPart writes the same file names, so a shared
// folder would let one part overwrite another's files.
TEST(HlmhostCheck, ExitStatusTellsCleanWarningsAndErrors) {
  TempDir clean_dir, warning_dir, error_dir;
  const Outcome clean = hlmhost({"check", SmallPart().write(clean_dir.path())});
  // Printing out and err when the status is wrong shows the tool's own report in the failure
  // message.
  EXPECT_EQ(clean.status, 0) << clean.out << clean.err;
  EXPECT_THAT(clean.out, HasSubstr("\nClean: no errors, no warnings\n"));
  EXPECT_EQ(clean.err, "");

  SmallPart warned;
  // The CSYS list of the user file names only MCS_MAIN, so MCS_MAIN stays the sole coordinate
  // system while this toolpath names MCS_SIDE; the case expects exactly one warning and no error.
  warned.replace("part.usr", "ORIENT\t\t= Current", "ORIENT\t\t= MCS_SIDE");
  const Outcome warning = hlmhost({"check", warned.write(warning_dir.path())});
  EXPECT_EQ(warning.status, 3) << warning.out;
  EXPECT_THAT(warning.out, HasSubstr("\n0 errors, 1 warning\n"));

  SmallPart broken;
  // The tool library holds EM_10, DRILL_8, PROFILE_10 and OD_55 but no EM_12, and the TOOL PATH
  // record is the second line of part.cls, which is why the expected finding cites part.cls:2.
  broken.replace("part.cls", "TOOL,EM_10", "TOOL,EM_12");
  const Outcome error = hlmhost({"check", broken.write(error_dir.path())});
  EXPECT_EQ(error.status, 4) << error.out;
  EXPECT_THAT(error.out, HasSubstr("tools:\n  part.cls:2: error: operation \"ROUGH\" loads tool"));
}

TEST(HlmhostCheck, WritesTheJsonReportToAFileOrStandardOutput) {
  TempDir dir;
  const std::string usr = SmallPart().write(dir.path());
  // The report path is given as a separate argument after --json.
  const Outcome to_file = hlmhost({"check", usr, "--json", dir / "report.json"});
  EXPECT_EQ(to_file.status, 0) << to_file.err;
  EXPECT_THAT(to_file.out, HasSubstr("Wrote the JSON report " + (dir / "report.json")));
  EXPECT_THAT(read_file(dir / "report.json"),
              StartsWith("{\n  \"format\": \"hlmhost check\",\n  \"version\": 1,\n"));

  // With "-" standard output holds the JSON alone; the text goes to stderr.
  const Outcome to_stdout = hlmhost({"check", usr, "--json", "-"});
  EXPECT_EQ(to_stdout.status, 0);
  // This compares against the file the first run wrote, so it needs that run to come first; it
  // proves both destinations produce the same JSON byte for byte.
  EXPECT_EQ(to_stdout.out, read_file(dir / "report.json"));
  EXPECT_THAT(to_stdout.err, HasSubstr("Clean: no errors, no warnings"));
}

TEST(HlmhostCheck, BadInputIsOneLineAndStatusTwo) {
  TempDir dir;
  // The user file is never written, so reading it fails before any check runs.
  const Outcome missing = hlmhost({"check", dir / "none.usr"});
  EXPECT_EQ(missing.status, 2);
  // The whole of stderr is pinned: one line, prefixed with the program and subcommand, naming the
  // path as given.
  EXPECT_EQ(missing.err, "hlmhost: check: cannot read the user file " + (dir / "none.usr") + "\n");
  EXPECT_EQ(missing.out, "");

  const std::string usr = SmallPart().write(dir.path());
  // The parent folders do not exist, so the write fails after the check itself succeeds.
  const Outcome unwritable = hlmhost({"check", usr, "--json", dir / "no/such/folder/r.json"});
  EXPECT_EQ(unwritable.status, 2);
  // Only the prefix is pinned because the text after ": " is a system reason that may vary.
  EXPECT_THAT(unwritable.err, StartsWith("hlmhost: cannot write the JSON report " +
                                         (dir / "no/such/folder/r.json") + ": "));

  // preview without --out is bad input; only the status is checked.
  const Outcome no_out = hlmhost({"preview", usr});
  EXPECT_EQ(no_out.status, 2);
}

TEST(HlmhostPreview, SaysWhatItWrote) {
  TempDir dir;
  const std::string usr = SmallPart().write(dir.path());
  const Outcome preview = hlmhost({"preview", usr, "--out", dir / "pictures"});
  EXPECT_EQ(preview.status, 0) << preview.err;
  // Tool pictures are named from the tool's position in the library (1 for EM_10) and its name.
  EXPECT_THAT(preview.out, HasSubstr("Wrote " + (dir / "pictures/tool_1_EM_10.svg") + "\n"));
  // EndsWith requires the index to be the last file reported.
  EXPECT_THAT(preview.out, testing::EndsWith("Wrote " + (dir / "pictures/index.html") + "\n"));

  const Outcome missing = hlmhost({"preview", dir / "none.usr", "--out", dir / "p"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.err,
            "hlmhost: preview: cannot read the user file " + (dir / "none.usr") + "\n");
}

TEST(HlmhostPreview, ANameTooLongForAFileNameStillGetsItsPictureAndItsLink) {
  // A tool name of 300 bytes: a file name of it would pass the 255 bytes a
  // file system takes.
  TempDir dir;
  SmallPart part;
  const std::string long_name(300, 'T');
  part.replace("part.tls", "TOOLID \"EM_10\"", "TOOLID \"" + long_name + "\"");
  const std::string usr = part.write(dir.path());
  const Outcome preview = hlmhost({"preview", usr, "--out", dir / "pictures"});
  EXPECT_EQ(preview.status, 0) << preview.err;
  // The expected picture name keeps only the first 100 bytes of the name, giving 7 + 100 + 4 = 111
  // bytes, under the 255-byte limit.
  const std::string picture = "tool_1_" + std::string(100, 'T') + ".svg";
  EXPECT_THAT(preview.out, HasSubstr("Wrote " + (dir / "pictures") + "/" + picture + "\n"));
  // Every picture the index links is there.
  const std::string index = read_file(dir / "pictures/index.html");
  EXPECT_THAT(index, HasSubstr("src=\"" + picture + "\""));
  // Each pass searches from one past the previous match, so every src attribute is visited once
  // and the loop stops at npos.
  for (std::size_t at = index.find("src=\""); at != std::string::npos;
       at = index.find("src=\"", at + 1)) {
    // The offset 5 skips the five characters of src=" and the length runs up to the closing quote.
    const std::string file = index.substr(at + 5, index.find('"', at + 5) - at - 5);
    EXPECT_TRUE(std::filesystem::exists(dir / ("pictures/" + file))) << file;
  }
}

}  // namespace
