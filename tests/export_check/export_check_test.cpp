// The export check: a small clean part checks clean; each fault made in it
// gives exactly its one finding, in its group, with its severity, at its
// file and line; relative names resolve by the documented rule; the report
// reads as text and as JSON with the exit status it calls for.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "export_check/export_check.h"
#include "export_check/small_part.h"
#include "test_util.h"

namespace {

using check_test::box_model;
using check_test::SmallPart;
using hlm::check::check_export;
using hlm::check::CheckReport;
using hlm::check::Finding;
using hlm::check::Group;
using hlm::check::Severity;
using hlm_test::TempDir;
using testing::HasSubstr;

// Renders the text report to a string, so a failing assertion can print every finding.
std::string listed(const CheckReport& report) {
  std::ostringstream out;
  hlm::check::write_text_report(report, out);
  return out.str();
}

// Writes the part's files into dir and checks the user-file path that write returns. dir must
// exist for the whole check.
CheckReport check_part(const SmallPart& part, const TempDir& dir) {
  return check_export(part.write(dir.path()));
}

// gcode false writes an APT toolpath (part.cls) and true writes G-code (part.ptp), as the fault
// cases show. Clean means no findings and exit status kCheckClean.
TEST(ExportCheck, TheSmallPartChecksCleanInBothToolpathForms) {
  for (const bool gcode : {false, true}) {
    TempDir dir;
    const CheckReport report = check_part(SmallPart(gcode), dir);
    EXPECT_TRUE(report.findings.empty()) << (gcode ? "G-code" : "APT") << "\n" << listed(report);
    EXPECT_EQ(hlm::check::check_exit_status(report), hlm::check::kCheckClean);
  }
}

// One fault case: make_fault edits a fresh SmallPart in memory before it is written. The test
// expects exactly one finding matching every field below.
struct FaultCase {
  const char* name;
  bool gcode;
  std::function<void(SmallPart&)> make_fault;
  Group group;
  Severity severity;
  const char* file;  // the finding's file, as the user file names it ("" for part.usr)
  // 0 where the finding concerns a whole file, such as an unclosed model or a toolpath without
  // feed rates.
  std::uint64_t line;
  const char* text;  // a part of the finding's text
};

const std::string kEm10Standard =
    "STANDARD (10.000000,1.000000,0.000000,0.000000,0.000000,0.000000,60.000000,0.000000,0.000000,"
    "0.000000)";
const std::string kDrillStandard =
    "STANDARD (8.000000,0.000000,0.0,4.000000,31.000000,0.0,50.000000)";

// Cases are grouped as the report's groups are. Each one changes as little as it can, so that only
// its own finding appears.
const FaultCase kFaults[] = {
    // files
    {"missing tool library", false, [](SmallPart& p) { p.remove("part.tls"); }, Group::kFiles,
     Severity::kError, "", 5, "the tool library \"part.tls\" is not found"},
    {"a folder where the tool library should be", false,
     [](SmallPart& p) {
       p.remove("part.tls");
       // A folder under the library's name gives a different message than a missing file does.
       p.make_folder("part.tls");
     },
     Group::kFiles, Severity::kError, "", 5, "the tool library \"part.tls\" is no file to read: "},
    {"empty toolpath file", false, [](SmallPart& p) { p["part.cls"] = ""; }, Group::kFiles,
     Severity::kError, "", 9, "is empty"},
    {"model file that does not parse", false,
     [](SmallPart& p) { p.replace("part.stk", "1 1 1\n", "1 1 7\n"); }, Group::kModels,
     Severity::kError, "part.stk", 4, "the fourth line must read"},
    // units
    {"tool in inches", false,
     [](SmallPart& p) { p.replace("part.tls", "UNITS MILLIMETER", "UNITS INCH"); }, Group::kUnits,
     Severity::kError, "part.tls", 4, "the units of tool \"EM_10\" inch differ"},
    {"toolpath file in inches", false,
     [](SmallPart& p) {
       p.replace("part.cls", "UNITS/MM", "UNITS/INCHES");
       p.replace("part.cls", "FEDRAT/MMPM", "FEDRAT/IPM");
     },
     Group::kUnits, Severity::kError, "part.cls", 1, "the toolpath file's units inch differ"},
    {"toolpath units of the user file", false,
     [](SmallPart& p) { p.replace("part.usr", "TPUNITS\t\tmillimeter", "TPUNITS\t\tinch"); },
     Group::kUnits, Severity::kError, "", 6, "TOOL_PATH_UNITS"},
    // tools
    {"operation loads a tool the library lacks", false,
     [](SmallPart& p) { p.replace("part.cls", "TOOL,EM_10", "TOOL,EM_12"); }, Group::kTools,
     Severity::kError, "part.cls", 2, "loads tool \"EM_12\""},
    {"repeated TOOLID", false,
     [](SmallPart& p) { p.replace("part.tls", "TOOLID \"DRILL_8\"", "TOOLID \"EM_10\""); },
     Group::kTools, Severity::kError, "part.tls", 21, "TOOLID \"EM_10\" is repeated"},
    {"G-code tool number without a tool-change item", true,
     [](SmallPart& p) { p.replace("part.ptp", "T1 M6", "T9 M6"); }, Group::kTools, Severity::kError,
     "part.ptp", 5, "tool T9 of operation \"ROUGH\" is not in the user file's"},
    {"tool-change item without a record", true,
     [](SmallPart& p) {
       p.replace("part.usr", "BGNTCLST\t1\n", "BGNTCLST\t2\n");
       p.replace("part.usr", "END_TC_LIST",
                 check_test::tool_change_item(2, "2", "GHOST") + "END_TC_LIST");
     },
     Group::kTools, Severity::kError, "", 29, "names tool \"GHOST\""},
    // tool shapes
    {"kind 1 without tip and taper angles", false,
     [](SmallPart& p) {
       // Values 5 and 6, counted from 1, are set to -939, which the message reports as not set.
       p.replace("part.tls", kEm10Standard,
                 "STANDARD (10.000000,1.000000,0.000000,0.000000,-939.000000,-939.000000,60.000000,"
                 "0.000000,0.000000,0.000000)");
     },
     Group::kToolShapes, Severity::kError, "part.tls", 15,
     "STANDARD values 5 (tip angle A), 6 (taper angle B) are not set (-939"},
    {"flat end mill written with a 90 degree bottom", false,
     [](SmallPart& p) {
       // The fifth value changes from 31 to 90.
       p.replace("part.tls", kDrillStandard,
                 "STANDARD (8.000000,0.000000,0.0,4.000000,90.000000,0.0,50.000000)");
     },
     Group::kToolShapes, Severity::kError, "part.tls", 29, "the tip angle A is 90 degrees"},
    {"zero diameter", false,
     [](SmallPart& p) {
       // The diameter goes from 8 to 0 and the fourth value from 4 to 0. The one expected finding
       // names only D.
       p.replace("part.tls", kDrillStandard,
                 "STANDARD (0.000000,0.000000,0.0,0.000000,31.000000,0.0,50.000000)");
     },
     Group::kToolShapes, Severity::kError, "part.tls", 29, "the diameter D is 0"},
    {"negative length", false,
     [](SmallPart& p) {
       // The last value, the length H, becomes -50.
       p.replace("part.tls", kDrillStandard,
                 "STANDARD (8.000000,0.000000,0.0,4.000000,31.000000,0.0,-50.000000)");
     },
     Group::kToolShapes, Severity::kError, "part.tls", 29, "the length H is -50"},
    {"corner radius larger than the radius", false,
     [](SmallPart& p) {
       // R1 is now 6, but the radius is 10 / 2 = 5, so R1 exceeds it.
       p.replace("part.tls", kEm10Standard,
                 "STANDARD (10.000000,6.000000,0.000000,0.000000,0.000000,0.000000,60.000000,"
                 "0.000000,0.000000,0.000000)");
     },
     Group::kToolShapes, Severity::kError, "part.tls", 15,
     "the corner radius R1 6 is larger than the radius 5"},
    {"flute longer than the tool", false,
     [](SmallPart& p) {
       // The flute is 55 against a tool length of 50; this is a warning, not an error.
       p.replace("part.tls", "FLUTE_LENGTH 30.000000", "FLUTE_LENGTH 55.000000");
     },
     Group::kToolShapes, Severity::kWarning, "part.tls", 26,
     "the flute length 55 is longer than the tool (50)"},
    {"profile that does not close on the axis", false,
     [](SmallPart& p) {
       // The last point moves off the axis from x 0 to x 2, so the revolved outline stays open.
       p.replace("part.tls", "(5.000000,60.000000) (0,60.000000)",
                 "(5.000000,60.000000) (2,60.000000)");
     },
     Group::kToolShapes, Severity::kError, "part.tls", 43, "not a closed outline when revolved"},
    {"profile that crosses itself", false,
     [](SmallPart& p) {
       // Two extra points carry the outline down to y -5 and back up to 30, making it cross
       // itself.
       p.replace("part.tls", "PTS {(5.000000,24.500000) }",
                 "PTS {(5.000000,24.500000) (1.000000,-5.000000) (3.000000,30.000000) }");
     },
     Group::kToolShapes, Severity::kError, "part.tls", 43, "the profile crosses itself"},
    {"arc that misses its points", false,
     [](SmallPart& p) {
       p.replace("part.tls", "ARC (4.000000,1.000000,1.000000)",
                 "ARC (4.000000,1.000000,2.000000)");
     },
     Group::kToolShapes, Severity::kError, "part.tls", 45, "does not pass through (4,0)"},
    {"insert whose angles give no triangle", false,
     [](SmallPart& p) {
       // Only the first of the three insert values changes, from 70 to 10.
       p.replace("part.tls", "70.000000,15.000000,23.321242", "10.000000,15.000000,23.321242");
     },
     Group::kToolShapes, Severity::kError, "part.tls", 62,
     "give no triangle (nose angle -5 degrees)"},
    // models
    {"stock that is not closed", false,
     [](SmallPart& p) {
       std::string& stk = p["part.stk"];
       // rfind finds the line "1" that opens the last triangle record; erasing from just after its
       // preceding newline drops that triangle, leaving 3 edges unmatched.
       stk.erase(stk.rfind("\n1\n") + 1);  // the last triangle's record
     },
     Group::kModels, Severity::kError, "part.stk", 0, "the stock model is not closed: 3 edges"},
    {"fixture with one triangle turned over", false,
     [](SmallPart& p) {
       std::string& fxt = p["part.fxt"];
       // Swap the first triangle's last two vertices.
       std::vector<std::string> lines = hlm_test::lines_of(fxt);
       // Records are 5 lines (a "1", three vertices, a normal) after 4 header lines. The first
       // triangle therefore spans indices 4 to 8, and 6 and 7 are its second and third vertices.
       std::swap(lines[6], lines[7]);
       fxt.clear();
       // The text is rebuilt with a newline after every line, the last one included.
       for (const std::string& l : lines) fxt += l + "\n";
     },
     Group::kModels, Severity::kError, "part.fxt", 0, "not consistently oriented: 3 edges"},
    {"design facing inwards", false,
     [](SmallPart& p) {
       std::vector<std::string> lines = hlm_test::lines_of(p["part.dsn"]);
       // Swapping the second and third vertex of every record flips all triangles. at + 4 < size
       // keeps the record's normal line in range.
       for (std::size_t at = 4; at + 4 < lines.size(); at += 5)
         std::swap(lines[at + 2], lines[at + 3]);
       std::string text;
       for (const std::string& l : lines) text += l + "\n";
       p["part.dsn"] = text;
     },
     Group::kModels, Severity::kError, "part.dsn", 0, "the design model faces inwards"},
    {"degenerate triangle", false,
     [](SmallPart& p) {
       // Appends a record whose first two vertices coincide. The design already has 12 triangles
       // (as the JSON test shows), so the finding names triangle 13.
       p["part.dsn"] +=
           "1\n10.000000 10.000000 0.000000\n10.000000 10.000000 0.000000\n"
           "90.000000 10.000000 0.000000\n0.000000 0.000000 1.000000\n";
     },
     Group::kModels, Severity::kWarning, "part.dsn", 0,
     "1 degenerate triangles without area (the first is triangle 13)"},
    {"design outside the stock", false,
     [](SmallPart& p) {
       p["part.dsn"] = box_model({10, 10, 0}, {90, 40, 35});
     },
     Group::kModels, Severity::kError, "", 54, "does not lie inside the stock's box"},
    {"fixture over the design", false,
     [](SmallPart& p) {
       p["part.fxt"] = box_model({-10, -10, -20}, {110, 60, 5});
     },
     Group::kModels, Severity::kWarning, "", 37,
     "the fixture (-10,-10,-20) to (110,60,5) overlaps"},
    // coordinate systems
    {"orientation nobody defines", false,
     [](SmallPart& p) { p.replace("part.usr", "ORIENT\t\t= Current", "ORIENT\t\t= MCS_SIDE"); },
     Group::kCoordinateSystems, Severity::kWarning, "", 10, "oriented by \"MCS_SIDE\""},
    // toolpaths
    {"a file without feed rates", false,
     [](SmallPart& p) { p.replace("part.cls", "FEDRAT/MMPM,500.0000\n", ""); }, Group::kToolpaths,
     Severity::kWarning, "part.cls", 0, "the toolpath gives no feed rates"},
    {"a feed move before any rate", true,
     [](SmallPart& p) {
       p.replace("part.ptp", "Z35.0000\nG1", "Z35.0000\nG1 X10.0000 Y10.0000 Z32.0000\nG1");
     },
     Group::kToolpaths, Severity::kError, "part.ptp", 7, "a feed move with no feed rate"},
    {"a rate not above zero", false,
     [](SmallPart& p) { p.replace("part.cls", "MMPM,500.0000", "MMPM,-5.0000"); },
     Group::kToolpaths, Severity::kError, "part.cls", 9, "the feed rate -5 is not above zero"},
    {"an arc whose radii disagree", false,
     [](SmallPart& p) {
       p.replace("part.cls", "GOTO/90.0000,10.0000,25.0000",
                 "CIRCLE/10.0000,20.0000,35.0000,0.0000000,0.0000000,1.0000000,10.0000\n"
                 "GOTO/10.0000,31.0000,35.0000");
     },
     Group::kToolpaths, Severity::kError, "part.cls", 9, "the arc's radius 10 disagrees"},
    {"a tool axis of length 2", false,
     [](SmallPart& p) {
       // A tool axis (0, 0, 2) has length 2.
       p.replace("part.cls", "GOTO/90.0000,10.0000,25.0000",
                 "GOTO/90.0000,10.0000,25.0000,0.0000000,0.0000000,2.0000000");
     },
     Group::kToolpaths, Severity::kError, "part.cls", 9, "is not a unit vector"},
    {"a rapid into the stock", false,
     [](SmallPart& p) {
       // The rapid now ends at z 20. The message says 10 below the top, so the stock's top is at
       // 30.
       p.replace("part.cls", "GOTO/10.0000,10.0000,35.0000", "GOTO/10.0000,10.0000,20.0000");
     },
     Group::kToolpaths, Severity::kWarning, "part.cls", 7,
     "a rapid move ends inside the stock, 10 below its top"},
    {"a G-code rapid into the stock", true,
     [](SmallPart& p) {
       p.replace("part.ptp", "G0 X10.0000 Y10.0000 Z35.0000", "G0 X10.0000 Y10.0000 Z20.0000");
     },
     Group::kToolpaths, Severity::kWarning, "part.ptp", 6, "a rapid move ends inside the stock"},
};

// Each fault gets its own directory and part, so faults never meet. An error must give
// kCheckErrors and a warning kCheckWarnings.
TEST(ExportCheck, EachFaultGivesExactlyItsFinding) {
  for (const FaultCase& fault : kFaults) {
    SCOPED_TRACE(fault.name);
    TempDir dir;
    SmallPart part(fault.gcode);
    fault.make_fault(part);
    const CheckReport report = check_part(part, dir);
    ASSERT_EQ(report.findings.size(), 1u) << listed(report);
    const Finding& f = report.findings.front();
    EXPECT_EQ(f.group, fault.group);
    EXPECT_EQ(f.severity, fault.severity);
    // Findings on the user file carry the full path it was checked under. Other files keep the
    // names the user file gives them.
    const std::string file = std::string(fault.file).empty() ? dir / "part.usr" : fault.file;
    EXPECT_EQ(f.file, file);
    EXPECT_EQ(f.line, fault.line);
    EXPECT_THAT(f.text, HasSubstr(fault.text));
    EXPECT_EQ(hlm::check::check_exit_status(report), fault.severity == Severity::kError
                                                         ? hlm::check::kCheckErrors
                                                         : hlm::check::kCheckWarnings);
  }
}

// Relative names are the export's: the current directory first, then the
// user file's folder; the report says which was used.
TEST(ExportCheck, RelativeNamesResolveInTheCurrentDirectoryFirst) {
  TempDir dir;
  // The first check runs from a working directory without part.tls, so the library is found beside
  // the user file.
  const std::string usr = SmallPart().write(dir.path());
  {
    const CheckReport report = check_export(usr);
    // The test relies on index 1 being the tool library.
    ASSERT_GE(report.files.size(), 2u);
    EXPECT_EQ(report.files[1].path, dir / "part.tls");
    EXPECT_EQ(report.files[1].resolution, hlm::check::Resolution::kUserFileDir);
    EXPECT_THAT(listed(report), HasSubstr("tool library: part.tls (read as " + (dir / "part.tls") +
                                          ", relative to the user file's folder)"));
  }
  TempDir elsewhere;
  hlm_test::write_file(elsewhere / "part.tls", "not a tool library\n");
  // Now a part.tls exists in the working directory, and it wins even though the real one lies
  // beside the user file. It is not a tool library, so the first finding names it by its relative
  // name.
  hlm_test::ScopedCwd cwd(elsewhere.path());
  const CheckReport report = check_export(usr);
  EXPECT_EQ(report.files[1].path, "part.tls");
  EXPECT_EQ(report.files[1].resolution, hlm::check::Resolution::kCurrentDir);
  ASSERT_FALSE(report.findings.empty());
  EXPECT_EQ(report.findings.front().file, "part.tls");
  EXPECT_THAT(report.findings.front().text, HasSubstr("not a tool library file"));
}

// Two faults give one error and one warning. The text report lists findings under group headings
// as "file:line: severity:" and ends with a count line.
TEST(ExportCheck, ReportsReadAsTextAndJson) {
  TempDir dir;
  SmallPart part;
  part.replace("part.tls", kDrillStandard,
               "STANDARD (8.000000,0.000000,0.0,4.000000,90.000000,0.0,50.000000)");
  // The orientation's name now holds quotes and a backslash, which the JSON must escape.
  part.replace("part.usr", "ORIENT\t\t= Current", "ORIENT\t\t= \"MCS\\SIDE\"");
  const CheckReport report = check_part(part, dir);
  const std::string text = listed(report);
  EXPECT_THAT(text,
              HasSubstr("tool shapes:\n  part.tls:29: error: tool \"DRILL_8\": the tip angle"));
  EXPECT_THAT(text, HasSubstr("coordinate systems:\n  " + (dir / "part.usr") + ":10: warning: "));
  EXPECT_THAT(text, HasSubstr("\n1 error, 1 warning\n"));

  std::ostringstream json;
  hlm::check::write_json_report(report, json);
  const std::string j = json.str();
  EXPECT_THAT(j, HasSubstr("\"format\": \"hlmhost check\",\n  \"version\": 1,"));
  // The JSON gives the status both by name and by the exit number 4 that errors give.
  EXPECT_THAT(j, HasSubstr("\"status\": \"errors\",\n  \"exit_status\": 4,"));
  EXPECT_THAT(j, HasSubstr("\"counts\": {\"errors\": 1, \"warnings\": 1}"));
  EXPECT_THAT(j, HasSubstr("{\"group\": \"tool shapes\", \"severity\": \"error\", \"file\": "
                           "\"part.tls\", \"line\": 29, \"message\": \"tool \\\"DRILL_8\\\": "));
  // The name's quotes and backslash are escaped.
  EXPECT_THAT(j, HasSubstr("oriented by \\\"\\\"MCS\\\\SIDE\\\"\\\", which"));
  // Each file entry gives its role, its name as written, the path it was read from, where it was
  // found and, for models, the triangle count.
  EXPECT_THAT(j, HasSubstr("{\"role\": \"design model\", \"name\": \"part.dsn\", \"path\": \"" +
                           (dir / "part.dsn") +
                           "\", \"found_in\": \"user file's folder\", \"triangles\": 12}"));
}

// With no user file there is nothing further to check, so the report holds just this one error.
TEST(ExportCheck, AnUnreadableUserFileIsOneError) {
  TempDir dir;
  const CheckReport report = check_export(dir / "none.usr");
  ASSERT_EQ(report.findings.size(), 1u);
  EXPECT_EQ(report.findings.front().text, "the user file cannot be read");
  EXPECT_EQ(hlm::check::check_exit_status(report), hlm::check::kCheckErrors);
}

}  // namespace
