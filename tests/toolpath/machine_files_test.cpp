// The template and machine-file readers, one table of small files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/bounded_text_file.h"
#include "toolpath/process_options.h"
#include "toolpath/process_state.h"
#include "toolpath/toolpath_test_util.h"

using namespace hlm;

namespace toolpath_test {
namespace {

using Names = std::vector<std::string>;
using Files = std::vector<std::pair<std::string, std::string>>;  // name in the folder, content

// A template case reads job.usr and expects the machine file it names ("" for
// none; "@" stands for the folder). A machine case reads m.mch and expects the
// stock, fixture and design names.
struct ReaderCase {
  // Label of the case, given to SCOPED_TRACE so that a failing expectation names the case it came
  // from.
  const char* what;
  Files files;
  // Engaged only for template cases, even when it holds "", and the test loop calls the template
  // reader exactly when it is engaged; std::nullopt makes the case a machine case.
  std::optional<std::string> machine_file;
  // Expected stock, fixture and design names in that order, compared with
  // process_state().component_names[0], [1] and [2]; left empty for template cases.
  std::array<Names, 3> names;
};

// Always engages the expected machine name, so a case that expects "" still runs the template
// reader rather than the machine reader.
ReaderCase template_case(const char* what, Files files, std::string machine_file) {
  return {what, std::move(files), std::move(machine_file), {}};
}

// Fixture and design default to empty so that a case lists only the roles it fills; a case with no
// names at all expects every list empty.
ReaderCase machine_case(const char* what, Files files, Names stock, Names fixture = {},
                        Names design = {}) {
  return {what, std::move(files), std::nullopt, {stock, fixture, design}};
}

// A string of the bytes of a literal, NULs included.
template <std::size_t N>
std::string bytes(const char (&literal)[N]) {
  // N counts the literal's closing NUL, so N - 1 drops only that one, and the length constructor
  // keeps the NULs inside; bytes("a\0b") is 3 bytes where a plain const char* would stop after
  // "a".
  return std::string(literal, N - 1);
}

// Longer than 255 characters, to show that a component name past that length is kept whole.
const std::string kLongName(400, 'n');
// Used in template lines so that each line, and the text before MTSMFIL, runs far past 255
// characters without hiding the machine name.
const std::string kLongLine(10000, 'x');

std::vector<ReaderCase> cases() {
  // Template cases write job.usr and machine cases write m.mch; a case with an empty file list
  // checks what a missing file gives.
  return {
      template_case("template naming a machine file beside it",
                    {{"job.usr", "TORVANE-user file v5\nMTS_MCH_FILE\t\tMTSMFIL\tmill.mch\n"},
                     {"mill.mch", ""}},
                    "@/mill.mch"),
      template_case(
          "keywords in lower case, the value keeps its case",
          {{"job.usr", "TORVANE-user\nmts_mch_file  mtsmfil   Mill.MCH  \n"}, {"Mill.MCH", ""}},
          "@/Mill.MCH"),
      template_case("a machine file that cannot be found is named as written",
                    {{"job.usr", "TORVANE-user\nMTS_MCH_FILE MTSMFIL absent.mch\n"}}, "absent.mch"),
      template_case(
          "a machine line without MTSMFIL is passed over",
          {{"job.usr", "TORVANE-user\nMTS_MCH_FILE first.mch\nMTS_MCH_FILE MTSMFIL second.mch\n"},
           {"second.mch", ""}},
          "@/second.mch"),
      template_case(
          "the template begins with a blank line",
          {{"job.usr", "\nTORVANE-user\nMTS_MCH_FILE MTSMFIL mill.mch\n"}, {"mill.mch", ""}}, ""),
      template_case(
          "the template's first line in lower case",
          {{"job.usr", "torvane-user\nMTS_MCH_FILE MTSMFIL mill.mch\n"}, {"mill.mch", ""}}, ""),
      template_case("END_USER_FILE before the machine line",
                    {{"job.usr", "TORVANE-user\nEND_USER_FILE\nMTS_MCH_FILE MTSMFIL mill.mch\n"},
                     {"mill.mch", ""}},
                    ""),
      template_case("an empty machine value",
                    {{"job.usr", "TORVANE-user\nMTS_MCH_FILE MTSMFIL   \n"}}, ""),
      template_case(
          "Windows line ends",
          {{"job.usr", "TORVANE-user\r\nMTS_MCH_FILE MTSMFIL mill.mch\r\n"}, {"mill.mch", ""}},
          "@/mill.mch"),
      template_case("lines far longer than 255 characters",
                    {{"job.usr", "TORVANE-user " + kLongLine + "\n" + kLongLine +
                                     "\nMTS_MCH_FILE " + kLongLine + " MTSMFIL mill.mch\n"},
                     {"mill.mch", ""}},
                    "@/mill.mch"),
      template_case(
          "NUL and high bytes in the lines before the machine line",
          {{"job.usr", bytes("TORVANE-user\n\0\xff\xfe junk\0\nMTS_MCH_FILE MTSMFIL mill.mch\n")},
           {"mill.mch", ""}},
          "@/mill.mch"),
      template_case("a missing template", {}, ""),
      template_case("an empty template", {{"job.usr", ""}}, ""),
      template_case("a binary template",
                    {{"job.usr", bytes("\x7f"
                                       "ELF\0\xff\xfe MTS_MCH_FILE MTSMFIL x\n")}},
                    ""),

      machine_case("lower-case keywords, names keep their case",
                   {{"m.mch", "Halmor Machine\ncomponent \"Table Top\"\ncomptype \"stock\"\n"}},
                   {"Table Top"}),
      machine_case(
          "a name between the first and the last of three quotes",
          {{"m.mch", "Halmor Machine 2\nCOMPONENT \"Vise \"A jaw\"\nCOMPTYPE \"FIXTURE\"\n"}}, {},
          {"Vise \"A jaw"}),
      machine_case("names equal ignoring case count once, the first kept",
                   {{"m.mch",
                     "Halmor Machine\nCOMPONENT \"Stock\"\nCOMPTYPE \"STOCK\"\n"
                     "COMPONENT \"STOCK\"\nCOMPTYPE \"Stock\"\n"}},
                   {"Stock"}),
      machine_case("a blank line between component and type gives nothing",
                   {{"m.mch", "Halmor Machine\nCOMPONENT \"Blank\"\n\nCOMPTYPE \"STOCK\"\n"}}, {}),
      machine_case("one stock and nothing else",
                   {{"m.mch", "Halmor Machine\nCOMPONENT \"Billet\"\nCOMPTYPE \"STOCK\"\n"}},
                   {"Billet"}),
      machine_case("all three roles in file order, other types ignored",
                   {{"m.mch",
                     "Halmor Machine\n  COMPONENT \"Part\"  \n  COMPTYPE \"DESIGN\"\n"
                     "COMPONENT \"Spindle\"\nCOMPTYPE \"SPINDLE\"\n"
                     "COMPONENT \"Clamp\"\nCOMPTYPE \"FIXTURE\"\n"
                     "COMPONENT \"Vise\"\nCOMPTYPE \"FIXTURE\"\n"
                     "COMPONENT \"Bar\"\nCOMPTYPE \"STOCK\"\n"}},
                   {"Bar"}, {"Clamp", "Vise"}, {"Part"}),
      machine_case("a component line without two quotes is skipped",
                   {{"m.mch", "Halmor Machine\nCOMPONENT \"Broken\nCOMPTYPE \"STOCK\"\n"}}, {}),
      machine_case("the line after a component is not examined again",
                   {{"m.mch",
                     "Halmor Machine\nCOMPONENT \"First\"\nCOMPONENT \"Second\"\n"
                     "COMPTYPE \"STOCK\"\n"}},
                   {}),
      machine_case("a component at the end of the file",
                   {{"m.mch", "Halmor Machine\nCOMPONENT \"Last\""}}, {}),
      machine_case(
          "a name longer than 255 characters is kept whole",
          {{"m.mch", "Halmor Machine\nCOMPONENT \"" + kLongName + "\"\nCOMPTYPE \"DESIGN\"\n"}}, {},
          {}, {kLongName}),
      machine_case("the machine file's first line in lower case",
                   {{"m.mch", "halmor machine\nCOMPONENT \"Bar\"\nCOMPTYPE \"STOCK\"\n"}}, {}),
      machine_case("a missing machine file", {}, {}),
      machine_case("an empty machine file", {{"m.mch", ""}}, {}),
      machine_case("a binary machine file", {{"m.mch", bytes("\0\x01\x02\xff\"COMPONENT\"\0\n\"")}},
                   {}),
  };
}

TEST(machine_files, readers_follow_the_file_rules) {
  for (const ReaderCase& c : cases()) {
    SCOPED_TRACE(c.what);
    // Both readers write into the shared process_state(), so every case starts from reset options
    // and sees nothing an earlier case read.
    reset_process_options();
    // A fresh folder per case; dir / name gives the path string that the readers and write_file
    // take.
    TempDir dir;
    for (const auto& [name, content] : c.files) write_file(dir / name, content);
    if (c.machine_file) {
      std::string expected = *c.machine_file;
      // "@" stands for the folder, so "@/mill.mch" becomes the folder path plus "/mill.mch"; a
      // name without "@", such as "absent.mch", must come back exactly as written.
      if (expected.starts_with("@")) expected = dir.path() + expected.substr(1);
      EXPECT_EQ(get_machine_file_name(dir / "job.usr"), expected);
      // Template cases end here and never run the machine reader.
      continue;
    }
    // The machine reader's results are checked through process_state().component_names, not
    // through anything it returns.
    get_machine_component_names(dir / "m.mch");
    const auto& names = hlm::toolpath::process_state().component_names;
    EXPECT_EQ(names[0], c.names[0]) << "stock";
    EXPECT_EQ(names[1], c.names[1]) << "fixture";
    EXPECT_EQ(names[2], c.names[2]) << "design";
  }
}

TEST(machine_files, a_template_or_machine_file_that_is_no_regular_file_or_has_no_end) {
  // /dev/zero as a template once read a gigabyte and more; a FIFO held the
  // run. Neither is read now, a line beyond the bound ends the reading, and
  // each is said in a message naming the file.
  TempDir dir;
  // A FIFO without a writer would hold an open for reading, so the reader has to turn it down from
  // its file type before any read.
  ASSERT_EQ(mkfifo((dir / "fifo.usr").c_str(), 0644), 0);
  // The second line is kMaxInputLine spaces, and the expected message says it passes the bound;
  // the machine line after it must never be reached.
  write_file(dir / "huge.usr",
             "TORVANE-user\n" + std::string(kMaxInputLine, ' ') + "\nMTS_MCH_FILE MTSMFIL m\n");
  // The file that huge.usr names exists, so only the line bound can account for the empty result.
  write_file(dir / "m", "");
  struct Case {
    std::string template_path;
    std::string problem;
  };
  const Case cases[] = {
      {"/dev/zero", "/dev/zero: it is a device, not a regular file"},
      {dir / "fifo.usr", dir / "fifo.usr: it is a FIFO, not a regular file"},
      {dir / "huge.usr", dir / "huge.usr: line 2 is longer than 64 KiB; read no further"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.template_path);
    // Reset before each case so error_messages() holds only the one message this case produces.
    sim::reset();
    EXPECT_EQ(get_machine_file_name(c.template_path), "");
    // Each refusal yields one message made of a fixed opening line and the file's own problem
    // text.
    EXPECT_EQ(error_messages(),
              std::vector<std::string>{"This file is not read, or not to its end:\n" + c.problem});
  }
  sim::reset();
  reset_process_options();
  // The machine reader refuses the FIFO as well: no stock name and a single message.
  get_machine_component_names(dir / "fifo.usr");
  EXPECT_TRUE(hlm::toolpath::process_state().component_names[0].empty());
  EXPECT_EQ(error_messages().size(), 1u);
  // A file that is simply not there is not worth a message.
  sim::reset();
  // A missing template gives "" like the refused files, but writes no message.
  EXPECT_EQ(get_machine_file_name(dir / "missing.usr"), "");
  EXPECT_TRUE(error_messages().empty());
}

TEST(machine_files, free_component_vars_keeps_the_chosen_indices) {
  TempDir dir;
  write_file(dir / "m.mch",
             "Halmor Machine\nCOMPONENT \"Bar\"\nCOMPTYPE \"STOCK\"\n"
             "COMPONENT \"Billet\"\nCOMPTYPE \"STOCK\"\n");
  reset_process_options();
  get_machine_component_names(dir / "m.mch");
  // Choosing index 1 picks the second stock read, "Billet"; get_process_stock_name reports the
  // name at the chosen index.
  hlm::toolpath::process_state().component_index[0] = 1;
  EXPECT_EQ(get_process_stock_name(), "Billet");

  // Clears the names and the user template; the chosen index survives, so after the file is read
  // again on 916 the stock name is "Billet" without choosing it anew.
  free_component_vars();
  EXPECT_EQ(get_process_stock_name(), std::nullopt);
  EXPECT_TRUE(hlm::toolpath::process_state().component_names[0].empty());
  EXPECT_EQ(hlm::toolpath::process_state().usr_template, std::nullopt);

  get_machine_component_names(dir / "m.mch");
  EXPECT_EQ(get_process_stock_name(), "Billet");
}

}  // namespace
}  // namespace toolpath_test
