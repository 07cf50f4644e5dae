// An operation's motion records: how the part document's records are checked
// and what each becomes in the cutter-location file and in G-code.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "document.h"
#include "host_fixture.h"
#include "sim.h"
#include "toolpath_golden.h"
#include "uf_cam.h"

namespace hlm_host_test {
namespace {

using hlm::sim::Document;
using hlm::sim::InputError;
using hlm::sim::session;
using hlm_test::read_lines;
using hlm_test::TempDir;
using hlm_test::write_file;
using Lines = std::vector<std::string>;

// Every failure path starts with this prefix because load puts exactly one program holding exactly
// one member into the document, so the operation always sits at program 0, member 0.
const std::string kPlace = "at /cam/programs/0/members/0/";

// Each test writes its own part document into a private temporary directory, loads it into the
// host, and reads back the files the host generates from it.
class MotionTest : public HostTest {
 protected:
  // A metric part with one program P of one operation OP (no tool, no
  // MCS); `operation` adds members to the operation's object.
  void load(const std::string& operation, const std::string& part_extra = "") {
    // part_extra is spliced inside the part object after "units", so it must begin with a comma.
    // operation is spliced after the operation's name and comma, so it must hold at least one key.
    // "MILL" is the post name that nc_body asks for.
    const std::string text =
        R"({"part": {"name": "/p.prt", "units": "metric")" + part_extra +
        R"(}, "cam": {"post_names": ["MILL"], "programs": [{"program": "P", "members": [)"
        R"({"operation": "OP", )" +
        operation + "}]}]}}";
    // Document::load throws InputError on a bad document, and the tests expect no part to be left
    // behind when it does.
    write_file(dir / "part.json", text);
    Document::load(dir / "part.json");
  }

  // The operation's records in the cutter-location file: the lines between
  // MSYS and END-OF-PATH.
  Lines cls_body(int units = 1) {
    // Each call overwrites the same file. units is passed straight through: 1 gives metric output,
    // and 0 gives inches, as RatesAndArcsAreConvertedToTheOutputUnits shows.
    const std::string file = dir / "p.cls";
    // EXPECT rather than ASSERT: if generation fails, the file is still read, and the empty or
    // stale body then fails the caller's comparison.
    EXPECT_EQ(UF_SETUP_generate_clsf(session().cam.setup, hlm::sim::find("P"), "CLSF_STANDARD",
                                     file.c_str(), units),
              0);
    const Lines lines = read_lines(file);
    Lines body;
    // The order of the three checks keeps both markers out of the body. END-OF-PATH closes the
    // body before it could be pushed, and the MSYS line opens the body only after the push test.
    bool inside = false;
    for (const std::string& line : lines) {
      if (line == "END-OF-PATH") inside = false;
      if (inside) body.push_back(line);
      if (line.rfind("MSYS/", 0) == 0) inside = true;
    }
    return body;
  }

  // The operation's lines in the G-code program, after "(OPERATION OP)".
  Lines nc_body(int units = 1) {
    const std::string file = dir / "p.ptp";
    EXPECT_EQ(UF_SETUP_generate_program(session().cam.setup, hlm::sim::find("P"), "MILL",
                                        file.c_str(), units),
              0);
    const Lines lines = read_lines(file);
    Lines body;
    bool inside = false;
    for (const std::string& line : lines) {
      // Same bracketing as cls_body: M30 stops the body before it is pushed, and the "(OPERATION
      // OP)" line itself is never pushed.
      if (line == "M30") inside = false;
      if (inside) body.push_back(line);
      if (line == "(OPERATION OP)") inside = true;
    }
    return body;
  }

