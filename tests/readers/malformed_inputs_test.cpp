// Malformed inputs, format by format: each gives its problems placed at
// file:line (or byte offset), and no input, cut or scrambled, crashes a
// reader or makes it trust a count beyond the file's size.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "host/toolpath_golden.h"
#include "model_formats/model_file_golden.h"
#include "readers/model_file.h"
#include "readers/readers_test_util.h"
#include "readers/tool_library_reader.h"
#include "readers/toolpath_file.h"
#include "readers/user_file_reader.h"
#include "user_file/user_file_golden.h"

namespace {

using readers_test::lines;
using readers_test::messages;
using Messages = std::vector<std::string>;

using Reader = std::function<Messages(const std::string& bytes, const std::string& file)>;

// Turns any reader function that takes bytes and a file name into a Reader, so every format can be
// driven by the same tables and loops. Result is deduced from the function pointer, and only the
// result's problems survive, as messages.
template <class Result>
Reader reader_of(Result (*read)(std::string_view, const std::string&)) {
  // The function pointer is captured by value, so each Reader stays usable for the whole run. The
  // result is turned into messages before the lambda returns, so nothing refers to the bytes
  // afterwards.
  return [read](const std::string& bytes, const std::string& file) {
    return messages(read(bytes, file));
  };
}

// One Reader per reader entry point, built once at namespace scope and shared by the table tests
// and the cut and scramble tests below.
const Reader kReadTools = reader_of(&hlm::readers::read_tool_library);
const Reader kReadUser = reader_of(&hlm::readers::read_user_file);
const Reader kReadCls = reader_of(&hlm::readers::read_cls_file);
const Reader kReadNc = reader_of(&hlm::readers::read_nc_program);
const Reader kReadModel = reader_of(&hlm::readers::read_model_file);

// One malformed input and the exact messages it must produce; what names the case in a failure
// report.
struct Case {
  const char* what;
  std::string bytes;
  // Compared as a whole vector, so the count and order of the messages matter, and an extra
  // message fails the case just as a missing one does.
  Messages expected;
};

// Reads each case under the same file name, so every expected message starts with that name.
// EXPECT keeps going past a failed case, so one run reports every case that differs.
void expect_cases(const Reader& read, const std::string& file, const std::vector<Case>& cases) {
  for (const Case& c : cases) EXPECT_EQ(read(c.bytes, file), c.expected) << c.what;
}

const std::string kTlsHead = lines({"HALMOR Tool Library File", "Version-5.2", ""});

// A well-formed drill whose STANDARD list and FLUTE_LENGTH value can be swapped out. After
// kTlsHead its lines run from 4 to 17, with FLUTE_LENGTH on 10, ASSEMBLY on 11 and STANDARD on 12,
// the lines the drill cases cite.
std::string drill(
    std::string_view standard = "(10.000000,0.000000,0.0,5.000000,31.000000,0.0,50.000000)",
    std::string_view flute = "30.000000") {
  // The two blank lines before the closing brace are the same ones tool_file in the tool library
  // reader's tests leaves when no holder text is given.
  return lines({"TOOLID \"DRILL_10\" {", "\tUNITS MILLIMETER", "\tTOOLTYPE MILLING", "\tSTACK YES",
                "\tGAGEPOINT_OFFSET (0, 0, 50.000000)", "\tCUTTER {",
                "\t\tFLUTE_LENGTH " + std::string(flute), "\t\tASSEMBLY {",
                "\t\t\tSTANDARD " + std::string(standard), "\t\t}", "\t}", "", "", "}"});
}

// Each tool library case trips one rule. Where a broken line leaves its section incomplete, the
// follow-on problem is expected too, as with the six-number STANDARD that also leaves the ASSEMBLY
// with nothing in it.
TEST(MalformedInputs, ToolLibrary) {
  const std::string sor_head =
      lines({"TOOLID \"B\" {", "\tUNITS MILLIMETER", "\tTOOLTYPE MILLING", "\tSTACK YES",
             "\tCUTTER {", "\t\tASSEMBLY {", "\t\t\tSOR {"});
  // Closes SOR, ASSEMBLY, CUTTER and TOOLID in turn, so the only problems left are those of the
  // profile lines in between.
  const std::string sor_tail = lines({"\t\t\t}", "\t\t}", "\t}", "}"});
  expect_cases(
      kReadTools, "t.tls",
      {
          {"empty file",
           "",
           {"t.tls:1: not a tool library file: the first line is not \"HALMOR Tool Library "
            "File\""}},
          {"other version",
           lines({"HALMOR Tool Library File", "Version-5.1"}),
           {"t.tls:2: version 5.1 is not the tool library's 5.2"}},
          {"seven numbers expected",
           kTlsHead + drill("(10.000000,0.000000,0.0,5.000000,31.000000,0.0)"),
           {"t.tls:12: STANDARD needs 7 or 10 numbers in parentheses",
            "t.tls:11: the ASSEMBLY has no STANDARD list and no profile"}},
          {"number with an exponent",
           kTlsHead + drill("(10.000000,0.000000,0.0,5.000000,31.000000,0.0,50.000000)", "3e1"),
           {"t.tls:10: FLUTE_LENGTH needs one number"}},
          {"cut inside the cutter",
           kTlsHead + lines({"TOOLID \"DRILL_10\" {", "\tUNITS MILLIMETER", "\tTOOLTYPE MILLING",
                             "\tSTACK YES", "\tCUTTER {", "\t\tASSEMBLY {"}),
           {"t.tls:9: the file ends inside the ASSEMBLY section opened here",
            "t.tls:4: the TOOLID block is not closed with \"}\""}},
          {"no line feed at the end",
           kTlsHead + lines({"TOOLID \"X\" {", "\tUNITS INCH"}) + "}",
           {"t.tls:6: the file ends without a line feed (cut short?)"}},
          {"escape the writer never makes",
           kTlsHead + lines({"TOOLID \"A\\qB\" {", "\tUNITS INCH", "}"}),
           {"t.tls:4: the tool name holds an escape the tool library does not use"}},
          {"unknown units",
           kTlsHead + lines({"TOOLID \"X\" {", "\tUNITS CENTIMETER", "}"}),
           {"t.tls:5: UNITS must be MILLIMETER or INCH, not \"CENTIMETER\""}},
          {"head lines out of order",
           kTlsHead + lines({"TOOLID \"X\" {", "\tUNITS INCH", "\tSTACK YES", "\tTOOLTYPE MILLING",
                             "\tCUTTER {", "\t\tASSEMBLY {", "\t\t\tSTANDARD (1,0,0,0,0,0,1)",
                             "\t\t}", "\t}", "}"}),
           {"t.tls:7: \"TOOLTYPE\" is repeated or out of order"}},
          {"unknown line in a tool block",
           kTlsHead + lines({"TOOLID \"X\" {", "\tUNITS INCH", "\tCOLOUR red", "}"}),
           {"t.tls:6: \"COLOUR\" does not belong in a tool block"}},
          {"arc before any point",
           kTlsHead + sor_head + lines({"\t\t\t\tARC (1,1,1)", "\t\t\t\tPTS { (0,0) }"}) + sor_tail,
           {"t.tls:11: an ARC must stand between two PTS lines"}},
          {"point with one number",
           kTlsHead + sor_head + lines({"\t\t\t\tPTS { (0,0) (4) }"}) + sor_tail,
           {"t.tls:11: PTS needs one or more points (a,b) between braces",
            "t.tls:10: the profile has no points"}},
          {"turning tool without holder",
           kTlsHead + lines({"TOOLID \"T\" {", "\tUNITS MILLIMETER", "\tTOOLTYPE TURNING",
                             "\tSTACK NO", "\tCUTTER {", "\t\tASSEMBLY {",
                             "\t\t\tSTANDARD (1.6,0,0,0,0,-90,0) THICKNESS (0.08)", "\t\t}", "\t}",
                             "", "", "}"}),
           {"t.tls:4: the turning tool has no HOLDER section"}},
          {"second TOOLID before the first is closed",
           kTlsHead +
               lines({"TOOLID \"A\" {", "\tUNITS INCH", "TOOLID \"B\" {", "\tUNITS INCH", "}"}),
           {"t.tls:4: the TOOLID block is not closed with \"}\""}},
      });
}

const std::string kUsrHead = lines({"TORVANE-user", "Version-5.3"});
// The closing line every user file case appends, except the cases that test a file cut short.
const std::string kUsrEnd = lines({"END_USER_FILE"});

std::string toolpath_list(std::initializer_list<std::string_view> settings) {
  std::string text = lines({"TOOL_PATH_FILE_LIST\t\tTPFLLST\t\tBEGIN_TOOL_PATH_FILE_LIST ",
                            "\t\t\t\t\t\t  BEGIN_TOOL_PATH_FILE"});
  text += lines(settings);
  // Both closings are appended after the settings, so a case only varies what stands inside the
  // block.
  return text + lines({"\t\t\t\t\t\t  END_TOOL_PATH_FILE", "\t\t\t\t\t\tEND_TOOL_PATH_FILE_LIST"});
}

// An item as the user file writer writes it.
std::string tool_change_item(int n) {
  // n is the item's number, which the reader checks against the list's count and sequence; the
  // other five fields stay fixed.
  return lines(usr_golden::tool_change_item(n, {"7", "EM10", "none", "EM10", "4"}));
}

TEST(MalformedInputs, UserFile) {
  const std::string design =
      lines({"MODEL_LIST\t\t\tMODELLST\tBEGIN_MODEL_LIST", "\t\t\t\t\t\t  BEGIN_MODEL",
             "\t\t\t\t\t\t    TYPE      = DESIGN", "\t\t\t\t\t\t    NAME      = Design",
             "\t\t\t\t\t\t    VISIBLE   = TV_VISIBLE", "\t\t\t\t\t\t    COLOR_INDEX = 4",
             "\t\t\t\t\t\t    DRAW_MODE = SHADED", "\t\t\t\t\t\t    POSITION  = 0 0 0",
             "\t\t\t\t\t\t    ROTATION  = 0 0 0", "\t\t\t\t\t\t  END_MODEL",
             "\t\t\t\t\t\tEND_MODEL_LIST"});
  // Both tool-change cases hold one item. Announcing 3 tools is placed on the BEGIN_TC_LIST line,
  // 3. Numbering the first item 2 is placed on the item's own first line, 4.
  expect_cases(
      kReadUser, "u.usr",
      {
          {"not a user file",
           lines({"TORVANE-model"}),
           {"u.usr:1: not a user file: the first line is not \"TORVANE-user\""}},
          {"wrong short keyword",
           kUsrHead + lines({"SYSTEM_UNITS\t\t\tSYSUNIT\tmillimeter"}) + kUsrEnd,
           {"u.usr:3: SYSTEM_UNITS needs the short keyword SYSUNITS"}},
          {"unknown units",
           kUsrHead + lines({"TOOL_PATH_UNITS\t\t\tTPUNITS\t\tmetre"}) + kUsrEnd,
           {"u.usr:3: TOOL_PATH_UNITS must be one of millimeter, inch, not \"metre\""}},
          {"unknown keyword",
           kUsrHead + lines({"TOOL_COLOUR\t\tTCOL\tred"}) + kUsrEnd,
           {"u.usr:3: unknown keyword \"TOOL_COLOUR\""}},
          {"repeated keyword",
           kUsrHead +
               lines({"SYSTEM_UNITS\t\t\tSYSUNITS\tinch", "SYSTEM_UNITS\t\t\tSYSUNITS\tinch"}) +
               kUsrEnd,
           {"u.usr:4: SYSTEM_UNITS is repeated"}},
          {"cut short",
           kUsrHead + lines({"SYSTEM_UNITS\t\t\tSYSUNITS\tinch"}),
           {"u.usr:3: the file ends without END_USER_FILE (cut short?)"}},
          {"text after the end",
           kUsrHead + kUsrEnd + lines({"SYSTEM_UNITS\t\t\tSYSUNITS\tinch"}),
           {"u.usr:4: text after END_USER_FILE"}},
          {"toolpath without orientation",
           kUsrHead +
               toolpath_list({"\t\t\t\t\t\t    FILE\t\t= /nc/a.cls",
                              "\t\t\t\t\t\t    TOOLID\t\t= none",
                              "\t\t\t\t\t\t    TOOLFILTERFLAG\t= 0",
                              "\t\t\t\t\t\t    TOOLPATHUSEFLAG\t= 1"}) +
               kUsrEnd,
           {"u.usr:4: the toolpath file block has no ORIENT"}},
          {"repeated and unknown settings",
           kUsrHead +
               toolpath_list(
                   {"\t\t\t\t\t\t    FILE\t\t= /nc/a.cls", "\t\t\t\t\t\t    FILE\t\t= /nc/b.cls",
                    "\t\t\t\t\t\t    ORIENT\t\t= Current", "\t\t\t\t\t\t    TOOLID\t\t= none",
                    "\t\t\t\t\t\t    TOOLFILTERFLAG\t= 0", "\t\t\t\t\t\t    TOOLPATHUSEFLAG\t= 1",
                    "\t\t\t\t\t\t    SPEED\t\t= 3"}) +
               kUsrEnd,
           {"u.usr:6: FILE is repeated in the toolpath file block",
            "u.usr:11: SPEED does not belong in the toolpath file block"}},
          {"tool-change count that the list does not bear out",
           kUsrHead + lines({"BEGIN_TC_LIST\t\t\tBGNTCLST\t3"}) + tool_change_item(1) +
               lines({"END_TC_LIST\t\t\tENDCTLST\tEND TC LIST"}) + kUsrEnd,
           {"u.usr:3: BEGIN_TC_LIST announces 3 tools, the list holds 1"}},
          {"tool-change items out of sequence",
           kUsrHead + lines({"BEGIN_TC_LIST\t\t\tBGNTCLST\t1"}) + tool_change_item(2) +
               lines({"END_TC_LIST\t\t\tENDCTLST\tEND TC LIST"}) + kUsrEnd,
           {"u.usr:4: tool-change item 2 should be number 1"}},
          {"design without its model file",
           kUsrHead + design + kUsrEnd,
           {"u.usr:4: the DESIGN model has no model file block"}},
          {"list cut short",
           kUsrHead + lines({"MODEL_LIST\t\t\tMODELLST\tBEGIN_MODEL_LIST"}),
           {"u.usr:3: the file ends before END_MODEL_LIST (cut short?)",
            "u.usr:3: the file ends without END_USER_FILE (cut short?)"}},
      });
}

// Toolpath readers: CLS records and the G-code program. A file with no content at all gets a
// message with the file name but no line.
TEST(MalformedInputs, ToolpathFiles) {
  // One coordinate-system record, reused so each CLS case differs only in the records around it.
  const std::string msys =
      "MSYS/0.0000,0.0000,0.0000,1.0000000,0.0000000,0.0000000,0.0000000,1.0000000,0.0000000";
  // The misplaced-GOTO case expects two messages, because the later MSYS then stands after a GOTO.
  // A tool named in TOOL PATH without TLDATA and LOADTL is placed on the TOOL PATH line, 2.
  expect_cases(
      kReadCls, "p.cls",
      {
          {"empty file", "", {"p.cls: the file is empty"}},
          {"unknown units",
           lines({"UNITS/CM", "FINI"}),
           {"p.cls:1: UNITS must be UNITS/MM or UNITS/INCHES"}},
          {"cut short",
           lines({"UNITS/MM", "TOOL PATH/OP,TOOL,NONE", msys}),
           {"p.cls:3: the file ends without FINI (cut short?)"}},
          {"position with two numbers",
           lines({"UNITS/MM", "TOOL PATH/OP,TOOL,NONE", msys, "GOTO/1.0000,2.0000", "END-OF-PATH",
                  "FINI"}),
           {"p.cls:4: GOTO needs 3 numbers, or 6 with the tool axis"}},
          {"position before the coordinate system",
           lines({"UNITS/MM", "TOOL PATH/OP,TOOL,NONE", "GOTO/1,2,3", msys, "END-OF-PATH", "FINI"}),
           {"p.cls:3: GOTO before the operation's MSYS",
            "p.cls:4: MSYS is repeated or comes after GOTO"}},
          {"tool without its data",
           lines({"UNITS/MM", "TOOL PATH/OP,TOOL,EM10", msys, "END-OF-PATH", "FINI"}),
           {"p.cls:2: the operation's tool needs TLDATA and LOADTL"}},
          {"record outside an operation",
           lines({"UNITS/MM", "GOTO/1,2,3", "FINI"}),
           {"p.cls:2: \"GOTO/1,2,3\" outside a TOOL PATH block"}},
      });
  expect_cases(
      kReadNc, "p.ptp",
      {
          {"not a program",
           lines({"G90 G21"}),
           {"p.ptp:1: not a G-code program of the post-processing: the first line is not \"%\""}},
          {"move without Z",
           lines({"%", "(POST P)", "G90 G21", "(OPERATION A)", "G0 X1.0000 Y2.0000", "M30", "%"}),
           {"p.ptp:5: a move needs X, Y and Z, each with a number"}},
          {"an arc first, with nothing to start from",
           lines(
               {"%", "(POST P)", "G90 G21", "(OPERATION A)", "G17 G2 X1 Y2 Z3 I1 J0", "M30", "%"}),
           {"p.ptp:5: an arc needs a position before it to start from"}},
          {"tool change without M6",
           lines({"%", "(POST P)", "G90 G21", "(OPERATION A)", "T7", "M30", "%"}),
           {"p.ptp:5: a tool change must read T<number> M6"}},
          {"cut short",
           lines({"%", "(POST P)", "G90 G21", "(OPERATION A)", "G0 X1 Y2 Z3"}),
           {"p.ptp:5: the program ends without M30 (cut short?)"}},
      });
}

// Model files are read under the name m. Line-based formats cite m:line, while binary formats cite
// a byte offset after the name.
TEST(MalformedInputs, ModelFiles) {
  const std::string& polygon_text_head = model_golden::kPolygonTextHead;
  const std::string& polygon_binary_head = model_golden::kPolygonBinaryHead;
  // A binary STL of 134 bytes: an 80-byte title, the 4-byte count and one 50-byte record. The
  // expected message gives the count as 1000, far beyond what that size can hold.
  std::string stl_binary(80, '\0');
  stl_binary += std::string("\xE8\x03\0\0", 4) + std::string(50, '\0');
  // In the binary polygon cases the record starts at byte 34, after the head. A count byte plus 40
  // zero bytes gives the 41 bytes the message reports, while a count byte plus 96 zero bytes gives
  // a full 97-byte record whose only fault is its count of 5. Twenty bytes of x fall short of the
  // 84-byte STL head.
  expect_cases(
      kReadModel, "m",
      {
          {"other polygon version",
           "TORVANE-model\nVersion-2.0\n1\n1 1 1\n",
           {"m:2: not a polygon model: line 2 must read \"Version-3.0\""}},
          {"two models",
           "TORVANE-model\nVersion-3.0\n1\n1 2 1\n",
           {"m:4: the fourth line must read \"1 1 1\" (text) or \"1 1 0\" (binary)"}},
          {"normal count 2",
           polygon_text_head + "2\n",
           {"m:5: a triangle must start with its normal count, 1 or 3"}},
          {"cut inside a triangle",
           polygon_text_head + "1\n0 0 0\n1 0 0\n",
           {"m:7: the file ends inside a triangle (cut short?)"}},
          {"vertex of two numbers",
           polygon_text_head + "1\n0 0\n1 0 0\n0 1 0\n0 0 1\n",
           {"m:6: a vertex or normal line needs three numbers"}},
          {"binary record cut short",
           polygon_binary_head + std::string(1, '\x01') + std::string(40, '\0'),
           {"m: byte 34: the record is cut short: 41 of 97 bytes"}},
          {"binary normal count 5",
           polygon_binary_head + std::string(1, '\x05') + std::string(96, '\0'),
           {"m: byte 34: a record must start with its normal count, 1 or 3, not 5"}},
          {"stl without endsolid",
           "solid part_name\n   facet normal 0 0 1\n      outer loop\n         vertex 0 0 0\n"
           "         vertex 1 0 0\n         vertex 0 1 0\n      endloop\n   endfacet\n",
           {"m:8: the file ends without \"endsolid\" (cut short?)"}},
          {"stl vertex of two numbers",
           "solid part_name\n   facet normal 0 0 1\n      outer loop\n         vertex 0 0\n",
           {"m:4: vertex needs three numbers"}},
          {"binary stl count beyond its size",
           stl_binary,
           {"m: byte 80: the triangle count 1000 does not match the file's size of 134 bytes"}},
          {"binary stl shorter than its head",
           std::string(20, 'x'),
           {"m: byte 0: a binary STL file needs its 84-byte head; the file has 20 bytes"}},
      });
}

// Every reader over bytes it was never meant for: every cut of a good file
// and scrambled bytes. Whatever it finds is placed in the named file; a file
// whose format ends with a closing line is never clean when cut short.
struct Sample {
  // Label used in failure messages.
  const char* name;
  // The reader for this sample's format.
  Reader read;
  // A whole file the reader must accept with no problem; every cut and every scramble starts from
  // it.
  std::string bytes;
  bool closes;  // the format ends with a closing line or a count
};

// Builds one good file per format, fresh on each call, so each test gets its own copies.
std::vector<Sample> samples() {
  // A binary STL built by hand: an 80-byte title of H, then the count, then two records of 48
  // filler bytes and 2 zero bytes each, 84 + 2 × 50 = 184 bytes in all.
  std::string stl_binary = std::string(80, 'H') + std::string("\x02\0\0\0", 4);
  for (int i = 0; i < 2; ++i) stl_binary += std::string(48, '\x3f') + std::string(2, '\0');
  // The tool library and polygon text samples are marked as not closing, so their cuts are checked
  // for placement only.
  return {
      {"tls", kReadTools, kTlsHead + drill(), false},
      {"usr", kReadUser,
       kUsrHead +
           toolpath_list({"\t\t\t\t\t\t    FILE\t\t= /nc/a.cls",
                          "\t\t\t\t\t\t    ORIENT\t\t= Current", "\t\t\t\t\t\t    TOOLID\t\t= none",
                          "\t\t\t\t\t\t    TOOLFILTERFLAG\t= 0",
                          "\t\t\t\t\t\t    TOOLPATHUSEFLAG\t= 1"}) +
           lines({"BEGIN_TC_LIST\t\t\tBGNTCLST\t1"}) + tool_change_item(1) +
           lines({"END_TC_LIST\t\t\tENDCTLST\tEND TC LIST"}) + kUsrEnd,
       true},
      {"cls", kReadCls, lines(toolpath_golden::kLoneCls), true},
      {"ptp", kReadNc, lines(toolpath_golden::kProgramANc), true},
      {"polygon text", kReadModel, model_golden::kPolygonText, false},
      {"stl text", kReadModel, model_golden::kStlText, true},
      {"stl binary", kReadModel, stl_binary, true},
  };
}

// Checks that each message starts with the file name and a colon, which covers both the file:line
// form and the file: byte form. rfind from position 0 only matches at the start.
void expect_placed(const Messages& found, const std::string& file, const std::string& what) {
  // ASSERT returns from this helper on the first misplaced message, so the calling test goes on
  // with its next cut or round.
  for (const std::string& m : found) ASSERT_EQ(m.rfind(file + ":", 0), 0u) << what << ": " << m;
}

// Cuts each good file at every length, so the reader sees a file ending at every possible byte,
// including mid-number and mid-keyword.
TEST(MalformedInputs, EveryCutOfAGoodFileIsReadSafely) {
  for (const Sample& s : samples()) {
    // The whole file must read clean first, so any message seen after a cut comes from the cut
    // alone.
    ASSERT_EQ(s.read(s.bytes, "f"), Messages{}) << s.name << " reads clean whole";
    // Sizes run from 0 up to one less than the whole, so the empty file is tried and the whole
    // file is not read again.
    for (std::size_t size = 0; size < s.bytes.size(); ++size) {
      const Messages found = s.read(s.bytes.substr(0, size), "f");
      expect_placed(found, "f", s.name);
      // Formats with a closing line or a count must report something for every proper prefix; a
      // silent cut would mean the reader took a partial file as whole.
      if (s.closes) {
        EXPECT_FALSE(found.empty()) << s.name << " cut to " << size << " bytes";
      }
    }
  }
}

// Overwrites a few random bytes of each good file and only asks that the reader return with every
// message placed in the file; neither a clean nor an unclean result is required.
TEST(MalformedInputs, ScrambledBytesAreReadSafely) {
  // A fixed seed, so every run scrambles the same bytes and a failure can be replayed.
  std::mt19937 random(14);
  for (const Sample& s : samples()) {
    // Positions cover every byte of the sample; this needs a non-empty sample, which every good
    // file here is.
    std::uniform_int_distribution<std::size_t> position(0, s.bytes.size() - 1);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 500; ++round) {
      std::string bytes = s.bytes;
      // Rounds cycle through 1 to 4 overwritten bytes, for example round 6 overwrites 3. A byte
      // may be written with its own value, or a position hit twice, so some rounds change fewer
      // bytes.
      for (int flips = 1 + round % 4; flips > 0; --flips)
        bytes[position(random)] = static_cast<char>(byte(random));
      expect_placed(s.read(bytes, "f"), "f", s.name);
    }
  }
}

// A user file whose body is 5000 unknown-keyword lines checks that the problem log stops listing
// at its cap and adds one closing notice.
TEST(MalformedInputs, ProblemsAreCappedForAFileOfNothingButNoise) {
  std::string noise = kUsrHead;
  // Each noise line carries its own number, so no two lines are identical.
  for (int i = 0; i < 5000; ++i) noise += "NOISE\t\tNZ\t" + std::to_string(i) + "\n";
  const Messages found = kReadUser(noise, "n.usr");
  // The cap plus the notice: the log holds kMaxProblems problems and then one message saying more
  // exist, however many noise lines remain.
  ASSERT_EQ(found.size(), hlm::readers::ProblemLog::kMaxProblems + 1);
  EXPECT_EQ(found.back(), "n.usr:103: further problems are not listed");
}

}  // namespace
