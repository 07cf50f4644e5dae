// The tool library file: the whole step from the CAM setup to the file, its
// frame, and what is left when the file cannot be written.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>
#include <vector>

#include "common/atomic_file.h"
#include "plugin_test_util.h"
#include "sim.h"
#include "tool_records/tool_library_golden.h"
#include "tool_records/tool_records_test_util.h"
#include "tools/tool_host_fixture.h"
#include "tools/tool_library.h"
#include "uf_ui.h"

using namespace hlm;

namespace {

using hlm_test::Message;
using hlm_test::messages;
using hlm_test::read_file;
using Messages = std::vector<Message>;
using tools_test::grip_row;
using tools_test::lines;
using tools_test::ToolHostTest;

// Gives the tool library tests a two-tool setup and the expected form of a write failure message.
class TlsFileTest : public ToolHostTest {
 protected:
  // A drill and a button insert, used by one operation each.
  void add_two_tools() {
    using namespace hlm::sim;
    // Row position 0 holds the kind: 2 for the drill and 301 for the button insert.
    const tag_t group = add_program_group(root(), "PROGRAM");
    add_operation(
        group, "DRILLING",
        add_tool(
            "DRILL_10",
            grip_row({{0, 2}, {1, 10}, {2, 0}, {3, 50}, {4, 118}, {5, 30}, {6, 2}, {8, -939}})),
        NULL_TAG);
    add_operation(
        group, "FACING",
        add_tool(
            "BTN",
            grip_row({{0, 301}, {1, 0.8}, {2, 1}, {3, 20}, {4, 25}, {7, 10}, {8, 20}, {13, 12}})),
        NULL_TAG);
  }

  // The failure names the step, the path and the cause.
  static Message write_error(const char* step, const std::string& path, const std::string& cause) {
    // Write failures read like "Can't open <path>: <cause>" and are shown at the cursor.
    return {"Error!!!", std::string(step) + " " + path + ": " + cause, UF_UI_MSG_POS_CURSOR};
  }
};

using tools_golden::kTwoToolFile;

// Both tools lack a number of their own, kind 2 in p11 and kind 301 in p12, so the pass numbers
// them 1 and 2. The drill's teeth come from p6 (2), and kind 301 gets holder 1.
TEST_F(TlsFileTest, TwoToolsMakeTheWholeFile) {
  add_two_tools();
  const std::string path = dir / "part.tls";
  const std::vector<ToolRecord> tools = makeTlsFile(path, 1);
  const std::size_t count = tools.size();
  EXPECT_EQ(read_file(path), kTwoToolFile);
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(tools[0].tool_number, 1);
  EXPECT_EQ(tools[1].tool_number, 2);
  EXPECT_EQ(tools[0].teeth, 2);
  EXPECT_EQ(tools[1].holder, 1);
  EXPECT_EQ(messages(), Messages{});
  // The temporary file was renamed into place: nothing else is left.
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"part.tls", "vendor"}));
}

// Kind 6 is reported at the cursor, yet it still gets number 1 and a block holding only its name
// and units.
TEST_F(TlsFileTest, UnsupportedToolGetsOnlyItsIdentification) {
  using namespace hlm::sim;
  add_operation(root(), "ODD", add_tool("ODD_6", grip_row({{0, 6}, {9, 4}})), NULL_TAG);
  const std::string path = dir / "odd.tls";
  const std::vector<ToolRecord> tools = makeTlsFile(path, 2);
  const std::size_t count = tools.size();
  EXPECT_EQ(read_file(path), lines({"HALMOR Tool Library File", "Version-5.2", "",
                                    "TOOLID \"ODD_6\" {", "\tUNITS INCH", "", "", "}"}));
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(tools[0].tool_number, 1);
  EXPECT_EQ(
      messages(),
      (Messages{{"Error!!!", "Sorry makeTlsFile currently cannot work with a tool type = 6.000000",
                 UF_UI_MSG_POS_CURSOR}}));
}

TEST_F(TlsFileTest, FailedDescriptionWritesNoFile) {
  hlm::sim::add_operation(root(), "ROUGH", hlm::sim::add_tool("EM10", grip_row({{0, 2}})),
                          NULL_TAG);
  // When the describing program fails, no file is written: the earlier text stays, no tools come
  // back, and the error is shown at the top.
  hlm::sim::fail_call("UF_call_grip", 4711);
  const std::string path = dir / "none.tls";
  hlm_test::write_file(path, "earlier\n");
  const std::vector<ToolRecord> tools = makeTlsFile(path, 1);
  const std::size_t count = tools.size();
  EXPECT_EQ(read_file(path), "earlier\n");
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(messages(), (Messages{{"Error!!!", "Error in hlmgettoollist.grx", UF_UI_MSG_POS_TOP}}));
}

