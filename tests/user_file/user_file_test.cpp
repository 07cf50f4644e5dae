// Whole user files, byte for byte, for the main kinds of run; the failure
// paths of writing it.
#include "user_file/user_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "session/attribute_titles.h"
#include "user_file/user_file_test_util.h"

using namespace hlm;

namespace usr_test {
namespace {

using usr_golden::csys_entry;
using usr_golden::kStockType;

// --- APT, metric, polygon models, several MCS --------------------------------

TEST_F(UsrFileTest, AptMetricWithPolygonModelsAndSeveralMcs) {
  add_mcs("MCS_SIDE", kTurnedZ90, {10, -20.5, 30.25});
  add_mcs("MCS_TILT", {1, 0, 0, 0, 0, 1, 0, -1, 0}, {0.0000004, 1.0000006, -3});
  build_mcs_list();
  const std::string stock = add_model_file(ModelKind::kStock, "bracket_stk.dsn");
  const std::string fixture = add_model_file(ModelKind::kFixture, "bracket_fxt.dsn");
  const std::string design = add_model_file(ModelKind::kDesign, "bracket_dsn.dsn");
  const std::string cls1 = dir_ / "bracket_PROGRAM.cls";
  set_toolpaths({cls1, "/nc/by hand.cls"});
  // A work view turned about Z: read by columns, its X axis is (0, -1, 0).
  sim::session().part->work_view = {0, 1, 0, -1, 0, 0, 0, 0, 1};
  tools_[0] = {"T1_MILL", 7.0, {}, 0, 4};

  const std::string text = run(1, 1);

  expect_lines(text, usr_golden::apt_metric_file(tls_path_, cls1, stock, fixture, design));
  EXPECT_TRUE(shown().empty());
}

// --- G-code, inch, STL models, the template's tool library -------------------

TEST_F(UsrFileTest, GcodeInchWithStlModelsAndToolChangeList) {
  set_process_tp_type(1);
  set_output_file_type(1);
  set_toggle_tls(1);
  const std::string machine = dir_ / "mill.mch";
  write_file(
      machine,
      "Halmor Machine\nCOMPONENT \"Vise Stock\"\nCOMPTYPE \"STOCK\"\n"
      "COMPONENT \"Vise\"\nCOMPTYPE \"FIXTURE\"\nCOMPONENT \"Table\"\nCOMPTYPE \"DESIGN\"\n");
  get_machine_component_names(machine);
  const std::string stock = add_model_file(ModelKind::kStock, "bracket_stk.stl");
  const std::string fixture = add_model_file(ModelKind::kFixture, "bracket_fxt.stl");
  const std::string design = add_model_file(ModelKind::kDesign, "bracket_dsn.stl");
  build_mcs_list();  // one MCS: named in the toolpath list, no table
  const std::string ptp = dir_ / "bracket_PROGRAM.ptp";
  set_toolpaths({ptp});
  tools_[0] = {"END_MILL_10", 7.0, {}, 0, 4};   // teeth, no holder
  tools_[1] = {"OD_TURN", 2.5, {}, 1, 0};       // holder, no teeth
  tools_[2] = {"PROBE", 0.0, {}, 0, 0};         // neither
  tools_[3] = {"GROOVE_3", 12.0, {}, 1, 2};     // both
  tools_[4] = {"NOT_COUNTED", 99.0, {}, 1, 1};  // beyond the count

  const std::string text = run(2, 4);

  expect_lines(text, usr_golden::gcode_inch_file(ptp, stock, fixture, design));
}

// --- G-code in work coordinates: the coordinate-system tables ---------------

class WcsTablesTest : public UsrFileTest {
 protected:
  void SetUp() override {
    UsrFileTest::SetUp();
    set_process_tp_type(1);
    set_output_file_coordinate(2);
    add_mcs("MCS_SIDE", kTurnedZ90, {10, 0, 0});
    build_mcs_list();
    set_wcs(kTurnedZ90, {100, 50, 0});
    set_current_program_attributes("PROGRAM", dialog_);
    add_model_file(ModelKind::kStock, "bracket_stk.dsn");
  }

  std::vector<std::string> saved_names() {
    std::vector<std::string> names;
    for (const WcsEntry& entry : get_wcs_list()) names.push_back(entry.name);
    return names;
  }