  // Both the part document and every generated file live here.
  TempDir dir;
};

// Each bad record must throw one single-line InputError that names the file and the JSON pointer
// of the record at fault, and it must leave no part loaded.
TEST_F(MotionTest, BadRecordsAreOneLineNamingTheirPlace) {
  struct Case {
    std::string operation;
    // Only the start of the message is compared, so long messages are cut short in the cases
    // below.
    std::string message;  // after the file's name and ": "
  };
  // The valid tail of an arc record, so each arc case changes only the key under test.
  const std::string arc_rest = R"("center": [0, 0, 0], "normal": [0, 0, 1], "clockwise": false)";
  // Worked checks: the radius case starts at (10, 0, 0), radius 10, and ends at (0, 11, 0), radius
  // 11. The off-plane case starts at z = 1 against a centre plane of z = 0 along normal +Z, hence
  // "1 off". An arc after a rapid has no rate of its own to inherit, so motion/1 is blamed. With a
  // bare position before a rated feed, the expected failure is at motion/0, not at the feed.
  const Case kCases[] = {
      {R"("motion": {})", kPlace + "motion: expected an array, found an object"},
      {R"("motion": ["x"])", kPlace + "motion/0: a motion record is a position [x, y, z] or an"},
      {R"("motion": [[1, 2]])", kPlace + "motion/0: expected an array of 3 numbers"},
      {R"("motion": [{"jump": [0, 0, 0]}])",
       kPlace + "motion/0: a motion record object needs one of"},
      {R"("motion": [{"rapid": [0, 0, 0], "feed": [1, 1, 1]}])",
       kPlace + "motion/0: give one of \"rapid\" and \"feed\", not both"},
      {R"("motion": [{"feed": [1, 2, 3]}])", kPlace + "motion/0: a feed move needs a rate"},
      {R"("motion": [[0, 0, 0], {"feed": [1, 0, 0], "rate": 10}])",
       kPlace + "motion/0: a feed move needs a rate"},
      {R"("motion": [{"rapid": [0, 0, 0]}, {"arc": [0, 1, 0], )" + arc_rest + "}]",
       kPlace + "motion/1: a feed move needs a rate"},
      {R"("motion": [{"feed": [0, 0, 0], "rate": 0}])",
       kPlace + "motion/0/rate: the rate must be above zero"},
      {R"("motion": [{"feed": [0, 0, 0], "rate": -5}])",
       kPlace + "motion/0/rate: the rate must be above zero"},
      {R"("feed_rate": 0, "motion": [])", kPlace + "feed_rate: the rate must be above zero"},
      {R"("motion": [{"rapid": [0, 0, 0], "rate": 5}])", kPlace + "motion/0/rate: unknown key"},
      {R"("motion": [{"feed": [0, 0, 0], "rate": 5, "colour": 1}])",
       kPlace + "motion/0/colour: unknown key"},
      {R"("motion": [{"arc": [0, 10, 0], "rate": 5, )" + arc_rest + "}]",
       kPlace + "motion/0: an arc needs a move before it to start from"},
      {R"("motion": [{"rapid": [10, 0, 0]}, {"arc": [0, 11, 0], "rate": 5, )" + arc_rest + "}]",
       kPlace + "motion/1: the arc's radius at its start, 10, and at its end, 11, differ"},
      {R"("motion": [{"rapid": [10, 0, 1]}, {"arc": [0, 10, 1], "rate": 5, )" + arc_rest + "}]",
       kPlace + "motion/1: the arc's start is 1 off the plane through its centre"},
      {R"("motion": [{"rapid": [0, 0, 0]}, {"arc": [0, 0, 0], "rate": 5, )" + arc_rest + "}]",
       kPlace + "motion/1: the arc's start is at its centre: it has no radius"},
      {R"("motion": [{"rapid": [10, 0, 0]}, {"arc": [0, 10, 0], "rate": 5, "center": [0, 0, 0], "normal": [0, 0, 2], "clockwise": true}])",
       kPlace + "motion/1/normal: not a unit vector: its length is 2"},
      {R"("motion": [{"rapid": [10, 0, 0]}, {"arc": [0, 10, 0], "rate": 5, "center": [0, 0, 0], "normal": [0, 0, 1]}])",
       kPlace + "motion/1: missing \"clockwise\""},
      {R"("motion": [{"rapid": [0, 0, 0], "axis": [0, 0, 0]}])",
       kPlace + "motion/0/axis: not a unit vector: its length is 0"},
      {R"("motion": [{"spindle": -1}])", kPlace + "motion/0/spindle: the speed must be above zero"},
      {R"("motion": [{"spindle": 100, "direction": "left"}])",
       kPlace + "motion/0/direction: give \"cw\" or \"ccw\""},
      {R"("motion": [{"coolant": "mist"}])", kPlace + "motion/0/coolant: give \"on\" or \"off\""},
  };
  // The same directory and file name are reused, so each case overwrites the document left by the
  // one before it.
  for (const Case& c : kCases) {
    try {
      load(c.operation);
      ADD_FAILURE() << "accepted: " << c.operation;
    } catch (const InputError& e) {
      // The message starts with the document's path, so a maintainer can tell which file was
      // refused.
      const std::string expected = dir / "part.json" + ": " + c.message;
      const std::string what = e.what();
      // rfind with position 0 only matches at the start, which makes this a prefix test.
      EXPECT_EQ(what.rfind(expected, 0), 0u) << "got:    " << what << "\nwanted: " << expected;
      EXPECT_EQ(what.find('\n'), std::string::npos) << "one line: " << what;
    }
    // This holds after every refused case, not just at the end of the loop.
    EXPECT_FALSE(session().part) << "a bad record left a part: " << c.operation;
  }
  // The chord tolerance belongs to the part, not the operation, so its path is /part/... and it is
  // searched for anywhere in the message.
  try {
    load(R"("motion": [])", R"(, "chord_tolerance": 0)");
    ADD_FAILURE() << "a zero chord tolerance was accepted";
  } catch (const InputError& e) {
    EXPECT_NE(std::string(e.what()).find("at /part/chord_tolerance: the tolerance must be above"),
              std::string::npos)
        << e.what();
  }
}

// Each record kind in both formats, metric in and out.
TEST_F(MotionTest, EachRecordKindInBothFormats) {
  // cls and nc hold the expected bodies. An empty nc skips the G-code check for a case that G-code
  // cannot express.
  struct Case {
    const char* what;
    std::string operation;
    Lines cls;
    Lines nc;
  };
  // Rates are modal. The FEDRAT line and the F word appear only when the rate changes, and they
  // carry over rapids: the last feed reuses 250 with neither. For arcs, I/J/K is centre minus
  // start, for example 0 - 10 = -10. CIRCLE gives centre, axis and radius, and a clockwise arc is
  // written about the negated axis. G17, G18 and G19 pick the plane by its normal: +Z, ±Y and ±X.
  const Case kCases[] = {
      {"rapid and feed moves with modal rates",
       R"("motion": [{"rapid": [0, 0, 10]}, {"feed": [0, 0, 0], "rate": 100}, {"feed": [10, 0, 0]},
                     {"feed": [10, 10, 0], "rate": 250}, {"rapid": [10, 10, 10]},
                     {"feed": [0, 10, 10]}])",
       {"RAPID", "GOTO/0.0000,0.0000,10.0000", "FEDRAT/MMPM,100.0000", "GOTO/0.0000,0.0000,0.0000",
        "GOTO/10.0000,0.0000,0.0000", "FEDRAT/MMPM,250.0000", "GOTO/10.0000,10.0000,0.0000",
        "RAPID", "GOTO/10.0000,10.0000,10.0000", "GOTO/0.0000,10.0000,10.0000"},
       {"G0 X0.0000 Y0.0000 Z10.0000", "G1 X0.0000 Y0.0000 Z0.0000 F100.0000",
        "G1 X10.0000 Y0.0000 Z0.0000", "G1 X10.0000 Y10.0000 Z0.0000 F250.0000",
        "G0 X10.0000 Y10.0000 Z10.0000", "G1 X0.0000 Y10.0000 Z10.0000"}},
      {"bare positions take the operation's feed rate",
       R"("feed_rate": 80, "motion": [[0, 0, 5], [5, 0, 5]])",
       {"FEDRAT/MMPM,80.0000", "GOTO/0.0000,0.0000,5.0000", "GOTO/5.0000,0.0000,5.0000"},
       {"G1 X0.0000 Y0.0000 Z5.0000 F80.0000", "G1 X5.0000 Y0.0000 Z5.0000"}},
      {"bare positions without rates are written as before",
       R"("motion": [[0, 0, 5], [5, 0, 5]])",
       {"GOTO/0.0000,0.0000,5.0000", "GOTO/5.0000,0.0000,5.0000"},
       {"G0 X0.0000 Y0.0000 Z5.0000", "G1 X5.0000 Y0.0000 Z5.0000"}},
      {"counterclockwise arc in XY",
       R"("motion": [{"rapid": [10, 0, 0]}, {"arc": [0, 10, 0], "center": [0, 0, 0], "normal": [0, 0, 1], "clockwise": false, "rate": 50}])",
       {"RAPID", "GOTO/10.0000,0.0000,0.0000", "FEDRAT/MMPM,50.0000",
        "CIRCLE/0.0000,0.0000,0.0000,0.0000000,0.0000000,1.0000000,10.0000",
        "GOTO/0.0000,10.0000,0.0000"},
       {"G0 X10.0000 Y0.0000 Z0.0000",
        "G17 G3 X0.0000 Y10.0000 Z0.0000 I-10.0000 J0.0000 F50.0000"}},
      {"clockwise about -Z is counterclockwise about +Z",
       R"("motion": [{"rapid": [10, 0, 0]}, {"arc": [0, 10, 0], "center": [0, 0, 0], "normal": [0, 0, -1], "clockwise": true, "rate": 50}])",
       {"RAPID", "GOTO/10.0000,0.0000,0.0000", "FEDRAT/MMPM,50.0000",
        "CIRCLE/0.0000,0.0000,0.0000,0.0000000,0.0000000,1.0000000,10.0000",
        "GOTO/0.0000,10.0000,0.0000"},
       {"G0 X10.0000 Y0.0000 Z0.0000",
        "G17 G3 X0.0000 Y10.0000 Z0.0000 I-10.0000 J0.0000 F50.0000"}},
      {"clockwise arc in XY",
       R"("motion": [{"rapid": [10, 0, 0]}, {"arc": [0, -10, 0], "center": [0, 0, 0], "normal": [0, 0, 1], "clockwise": true, "rate": 50}])",
       {"RAPID", "GOTO/10.0000,0.0000,0.0000", "FEDRAT/MMPM,50.0000",
        "CIRCLE/0.0000,0.0000,0.0000,0.0000000,0.0000000,-1.0000000,10.0000",
        "GOTO/0.0000,-10.0000,0.0000"},
       {"G0 X10.0000 Y0.0000 Z0.0000",
        "G17 G2 X0.0000 Y-10.0000 Z0.0000 I-10.0000 J0.0000 F50.0000"}},
      {"helix: a full turn down 2",
       R"("motion": [{"rapid": [5, 0, 0]}, {"arc": [5, 0, -2], "center": [0, 0, 0], "normal": [0, 0, 1], "clockwise": false, "rate": 40}])",
       {"RAPID", "GOTO/5.0000,0.0000,0.0000", "FEDRAT/MMPM,40.0000",
        "CIRCLE/0.0000,0.0000,0.0000,0.0000000,0.0000000,1.0000000,5.0000",
        "GOTO/5.0000,0.0000,-2.0000"},
       {"G0 X5.0000 Y0.0000 Z0.0000", "G17 G3 X5.0000 Y0.0000 Z-2.0000 I-5.0000 J0.0000 F40.0000"}},
      {"arc in ZX",
       R"("motion": [{"rapid": [10, 0, 0]}, {"arc": [0, 0, -10], "center": [0, 0, 0], "normal": [0, 1, 0], "clockwise": false, "rate": 50}])",
       {"RAPID", "GOTO/10.0000,0.0000,0.0000", "FEDRAT/MMPM,50.0000",
        "CIRCLE/0.0000,0.0000,0.0000,0.0000000,1.0000000,0.0000000,10.0000",
        "GOTO/0.0000,0.0000,-10.0000"},
       {"G0 X10.0000 Y0.0000 Z0.0000",
        "G18 G3 X0.0000 Y0.0000 Z-10.0000 I-10.0000 K0.0000 F50.0000"}},
      {"arc in YZ about -X",
       R"("motion": [{"rapid": [0, 10, 0]}, {"arc": [0, 0, 10], "center": [0, 0, 0], "normal": [-1, 0, 0], "clockwise": true, "rate": 50}])",
       {"RAPID", "GOTO/0.0000,10.0000,0.0000", "FEDRAT/MMPM,50.0000",
        "CIRCLE/0.0000,0.0000,0.0000,1.0000000,0.0000000,0.0000000,10.0000",
        "GOTO/0.0000,0.0000,10.0000"},
       {"G0 X0.0000 Y10.0000 Z0.0000",
        "G19 G3 X0.0000 Y0.0000 Z10.0000 J-10.0000 K0.0000 F50.0000"}},
      {"tool axis on every position of a tilted operation",
       R"("motion": [{"rapid": [0, 0, 10], "axis": [0, 0.6, 0.8]}, {"feed": [0, 0, 0], "rate": 100}])",
       {"RAPID", "GOTO/0.0000,0.0000,10.0000,0.0000000,0.6000000,0.8000000", "FEDRAT/MMPM,100.0000",
        "GOTO/0.0000,0.0000,0.0000,0.0000000,0.6000000,0.8000000"},
       {}},
      {"spindle and coolant",
       R"("motion": [{"spindle": 1200}, {"spindle": 800, "direction": "ccw"}, {"coolant": "on"},
                     {"rapid": [0, 0, 5]}, {"coolant": "off"}])",
       {"SPINDL/RPM,1200.0000,CLW", "SPINDL/RPM,800.0000,CCLW", "COOLNT/ON", "RAPID",
        "GOTO/0.0000,0.0000,5.0000", "COOLNT/OFF"},
       {"S1200.0000 M3", "S800.0000 M4", "M8", "G0 X0.0000 Y0.0000 Z5.0000", "M9"}},
  };
  // reset clears the loaded part so that the next load starts from an empty host.
  for (const Case& c : kCases) {
    load(c.operation);
    EXPECT_EQ(cls_body(), c.cls) << c.what;
    if (!c.nc.empty()) {
      EXPECT_EQ(nc_body(), c.nc) << c.what;
    }
    hlm::sim::reset();
  }
}