// With no tools, the file is still replaced, and holds only the three frame lines.
TEST_F(TlsFileTest, OperationsWithoutToolsGiveALibraryWithoutTools) {
  hlm::sim::add_operation(root(), "PROBE", NULL_TAG, NULL_TAG);
  const std::string path = dir / "none.tls";
  hlm_test::write_file(path, "earlier\n");
  const std::vector<ToolRecord> tools = makeTlsFile(path, 1);
  EXPECT_TRUE(tools.empty());
  EXPECT_EQ(read_file(path), lines({"HALMOR Tool Library File", "Version-5.2", ""}));
  EXPECT_EQ(messages(), Messages{});
}

// In every case the tools are still returned, numbered, and one message names the step, the path
// and the cause.
TEST_F(TlsFileTest, UnwritableFileKeepsTheEarlierOneAndHandsOnTheTools) {
  struct Case {
    const char* what;
    std::string path;
    bool earlier_file;
    bool fail_part_way;
    Message shown;
  };
  const std::string full = dir / "full/part.tls";
  const Case cases[] = {
      {"directory that does not exist", dir / "missing/part.tls", false, false,
       write_error("Can't open", dir / "missing/part.tls", "No such file or directory")},
      {"disk full part-way", full, true, true,
       write_error("Can't write", full, "No space left on device")},
      {"disk full device", "/dev/full", false, false,
       write_error("Can't write", "/dev/full", "No space left on device")},
      {"a directory", dir / "vendor", false, false,
       write_error("Can't open", dir / "vendor", "it is a directory, not a regular file")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Running SetUp again gives each case a fresh part and CAM setup, so the operations are not
    // added twice.
    SetUp();
    add_two_tools();
    const std::string earlier = "earlier tool library\n";
    if (c.earlier_file) hlm_test::write_file(c.path, earlier);
    // Far enough for the frame and part of the first block.
    if (c.fail_part_way) simulate_full_disk_after(100, ENOSPC);
    const std::vector<ToolRecord> tools = makeTlsFile(c.path, 1);
    // The full-disk simulation is turned off at once so it cannot reach later cases.
    simulate_full_disk_after(std::nullopt);
    EXPECT_EQ(messages(), Messages{c.shown});
    ASSERT_EQ(tools.size(), 2u);
    EXPECT_EQ(tools[1].name, "BTN");
    EXPECT_EQ(tools[1].tool_number, 2);
    if (c.earlier_file) {
      EXPECT_EQ(read_file(c.path), earlier);
      // Nothing half-written is left beside it.
      EXPECT_EQ(hlm_test::directory_entries(std::filesystem::path(c.path).parent_path()),
                std::vector<std::string>{"part.tls"});
    }
  }
  // The "/dev/full" case must not replace the device, and the missing folder must not be created.
  struct stat info {};
  ASSERT_EQ(stat("/dev/full", &info), 0);
  EXPECT_TRUE(S_ISCHR(info.st_mode)) << "the device must stay a device";
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

TEST_F(TlsFileTest, MoreThanMaximumToolsGoOnWithTheFirst300) {
  using namespace hlm::sim;
  const tag_t group = add_program_group(root(), "MANY");
  // kMaxTools + 1 operations, each with its own tool, give one tool more than the limit.
  for (int i = 0; i < kMaxTools + 1; ++i) {
    const std::string name = "T" + std::to_string(i);
    add_operation(group, "OP" + std::to_string(i),
                  add_tool(name, grip_row({{0, 2}, {1, 1}, {3, 10}})), NULL_TAG);
  }
  const std::string path = dir / "many.tls";
  const std::vector<ToolRecord> tools = makeTlsFile(path, 1);
  const std::size_t count = tools.size();
  EXPECT_EQ(messages(), (Messages{{"Error!!!", "You have more than the maximum number of tools",
                                   UF_UI_MSG_POS_TOP}}));
  EXPECT_EQ(count, static_cast<std::size_t>(kMaxTools));
  // The list stops at the limit: the last tool kept is T299, numbered 300, and T300 is left out.
  EXPECT_EQ(tools[kMaxTools - 1].name, "T299");
  EXPECT_EQ(tools[kMaxTools - 1].tool_number, 300);
  const std::string text = read_file(path);
  std::size_t blocks = 0;
  // This counts each occurrence of a TOOLID block opening, stepping one character past each match.
  for (std::size_t at = 0; (at = text.find("TOOLID \"", at)) != std::string::npos; ++at) ++blocks;
  EXPECT_EQ(blocks, 300u);
  EXPECT_NE(text.find("TOOLID \"T299\" {"), std::string::npos);
  EXPECT_EQ(text.find("TOOLID \"T300\""), std::string::npos);
}

}  // namespace
