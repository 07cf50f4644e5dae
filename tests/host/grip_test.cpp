// The tool-describing program: its file, its argument contract and the rows
// it fills from the part's tools.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host_fixture.h"
#include "internal.h"
#include "sim.h"
#include "uf.h"

namespace {

using namespace hlm::sim;
using hlm_host_test::fail_message;
using hlm_host_test::HostTest;
using hlm_test::TempDir;

// kTools is the slot count of each array the tool library passes, and kRow is the number of values
// per tool.
constexpr int kTools = 300;
constexpr int kRow = 19;

// The three arguments as the tool library passes them.
struct GripArguments {
  // The count travels as a double, because it is passed as a GRIP number.
  double count = 0.0;
  // The names form one flat buffer in which slot i starts at i * UF_MAX_NAME_BUFSIZE.
  std::vector<char> names = std::vector<char>(kTools * UF_MAX_NAME_BUFSIZE, '\0');
  std::vector<double> rows = std::vector<double>(kTools * kRow, 0.0);
  UF_args_t args[3];

  // strcpy relies on each name fitting its slot. Only the first tool_names.size() slots are
  // filled, and the rest stay zeroed.
  explicit GripArguments(const std::vector<std::string>& tool_names) {
    for (std::size_t i = 0; i < tool_names.size(); ++i) {
      std::strcpy(&names[i * UF_MAX_NAME_BUFSIZE], tool_names[i].c_str());
    }
    count = static_cast<double>(tool_names.size());
    // Each length gives an element count, and the type must match the contract that
    // ArgumentsMustFollowTheContract checks.
    args[0] = {UF_GRIP_NUMBER, 0, &count};
    args[1] = {UF_GRIP_STRING_ARRAY, kTools, names.data()};
    args[2] = {UF_GRIP_NUMBER_ARRAY, kTools * kRow, rows.data()};
  }
  // Row i is the slice from i * 19 up to (i + 1) * 19 of the flat rows buffer.
  std::vector<double> row(int i) const {
    return {rows.begin() + i * kRow, rows.begin() + (i + 1) * kRow};
  }
};

class GripTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    create_part("/parts/bracket.prt", 1);
    program = dir / "hlmgettoollist.grx";
    // The program's content is a placeholder; the tests depend only on whether the path is an
    // existing file.
    hlm_test::write_file(program, "GRIP\n");
    // EM10 is kNotSet everywhere except slots 0, 1 and 11. DR5 is 1.5 everywhere except slot 0, so
    // every slot of each row can be told apart.
    em10.fill(kNotSet);
    em10[0] = 2;
    em10[1] = 10;
    em10[11] = 4;
    add_tool("EM10", em10);
    dr5.fill(1.5);
    dr5[0] = 1;
    add_tool("DR5", dr5);
  }

  TempDir dir;
  std::string program;
  std::array<double, 19> em10{}, dr5{};
};

TEST_F(GripTest, RowsDescribeTheNamedTools) {
  // The lower-case "em10" must still find EM10, and the name in the middle matches no tool.
  GripArguments a({"em10", "NOSUCH", "DR5"});
  ASSERT_EQ(UF_call_grip(program.c_str(), 3, a.args), 0);
  EXPECT_EQ(a.count, 3.0);
  EXPECT_EQ(a.row(0), std::vector<double>(em10.begin(), em10.end()))
      << "names match without regard to case";
  // An unknown tool gets a row of kNotSet with 0 in slot 0.
  std::vector<double> unknown(kRow, kNotSet);
  unknown[0] = 0.0;
  EXPECT_EQ(a.row(1), unknown);
  EXPECT_EQ(a.row(2), std::vector<double>(dr5.begin(), dr5.end()));
  EXPECT_EQ(a.row(3), std::vector<double>(kRow, 0.0)) << "rows past the count stay as passed";
  EXPECT_STREQ(&a.names[0], "em10") << "names come back as passed";
}

