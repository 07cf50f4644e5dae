// Toolpath output: the cutter-location source file and the NC program of a
// group's operations, unit conversion and the failures of both.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "host_fixture.h"
#include "internal.h"
#include "sim.h"
#include "toolpath_golden.h"
#include "uf_cam.h"

namespace {

using namespace hlm::sim;
using hlm_host_test::CamTest;
using hlm_host_test::fail_message;
using hlm_test::read_lines;
using hlm_test::TempDir;
using Lines = std::vector<std::string>;

// printf's own text of the value, however long: the reference the toolpath
// files' numbers must equal byte for byte.
std::string printf_text(const char* format, double value) {
  // snprintf with a null buffer and size 0 returns the length the text needs, not counting the
  // terminator. The second call writes into a buffer one byte longer so the terminator fits, and
  // pop_back drops it again. For example, "%.4f" of 2.5 has length 6 ("2.5000"), so the buffer
  // holds 7 bytes.
  const int length = std::snprintf(nullptr, 0, format, value);
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  std::snprintf(text.data(), text.size(), format, value);
  text.pop_back();
  return text;
}

// Fills all 19 tool parameters: the given values take the first slots in order and each slot after
// them stays kNotSet. Callers pass at most 19 values.
std::array<double, 19> params(std::initializer_list<double> values) {
  std::array<double, 19> row;
  row.fill(kNotSet);
  std::copy(values.begin(), values.end(), row.begin());
  return row;
}

// PROGRAM_A: OP_ROUGH (EM12, MCS_MILL), SUB (OP_DRILL (DR5, no geometry)),
// OP_FINISH (EM12, MCS_MILL, no motion), OP_SAME_TOOL (EM12, MCS_MILL); the
// files toolpath_golden.h holds.
class OutputTest : public CamTest {
 protected:
  void SetUp() override {
    CamTest::SetUp();
    // These are the posts generate_program accepts; FANUC_5X is not among them, which the failure
    // cases rely on.
    session().cam.post_names = {"MILL_3_AXIS", "LATHE_2_AXIS"};
    // The matrix's first two rows, (0,1,0) and (-1,0,0), follow the origin in the MSYS record, as
    // kMillMsys shows.
    const tag_t mcs = add_csys("MCS", {0, 1, 0, -1, 0, 0, 0, 0, 1}, {100, 0, 50});
    const tag_t mill = add_geometry_group(geometry_root, "MCS_MILL", mcs);
    // Kind 1 keeps its number in p12, kind 2 in p11.
    const tag_t em12 = add_tool("EM12", params({1, 12, 1, 60, 0, 0, 40, 4, kNotSet, 0, 0, 0, 7}));
    // DR5 gets only 7 values, so its p11 stays kNotSet: its LOADTL is 0 and its NC tool change is
    // T0 M6.
    const tag_t dr5 = add_tool("DR5", params({2, 5, 0, 40, 118, 20, 2}));
    // OP_DRILL sits inside SUB, yet the golden files list it second, in the place SUB holds among
    // PROGRAM_A's children.
    group = add_program_group(root, "PROGRAM_A");
    add_operation(group, "OP_ROUGH", em12, mill, {{25.4, 0, 5}, {50.8, -12.7, 5}});
    const tag_t sub = add_program_group(group, "SUB");
    // With no geometry group the operation is written with kAbsoluteMsys, the identity frame at
    // the origin.
    add_operation(sub, "OP_DRILL", dr5, NULL_TAG, {{0, 0, 2.54}});
    // With no positions, OP_FINISH's records run straight from MSYS to END-OF-PATH.
    add_operation(group, "OP_FINISH", em12, mill);
    // This uses the same tool number as OP_FINISH just before it, so the NC program has no T7 M6
    // ahead of its motion.
    add_operation(group, "OP_SAME_TOOL", em12, mill, {{1, -2, 3}});
    // Every generate call takes this tag first; passing any other object fails with
    // kUnknownObject.
    setup = session().cam.setup;
  }