  // The lines after the views up to the toolpath matrix line.
  std::vector<std::string> tables(const std::string& text) {
    std::vector<std::string> out;
    bool in = false;
    for (const std::string& line : lines_of(text)) {
      if (line.starts_with("PROCESS_TP_MATRIX")) break;
      if (in) out.push_back(line);
      if (line == "\t\t\t\t\t\tEND_VIEW_DEFINITIONS") in = true;
    }
    return out;
  }
};

TEST_F(WcsTablesTest, WholeFileNamesTheMachineSetupAndTheProgramWcs) {
  // An earlier run saved a system at (10, 0, 0) with the absolute axes.
  Frame old = kIdentityFrame;
  old[9] = 10;
  save_current_wcs("WCS_OLD", old);
  set_toolpaths({"/nc/bracket_PROGRAM.ptp"});

  const std::string text = run();

  expect_lines(text, usr_golden::gcode_work_coordinates_file(
                         tls_path_, "/nc/bracket_PROGRAM.ptp",
                         usr_golden::stock_file("POLY", dir_ / "bracket_stk.dsn", "MILLIMETER")));
  EXPECT_EQ(saved_names(), (std::vector<std::string>{"WCS_OLD", "WCS_PROGRAM"}));
}

TEST_F(WcsTablesTest, WholeFileWithTheDefaultStock) {
  // The same run without a stock model file: the part's box stands in.
  Frame old = kIdentityFrame;
  old[9] = 10;
  save_current_wcs("WCS_OLD", old);
  set_toolpaths({"/nc/bracket_PROGRAM.ptp"});
  reset_model_file_names();

  const std::string text = run();

  expect_lines(text, usr_golden::gcode_work_coordinates_file(tls_path_, "/nc/bracket_PROGRAM.ptp",
                                                             usr_golden::wcs_turned_stock_block()));
  EXPECT_TRUE(shown().empty());
}

TEST_F(WcsTablesTest, TheProgramWcsIsSavedOnlyOnceTheUserFileIsOpen) {
  // A user file that cannot be opened (its folder is missing, or it is a
  // FIFO) leaves the part's list as it was, count included.
  std::filesystem::create_directory(dir_ / "fifo_folder");
  ASSERT_EQ(mkfifo((dir_ / "fifo_folder/bracket.usr").c_str(), 0644), 0);
  for (const std::string& path : {dir_ / "missing/bracket.usr", dir_ / "fifo_folder/bracket.usr"}) {
    SCOPED_TRACE(path);
    // Not run(), which reads the file back (a FIFO would hold the read).
    EXPECT_FALSE(makeUsrFile(part_, dialog_, path, tls_path_, 1, {}, 0));
    EXPECT_EQ(saved_names(), std::vector<std::string>{});
    EXPECT_EQ(sim::attribute(std::string(titles::kWcsCount)), std::nullopt);
  }
  // Once it opens, the WCS is saved.
  usr_path_ = dir_ / "bracket.usr";
  run();
  EXPECT_EQ(saved_names(), (std::vector<std::string>{"WCS_PROGRAM"}));
}

TEST_F(WcsTablesTest, ProgramWcsIsSavedOnceAndOnlyWhenItsMatrixIsNew) {
  const std::string first = run();
  ASSERT_EQ(saved_names(), (std::vector<std::string>{"WCS_PROGRAM"}));
  const auto program_entry = [] { return &get_wcs_list().front(); };
  const Frame saved_matrix = program_entry()->matrix;

  // Same WCS again: the saved entry is recognised by its matrix, written
  // once as the current WCS, and the list stays as it was.
  const std::string second = run();
  EXPECT_EQ(second, first);
  EXPECT_EQ(saved_names(), (std::vector<std::string>{"WCS_PROGRAM"}));

  // Another program on the same WCS: the matrix is held under WCS_PROGRAM
  // already, so WCS_ROUGH is written but not saved.
  set_current_program_attributes("ROUGH", dialog_);
  const std::string third = run();
  EXPECT_EQ(saved_names(), (std::vector<std::string>{"WCS_PROGRAM"}));
  std::vector<std::string> rough = csys_entry("WCS_ROUGH", kStockType, "0 0 0", "0 0 0");
  rough.push_back("\t\t\t\t\t\tEND_CSYS_LIST");
  const auto third_tables = tables(third);
  ASSERT_GE(third_tables.size(), rough.size());
  EXPECT_EQ(std::vector<std::string>(third_tables.end() - rough.size(), third_tables.end()), rough);
  EXPECT_EQ(third.find("= WCS_PROGRAM\n"), std::string::npos);

  // The program's WCS moved: the old entry of that name is not written and
  // takes the new matrix.
  set_current_program_attributes("PROGRAM", dialog_);
  set_wcs(sim::kIdentity9, {0, 0, 5});
  const std::string fourth = run();
  EXPECT_EQ(saved_names(), (std::vector<std::string>{"WCS_PROGRAM"}));
  EXPECT_NE(program_entry()->matrix, saved_matrix);
  Frame moved = kIdentityFrame;
  moved[11] = 5;
  EXPECT_EQ(program_entry()->matrix, moved);
  int program_entries = 0;
  for (const std::string& line : tables(fourth))
    program_entries += line == "\t\t\t\t\t\t    NAME\t\t= WCS_PROGRAM";
  EXPECT_EQ(program_entries, 1);
}

TEST_F(WcsTablesTest, WithoutProgramGroupNoTableIsWritten) {
  release_current_program_attributes();
  const std::string text = run();
  EXPECT_TRUE(tables(text).empty());
  EXPECT_EQ(shown(), (std::vector<Shown>{{"acknowledge", "", "No operation is selected."}}));
  EXPECT_TRUE(saved_names().empty());
  EXPECT_TRUE(text.ends_with("PROCESS_TP_MATRIX \t\tTPMAT\t\tignore\nEND_USER_FILE\n"));
}

TEST_F(WcsTablesTest, CurrentMcsWithoutNameHasNoMachineSetup) {
  // The selected operation's MCS is not one of the listed ones.
  const tag_t unlisted = sim::add_geometry_group(sim::session().cam.geometry_root, "MCS_LATE",
                                                 sim::add_csys("LATE", sim::kIdentity9, {7, 7, 7}));
  const tag_t op = sim::add_operation(program_, "FINISH", NULL_TAG, unlisted);
  sim::session().cam.navigator_selection = {op};
  const std::string text = run();
  const std::vector<std::string> got = tables(text);
  std::vector<std::string> expected = {"TOOLPATH_LIST\t\t\tTPLLST\t\tBEGIN_CSYS_LIST"};
  append(expected, csys_entry("WCS_PROGRAM", kStockType, "0 0 0", "0 0 0"));
  expected.push_back("\t\t\t\t\t\tEND_CSYS_LIST");
  EXPECT_EQ(got, expected);
}

// --- coordinate tables: how many MCS ------------------------------------------

TEST_F(UsrFileTest, OneMcsOrNoneWritesNoTable) {
  for (int groups : {0, 1}) {
    reset_coordinate_systems();
    if (groups == 1) build_mcs_list();
    const std::string text = run();
    EXPECT_EQ(text.find("TOOLPATH_LIST\t"), std::string::npos) << groups;
    EXPECT_EQ(text.find("MS_TABLES"), std::string::npos) << groups;
    EXPECT_TRUE(
        text.ends_with("\t\t\t\t\t\tEND_VIEW_DEFINITIONS\n"
                       "PROCESS_TP_MATRIX \t\tTPMAT\t\tprocess\nEND_USER_FILE\n"))
        << groups;
  }
}

// --- writing the file -------------------------------------------------------------

TEST_F(UsrFileTest, UnopenableFileShowsCantOpenWithTheCauseAndWritesNothing) {
  usr_path_ = dir_ / "missing/bracket.usr";
  EXPECT_EQ(run(), "");
  EXPECT_FALSE(fs::exists(usr_path_));
  EXPECT_EQ(shown(),
            (std::vector<Shown>{{"message", "Error!!!",
                                 "Can't open " + usr_path_ + ": No such file or directory"}}));
}

TEST_F(UsrFileTest, FailedWriteKeepsTheEarlierFile) {
  write_file(usr_path_, "earlier user file\n");
  simulate_full_disk_after(200, ENOSPC);
  run();
  simulate_full_disk_after(std::nullopt);
  EXPECT_EQ(read_file(usr_path_), "earlier user file\n");
  // A full disk is named as such, not as a file that could not be opened.
  EXPECT_EQ(shown(),
            (std::vector<Shown>{{"message", "Error!!!",
                                 "Can't write " + usr_path_ + ": No space left on device"}}));
  EXPECT_EQ(dir_.entries(), (std::vector<std::string>{"bracket.usr"}));

  // The next run replaces it whole.
  sim::session().ui.clear();
  const std::string text = run();
  EXPECT_TRUE(text.starts_with("TORVANE-user\nVersion-5.3\n"));
  EXPECT_TRUE(text.ends_with("END_USER_FILE\n"));
  EXPECT_TRUE(shown().empty());
}

TEST_F(UsrFileTest, CatalogueTextsNameTheFailure) {
  const std::string vendor = dir_ / "vendor";
  fs::create_directories(vendor + "/application");
  write_file(vendor + "/application/ugRes.local", "ErrorOpen:Cannot write\nerror:Trouble\n");
  {
    hlm_test::ScopedEnv vendor_dir("UGII_VENDOR_DIR", vendor);
    initLanguage();
  }
  usr_path_ = dir_ / "missing/bracket.usr";
  run();
  EXPECT_EQ(shown(),
            (std::vector<Shown>{{"message", "Trouble",
                                 "Cannot write " + usr_path_ + ": No such file or directory"}}));
}

TEST_F(UsrFileTest, UnreadableDialogValuesAreReportedAndTakenAsEmpty) {
  set_toolpaths({"/nc/a.cls"});
  set_toggle_tls(1);
  sim::fail_call("UF_STYLER_ask_value", 1005, 2);
  const std::string text = run();
  // No toolpath, and the generated tool library is named.
  EXPECT_NE(text.find("TOOL_LIBRARY_FILENAME\t\tTLIBFNAM\t" + tls_path_ + "\n"), std::string::npos);
  EXPECT_EQ(section(text, "TOOL_PATH_FILE_LIST\t\tTPFLLST\t\tBEGIN_TOOL_PATH_FILE_LIST ",
                    "\t\t\t\t\t\tEND_TOOL_PATH_FILE_LIST")
                .size(),
            2u);
  const auto messages = shown();
  ASSERT_EQ(messages.size(), 4u);
  EXPECT_TRUE(messages[0].text.starts_with("makeusrfile, line "));
  EXPECT_NE(messages[0].text.find(":  UF_STYLER_ask_value("), std::string::npos);
  EXPECT_TRUE(messages[1].text.starts_with("    returned error 1005:  "));
  EXPECT_EQ(messages[3].title, "Warning!");
}

TEST_F(UsrFileTest, UnitsOtherThanMetricAreInch) {
  struct Case {
    int units;
    std::string word;
  };
  for (const Case& c :
       std::vector<Case>{{1, "millimeter"}, {2, "inch"}, {0, "inch"}, {3, "inch"}}) {
    const std::string text = run(c.units);
    EXPECT_NE(text.find("SYSTEM_UNITS\t\t\tSYSUNITS\t" + c.word + "\n"), std::string::npos)
        << c.units;
    EXPECT_NE(text.find("TOOL_PATH_UNITS\t\t\tTPUNITS\t\t" + c.word + "\n"), std::string::npos)
        << c.units;
  }
}

TEST_F(UsrFileTest, ToolChangeListHoldsEveryToolGiven) {
  set_process_tp_type(1);
  for (auto& tool : tools_) tool = {"T", 1.0, {}, 0, 0};
  struct Case {
    std::size_t count;
    std::string listed;
    int items;
  };
  for (const Case& c : std::vector<Case>{{0, "0", 0}, {1, "1", 1}, {300, "300", 300}}) {
    const std::string text = run(1, c.count);
    EXPECT_NE(text.find("BEGIN_TC_LIST\t\t\tBGNTCLST\t" + c.listed + "\n"), std::string::npos)
        << c.count;
    std::size_t items = 0;
    for (const std::string& line : lines_of(text)) items += line.starts_with("BEGIN_TC_ITEM\t");
    EXPECT_EQ(items, static_cast<std::size_t>(c.items)) << c.count;
  }
}

}  // namespace
}  // namespace usr_test