// The golden files the readers' tests read back.
TEST_F(MotionTest, EveryRecordKindInOneFileOfEachFormat) {
  // The golden operation is a whole member object, spliced in where load would put one. A
  // different post name is used, and whole files are compared, headers included.
  const std::string text =
      R"({"part": {"name": "/p.prt", "units": "metric"}, "cam": {"post_names": ["MILL_3_AXIS"],)"
      R"( "programs": [{"program": "MOTION", "members": [)" +
      toolpath_golden::kMotionOperation + "]}]}}";
  write_file(dir / "part.json", text);
  Document::load(dir / "part.json");
  const tag_t group = hlm::sim::find("MOTION");
  const std::string cls = dir / "motion.cls", nc = dir / "motion.ptp";
  // ASSERT, so a failed generation stops the test before the missing files are compared.
  ASSERT_EQ(UF_SETUP_generate_clsf(session().cam.setup, group, "CLSF_STANDARD", cls.c_str(), 1), 0);
  ASSERT_EQ(UF_SETUP_generate_program(session().cam.setup, group, "MILL_3_AXIS", nc.c_str(), 1), 0);
  EXPECT_EQ(read_lines(cls), toolpath_golden::kMotionCls);
  EXPECT_EQ(read_lines(nc), toolpath_golden::kMotionNc);
}