TEST_F(GripTest, ACountOfZeroOrLessIsAFailedRun) {
  // A count of 0, -1, or 301 (one past kTools) runs without error. The count comes back as 0 and
  // no row is written.
  for (double count : {0.0, -1.0, 301.0}) {
    GripArguments a({"EM10"});
    a.count = count;
    EXPECT_EQ(UF_call_grip(program.c_str(), 3, a.args), 0) << count;
    EXPECT_EQ(a.count, 0.0) << count;
    EXPECT_EQ(a.row(0), std::vector<double>(kRow, 0.0)) << count;
  }
}

TEST_F(GripTest, TheProgramFileMustExist) {
  GripArguments a({"EM10"});
  const std::string missing = dir / "nothere.grx";
  const int status = UF_call_grip(missing.c_str(), 3, a.args);
  EXPECT_EQ(status, kGripProgramMissing);
  EXPECT_EQ(fail_message(status), "GRIP program not found: " + missing);
  // The path exists but is a directory, and it is reported as missing.
  EXPECT_EQ(UF_call_grip(dir.path().c_str(), 3, a.args), kGripProgramMissing)
      << "a directory is not a program";
  EXPECT_EQ(a.count, 1.0) << "nothing ran";
}

TEST_F(GripTest, ArgumentsMustFollowTheContract) {
  struct Case {
    const char* what;
    int count;
    int arg;
    int type;
    int length;
  };
  // Each case bends one argument's type or length, or passes two or four arguments. The lengths
  // one short of kTools or kTools * kRow are rejected.
  const Case cases[] = {
      {"two arguments", 2, 0, UF_GRIP_NUMBER, 0},
      {"four arguments", 4, 0, UF_GRIP_NUMBER, 0},
      {"count not a number", 3, 0, UF_GRIP_NUMBER_ARRAY, 0},
      {"names not texts", 3, 1, UF_GRIP_NUMBER_ARRAY, kTools},
      {"too few names", 3, 1, UF_GRIP_STRING_ARRAY, kTools - 1},
      {"rows not numbers", 3, 2, UF_GRIP_STRING_ARRAY, kTools * kRow},
      {"too few rows", 3, 2, UF_GRIP_NUMBER_ARRAY, kTools * kRow - 1},
  };
  for (const Case& c : cases) {
    GripArguments a({"EM10"});
    // A fourth copy of the rows argument is present so that the four-argument case reads valid
    // memory.
    UF_args_t four[4] = {a.args[0], a.args[1], a.args[2], a.args[2]};
    four[c.arg].type = c.type;
    four[c.arg].length = c.length;
    const int status = UF_call_grip(program.c_str(), c.count, four);
    EXPECT_EQ(status, kGripBadArguments) << c.what;
    EXPECT_EQ(a.count, 1.0) << c.what;
    EXPECT_EQ(a.row(0), std::vector<double>(kRow, 0.0)) << c.what;
  }
  GripArguments a({"EM10"});
  // A null address for the rows is rejected, and so is a null argument array.
  a.args[2].address = nullptr;
  EXPECT_EQ(UF_call_grip(program.c_str(), 3, a.args), kGripBadArguments);
  EXPECT_EQ(UF_call_grip(program.c_str(), 3, nullptr), kGripBadArguments);
}

TEST_F(GripTest, NamesAreReadNoFurtherThanTheirSlot) {
  GripArguments a({"EM10"});
  std::memset(a.names.data(), 'x', UF_MAX_NAME_BUFSIZE);  // no terminating NUL in slot 0
  // One tool's name fills the slot less one byte, and the other's fills the whole slot. Row 0 must
  // match neither of them.
  add_tool(std::string(UF_MAX_NAME_LEN, 'x'), em10);
  add_tool(std::string(UF_MAX_NAME_BUFSIZE, 'x'), em10);
  ASSERT_EQ(UF_call_grip(program.c_str(), 3, a.args), 0);
  std::vector<double> unknown(kRow, kNotSet);
  unknown[0] = 0.0;
  EXPECT_EQ(a.row(0), unknown) << "an unterminated name is no tool's name";
}

}  // namespace