  tag_t group = NULL_TAG;
  tag_t setup = NULL_TAG;
  // This is a scratch directory for each test; its entries() listing lets a test check that only
  // the target files remain.
  TempDir dir;
};

TEST_F(OutputTest, ClsfHoldsTheOperationsInGroupOrder) {
  const std::string file = dir / "program_a.cls";
  // The last argument picks the output units: 1 writes millimetres and 0 inches, whatever units
  // the part is in.
  ASSERT_EQ(UF_SETUP_generate_clsf(setup, group, "CLSF_STANDARD", file.c_str(), 1), 0);
  EXPECT_EQ(read_lines(file), toolpath_golden::kProgramACls);
  // Only the target is listed, so any working file the generation used is gone once it returns.
  EXPECT_EQ(dir.entries(), Lines{"program_a.cls"}) << "no temporary file is left";
}

TEST_F(OutputTest, OperationWithoutToolHasNoToolData) {
  const tag_t lone = add_program_group(root, "LONE");
  add_operation(lone, "OP_PROBE", NULL_TAG, NULL_TAG, {{1, 2, 3}});
  const std::string file = dir / "lone.cls";
  // kLoneCls has no TLDATA or LOADTL record, and the operation without geometry gets the absolute
  // MSYS.
  ASSERT_EQ(UF_SETUP_generate_clsf(setup, lone, "CLSF_STANDARD", file.c_str(), 1), 0);
  EXPECT_EQ(read_lines(file), toolpath_golden::kLoneCls);
}

TEST_F(OutputTest, NcProgramForAKnownPost) {
  const std::string file = dir / "program_a.ptp";
  // The NC program gets a tool change only where the number changes: T0 after T7, T7 again for
  // OP_FINISH, and none for OP_SAME_TOOL.
  ASSERT_EQ(UF_SETUP_generate_program(setup, group, "MILL_3_AXIS", file.c_str(), 1), 0);
  EXPECT_EQ(read_lines(file), toolpath_golden::kProgramANc);
}

// A regenerated toolpath replaces the old file whole and keeps the
// permissions it was given; a new one gets those of a plain create.
TEST_F(OutputTest, RegeneratedFileKeepsItsPermissions) {
  const std::string file = dir / "program_a.ptp";
  hlm_test::write_file(file, "old\n");
  // The mode 0640 is set so that a kept mode can be told apart from one a fresh create would give.
  ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
  ASSERT_EQ(UF_SETUP_generate_program(setup, group, "MILL_3_AXIS", file.c_str(), 1), 0);
  // The first line "%" shows the old text was replaced, not appended to.
  EXPECT_EQ(read_lines(file).front(), "%");
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the
  // file-type bits.
  EXPECT_EQ(info.st_mode & 07777, 0640u);

  const std::string fresh = dir / "fresh.cls";
  ASSERT_EQ(UF_SETUP_generate_clsf(setup, group, "CLSF_STANDARD", fresh.c_str(), 1), 0);
  // umask can only be read by setting it, so the old mask is put straight back. With a mask of
  // 022, a fresh file is expected to be 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ASSERT_EQ(::stat(fresh.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0666u & ~mask);
  EXPECT_EQ(dir.entries(), (Lines{"fresh.cls", "program_a.ptp"})) << "no temporary file is left";
}

TEST_F(OutputTest, PositionsAreConvertedToTheOutputUnits) {
  const std::string metric_to_inch = dir / "inch.ptp";
  // On this metric part, output units 0 divide by 25.4: 25.4 mm gives 1.0000 and 5 mm gives
  // 0.19685, printed as 0.1969.
  ASSERT_EQ(UF_SETUP_generate_program(setup, group, "MILL_3_AXIS", metric_to_inch.c_str(), 0), 0);
  const Lines inch = read_lines(metric_to_inch);
  ASSERT_GE(inch.size(), 7u);
  EXPECT_EQ(inch[2], "G90 G20");
  EXPECT_EQ(inch[5], "G0 X1.0000 Y0.0000 Z0.1969");
  EXPECT_EQ(inch[6], "G1 X2.0000 Y-0.5000 Z0.1969");
  EXPECT_EQ(inch, toolpath_golden::kProgramANcInch);
  const std::string inch_cls = dir / "inch.cls";
  ASSERT_EQ(UF_SETUP_generate_clsf(setup, group, "CLSF_STANDARD", inch_cls.c_str(), 0), 0);
  EXPECT_EQ(read_lines(inch_cls), toolpath_golden::kProgramAClsInch);

  // Units 2 make the stored numbers inches, so output in millimetres multiplies by 25.4: the
  // origin 100 becomes 2540, 50 becomes 1270, 25.4 becomes 645.16 and 5 becomes 127.
  session().part->units = 2;
  const std::string inch_to_metric = dir / "metric.cls";
  ASSERT_EQ(UF_SETUP_generate_clsf(setup, group, "CLSF_STANDARD", inch_to_metric.c_str(), 1), 0);
  const Lines metric = read_lines(inch_to_metric);
  ASSERT_GE(metric.size(), 6u);
  EXPECT_EQ(metric[4],
            "MSYS/2540.0000,0.0000,1270.0000,0.0000000,1.0000000,0.0000000,"
            "-1.0000000,0.0000000,0.0000000");
  EXPECT_EQ(metric[5], "GOTO/645.1600,0.0000,127.0000");
}

TEST_F(OutputTest, FailedGenerationsWriteNothingAndSayWhy) {
  const std::string existing = dir / "kept.cls";
  hlm_test::write_file(existing, "old\n");
  const tag_t empty = add_program_group(root, "EMPTY");
  const std::string missing_dir = dir / "no/such/dir/out.cls";
  struct Case {
    const char* what;
    int status;
    std::string text;
    std::function<int()> call;
  };
  // Each case has one bad input and keeps the rest valid. All but the two path cases aim at the
  // existing file, which must survive unchanged.
  const std::vector<Case> cases = {
      {"unknown post", kUnknownPost, "No post-processor named FANUC_5X",
       [&] { return UF_SETUP_generate_program(setup, group, "FANUC_5X", existing.c_str(), 1); }},
      {"unknown format", kUnknownClsfFormat, "Unknown CLSF format CLSF_ISO",
       [&] { return UF_SETUP_generate_clsf(setup, group, "CLSF_ISO", existing.c_str(), 1); }},
      {"empty group", kNothingToOutput, "Group EMPTY has no operations",
       [&] { return UF_SETUP_generate_clsf(setup, empty, "CLSF_STANDARD", existing.c_str(), 1); }},
      {"output units", kBadArgument, "Output units 2 are not 0 or 1",
       [&] { return UF_SETUP_generate_clsf(setup, group, "CLSF_STANDARD", existing.c_str(), 2); }},
      {"not the setup", kUnknownObject, "Object " + std::to_string(group) + " is not the CAM setup",
       [&] { return UF_SETUP_generate_clsf(group, group, "CLSF_STANDARD", existing.c_str(), 1); }},
      {"unwritable directory", kCannotWrite,
       "Cannot write file " + missing_dir + ": No such file or directory",
       [&] {
         // The missing intermediate directories make the open fail with the system's "No such file
         // or directory" text.
         return UF_SETUP_generate_clsf(setup, group, "CLSF_STANDARD", missing_dir.c_str(), 1);
       }},
      {"path is a directory", kCannotWrite, "Cannot write file " + dir.path() + ": Is a directory",
       [&] {
         // The target is the directory itself, so the open fails with "Is a directory".
         return UF_SETUP_generate_program(setup, group, "MILL_3_AXIS", dir.path().c_str(), 1);
       }},
  };
  for (const Case& c : cases) {
    const int status = c.call();
    EXPECT_EQ(status, c.status) << c.what;
    // fail_message turns the returned status into the text recorded for that failure.
    EXPECT_EQ(fail_message(status), c.text) << c.what;
  }
  EXPECT_EQ(read_lines(existing), Lines{"old"}) << "a failed generation leaves the file alone";
  EXPECT_EQ(dir.entries(), Lines{"kept.cls"}) << "and leaves no temporary file";
}

TEST_F(OutputTest, GenerationNeedsTheCamSession) {
  // With the CAM session marked uninitialised, generation fails before any file is created.
  session().cam.initialized = false;
  const std::string file = dir / "out.cls";
  EXPECT_EQ(UF_SETUP_generate_clsf(setup, group, "CLSF_STANDARD", file.c_str(), 1),
            kCamNotInitialized);
  EXPECT_FALSE(std::filesystem::exists(file));
}

// Numbers far beyond a fixed buffer's width (the document accepts any finite
// number) are written whole, exactly as printf writes them, and never wrap.
TEST_F(OutputTest, HugeNumbersAreWrittenWholeAndExact) {
  const tag_t huge = add_program_group(root, "HUGE");
  // Printed with %.4f, these origins run to hundreds of integral digits, far past any fixed
  // buffer.
  const tag_t far = add_csys("FAR", {1, 0, 0, 0, 1, 0, 0, 0, 1}, {1e60, -2.5e300, 0});
  const tag_t far_group = add_geometry_group(geometry_root, "FAR_MCS", far);
  // Kind 1 keeps the tool number in p12: 1e10 is past int.
  const tag_t big_tool =
      add_tool("BIG", params({1, 1e100, 1, 60, 0, 0, 40, 4, kNotSet, 0, 0, 0, 1e10}));
  // -1.7976931348623157e308 is the most negative finite double.
  add_operation(huge, "OP_FAR", big_tool, far_group, {{1e59, -1.7976931348623157e308, 0.25}});
  const std::string cls = dir / "huge.cls";
  ASSERT_EQ(UF_SETUP_generate_clsf(setup, huge, "CLSF_STANDARD", cls.c_str(), 1), 0);
  const Lines lines = read_lines(cls);
  // The 8 lines are UNITS, TOOL PATH, TLDATA, LOADTL, MSYS, GOTO, END-OF-PATH and FINI.
  ASSERT_EQ(lines.size(), 8u);
  // The prefix before ",1.0000," (p2) holds the kind and p1, so only 1e100's text is compared.
  EXPECT_EQ(lines[2].substr(0, lines[2].find(",1.0000,")),
            "TLDATA/1," + printf_text("%.4f", 1e100));
  // 1e10 is past int's range, yet all of its digits are written.
  EXPECT_EQ(lines[3], "LOADTL/10000000000");
  EXPECT_EQ(lines[4], "MSYS/" + printf_text("%.4f", 1e60) + "," + printf_text("%.4f", -2.5e300) +
                          ",0.0000,1.0000000,0.0000000,0.0000000,0.0000000,1.0000000,0.0000000");
  EXPECT_EQ(lines[5], "GOTO/" + printf_text("%.4f", 1e59) + "," +
                          printf_text("%.4f", -1.7976931348623157e308) + ",0.2500");

  const std::string ptp = dir / "huge.ptp";
  ASSERT_EQ(UF_SETUP_generate_program(setup, huge, "MILL_3_AXIS", ptp.c_str(), 1), 0);
  EXPECT_EQ(read_lines(ptp),
            (Lines{"%", "(POST MILL_3_AXIS)", "G90 G21", "(OPERATION OP_FAR)", "T10000000000 M6",
                   "G0 X" + printf_text("%.4f", 1e59) + " Y" +
                       printf_text("%.4f", -1.7976931348623157e308) + " Z0.2500",
                   "M30", "%"}));
}

// A tool's kind and number are whole numbers in the files: the value's whole
// part toward zero, every digit, at any magnitude.
TEST_F(OutputTest, ToolKindsAndNumbersAreWholeAtAnyMagnitude) {
  struct Case {
    double kind;
    double number;  // at p12
    std::string tldata_kind;
    std::string loadtl;
  };
  // Whole parts go toward zero, so -0.5 gives "0", not "-0", and kNotSet gives 0. A kind outside
  // the table has no number slot, so LOADTL is 0.
  const std::vector<Case> cases = {
      {1, 7.9, "1", "7"},
      {1, -7.9, "1", "-7"},
      {1, -0.5, "1", "0"},
      {1, 2147483648.0, "1", "2147483648"},
      {1, 1e10, "1", "10000000000"},
      {1, -1e10, "1", "-10000000000"},
      {1, kNotSet, "1", "0"},
      {1e10, 7, "10000000000", "0"},  // no kind of the table: no tool number
      {-3e9, 7, "-3000000000", "0"},
      {1e300, 7, printf_text("%.0f", 1e300), "0"},
  };
  int index = 0;
  for (const Case& c : cases) {
    // Each case gets its own names, so its group, tool and files never collide with another
    // case's.
    const std::string name = "K" + std::to_string(index++);
    const tag_t group_k = add_program_group(root, "G" + name);
    const tag_t tool =
        add_tool("T" + name, params({c.kind, 10, 0, 50, 0, 0, 30, 2, kNotSet, 0, 0, 0, c.number}));
    add_operation(group_k, "OP" + name, tool, NULL_TAG, {{0, 0, 0}});
    const std::string cls = dir / (name + ".cls");
    ASSERT_EQ(UF_SETUP_generate_clsf(setup, group_k, "CLSF_STANDARD", cls.c_str(), 1), 0);
    const Lines lines = read_lines(cls);
    ASSERT_GE(lines.size(), 4u);
    // The tool kind is the text before TLDATA's first comma.
    EXPECT_EQ(lines[2].substr(0, lines[2].find(',')), "TLDATA/" + c.tldata_kind) << name;
    EXPECT_EQ(lines[3], "LOADTL/" + c.loadtl) << name;
    const std::string ptp = dir / (name + ".ptp");
    ASSERT_EQ(UF_SETUP_generate_program(setup, group_k, "MILL_3_AXIS", ptp.c_str(), 1), 0);
    const Lines program = read_lines(ptp);
    ASSERT_GE(program.size(), 5u);
    EXPECT_EQ(program[4], "T" + c.loadtl + " M6") << name;
  }
}

// A converted position past the largest number has no text: the generation
// fails and writes nothing rather than "inf".
TEST_F(OutputTest, PositionBeyondTheRangeOfTheOutputUnitsFails) {
  // Units 2 make the part inch, so millimetre output multiplies 1e308 by 25.4, past the largest
  // double.
  session().part->units = 2;
  const tag_t wide = add_program_group(root, "WIDE");
  add_operation(wide, "OP_WIDE", NULL_TAG, NULL_TAG, {{1e308, 0, 0}});
  const std::string file = dir / "wide.cls";
  const int status = UF_SETUP_generate_clsf(setup, wide, "CLSF_STANDARD", file.c_str(), 1);
  EXPECT_EQ(status, kBadArgument);
  EXPECT_EQ(fail_message(status),
            "Operation OP_WIDE has a position too large for the output units");
  EXPECT_FALSE(std::filesystem::exists(file));
  // In the part's own units the same position is written.
  ASSERT_EQ(UF_SETUP_generate_clsf(setup, wide, "CLSF_STANDARD", file.c_str(), 0), 0);
  EXPECT_EQ(read_lines(file)[3], "GOTO/" + printf_text("%.4f", 1e308) + ",0.0000,0.0000");
}

// Names from the document stay inside their record: a line break cannot
// start a line, and a name cannot close or open a G-code comment.
TEST_F(OutputTest, NamesStayInsideTheirRecord) {
  // In the NC text a ")" becomes "]", a "(" becomes "[" and a line break becomes "?", so no name
  // can end the comment or start a new block.
  session().cam.post_names.push_back("P)\nM30\n(");
  const tag_t hostile = add_program_group(root, "HOSTILE");
  const tag_t tool = add_tool("EM\r\nGOTO/9,9,9\t(x)", params({2, 5, 0, 40, 118, 20, 2}));
  add_operation(hostile, "X)\nG0 X999 Y999 Z-999\n(Y", tool, NULL_TAG, {{1, 2, 3}});
  // The explicit length of 8 keeps the NUL inside the name rather than ending it there.
  add_operation(hostile, std::string("NUL\0DEL\x7f", 8), NULL_TAG, NULL_TAG, {{4, 5, 6}});

  const std::string ptp = dir / "hostile.ptp";
  ASSERT_EQ(UF_SETUP_generate_program(setup, hostile, "P)\nM30\n(", ptp.c_str(), 1), 0);
  EXPECT_EQ(read_lines(ptp), (Lines{
                                 "%",
                                 "(POST P]?M30?[)",
                                 "G90 G21",
                                 "(OPERATION X]?G0 X999 Y999 Z-999?[Y)",
                                 "T0 M6",
                                 "G0 X1.0000 Y2.0000 Z3.0000",
                                 "(OPERATION NUL?DEL?)",
                                 "G0 X4.0000 Y5.0000 Z6.0000",
                                 "M30",
                                 "%",
                             }));

  const std::string cls = dir / "hostile.cls";
  ASSERT_EQ(UF_SETUP_generate_clsf(setup, hostile, "CLSF_STANDARD", cls.c_str(), 1), 0);
  const Lines lines = read_lines(cls);
  // The 12 lines are UNITS, then TOOL PATH, TLDATA, LOADTL, MSYS, GOTO and END-OF-PATH for the
  // first operation, then TOOL PATH, MSYS, GOTO and END-OF-PATH for the second, and FINI.
  ASSERT_EQ(lines.size(), 12u);
  // In CLS text the parentheses stay, and each control character, "\r" and "\n" each, becomes "?".
  EXPECT_EQ(lines[1], "TOOL PATH/X)?G0 X999 Y999 Z-999?(Y,TOOL,EM??GOTO/9,9,9?(x)");
  EXPECT_EQ(lines[5], "GOTO/1.0000,2.0000,3.0000");
  EXPECT_EQ(lines[7], "TOOL PATH/NUL?DEL?,TOOL,NONE");
  // Exactly two GOTO records means no name text started a record of its own.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& line) { return line.starts_with("GOTO/"); }),
            2);
}

}  // namespace