// 25.4 mm becomes 1.0000 inch, for both positions and the arc radius. The rate of 254 mm/min
// becomes 254 / 25.4 = 10 IPM.
TEST_F(MotionTest, RatesAndArcsAreConvertedToTheOutputUnits) {
  load(
      R"("motion": [{"rapid": [25.4, 0, 0]}, {"arc": [0, 25.4, 0], "center": [0, 0, 0], "normal": [0, 0, 1], "clockwise": false, "rate": 254}])");
  EXPECT_EQ(cls_body(0), (Lines{"RAPID", "GOTO/1.0000,0.0000,0.0000", "FEDRAT/IPM,10.0000",
                                "CIRCLE/0.0000,0.0000,0.0000,0.0000000,0.0000000,1.0000000,1.0000",
                                "GOTO/0.0000,1.0000,0.0000"}));
  EXPECT_EQ(nc_body(0), (Lines{"G0 X1.0000 Y0.0000 Z0.0000",
                               "G17 G3 X0.0000 Y1.0000 Z0.0000 I-1.0000 J0.0000 F10.0000"}));
}

// The CLS path accepts a tilted axis, as EachRecordKindInBothFormats shows, but G-code has no way
// to express it.
TEST_F(MotionTest, GcodeRefusesATiltedToolAxisNamingTheOperation) {
  load(R"("motion": [{"rapid": [0, 0, 10], "axis": [0, 0.6, 0.8]}])");
  const std::string file = dir / "p.ptp";
  const int status =
      UF_SETUP_generate_program(session().cam.setup, hlm::sim::find("P"), "MILL", file.c_str(), 1);
  EXPECT_NE(status, 0);
  EXPECT_EQ(fail_message(status),
            "Operation OP tilts the tool axis off its MCS's +Z: G-code has no rotary axes");
  // The directory must still hold only the part document, so a refusal leaves no partial output
  // file.
  EXPECT_TRUE(dir.entries() == Lines{"part.json"}) << "nothing is written";
}

// An arc in a plane G-code cannot name becomes lines: every point on the
// arc, no chord farther from it than the part's chord tolerance.
TEST_F(MotionTest, ArcsInOtherPlanesAreLinesWithinTheChordTolerance) {
  // tolerance is the value the host should use. With part_extra empty, the default is expected to
  // be 0.01.
  struct Case {
    std::string part_extra;
    double tolerance;
  };
  // The start (10, 0, 0) and the end (0, 8, 6) both have length 10 and both dot to 0 with the
  // normal. They are 90 degrees apart, because their dot product is 0.
  for (const Case& c : {Case{"", 0.01}, Case{R"(, "chord_tolerance": 0.1)", 0.1}}) {
    // Radius 10 in the plane of normal (0, -0.6, 0.8), a quarter turn.
    load(
        R"("motion": [{"rapid": [10, 0, 0]}, {"arc": [0, 8, 6], "center": [0, 0, 0], "normal": [0, -0.6, 0.8], "clockwise": false, "rate": 50}])",
        c.part_extra);
    // body[0] is the G0 rapid to the start, and every line after it is a chord.
    const Lines body = nc_body();
    ASSERT_GE(body.size(), 3u);
    // A chord spanning angle θ on radius r bulges r(1 - cos(θ/2)), so the widest chord is θ = 2
    // acos(1 - tol/r). For tol 0.01 and r 10, θ ≈ 0.0894, and (π/2)/θ ≈ 17.56 gives 18 lines. For
    // tol 0.1, θ ≈ 0.2831 gives 6 lines.
    const double chord_angle = 2 * std::acos(1 - c.tolerance / 10);
    EXPECT_EQ(body.size() - 1, static_cast<std::size_t>(std::ceil((M_PI / 2) / chord_angle)))
        << "as few lines as the tolerance allows";
    // No F word on this line: only the first chord carries the rate.
    EXPECT_EQ(body.back(), "G1 X0.0000 Y8.0000 Z6.0000") << "the last line ends at the arc's end";
    EXPECT_NE(body[1].find(" F50.0000"), std::string::npos) << body[1];
    // The first chord starts where the rapid ended.
    std::array<double, 3> previous{10, 0, 0};
    for (std::size_t i = 1; i < body.size(); ++i) {
      std::array<double, 3> p{};
      // Each chord line reads "G1 X.. Y.. Z..". substr(1) drops the axis letter, and any F word
      // after Z is never read.
      std::istringstream words(body[i]);
      std::string word;
      words >> word;
      EXPECT_EQ(word, "G1");
      for (double& value : p) {
        words >> word;
        value = std::stod(word.substr(1));
      }
      // The centre is the origin, so the distance from it is simply the length of the point.
      const double radius = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
      EXPECT_NEAR(radius, 10, 1e-4) << body[i];
      // This is the plane equation n · p = 0 with n = (0, -0.6, 0.8). The x term is zero and is
      // dropped.
      EXPECT_NEAR(-0.6 * p[1] + 0.8 * p[2], 0, 1e-4) << body[i] << " stays in the plane";
      // The chord's midpoint lies nearest the centre, so r - |mid| is the chord's sagitta.
      const std::array<double, 3> mid{(p[0] + previous[0]) / 2, (p[1] + previous[1]) / 2,
                                      (p[2] + previous[2]) / 2};
      const double sagitta = 10 - std::sqrt(mid[0] * mid[0] + mid[1] * mid[1] + mid[2] * mid[2]);
      EXPECT_LE(sagitta, c.tolerance + 1e-4) << body[i];
      previous = p;
    }
    // Reset before the next case loads its own part.
    hlm::sim::reset();
  }
}

}  // namespace
}  // namespace hlm_host_test
