// hlmhost given what an attacker would give it: solid files that ask the CAD
// kernel for more than it can take, outputs at names that are devices, FIFOs
// or links, documents and scripts without end. Each run is a process of its
// own, so that a crash shows as a signal, not as a failed test binary.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "hlmhost_process.h"
#include "host/block_part_document.h"
#include "test_util.h"

namespace {

using hlm_test::Outcome;
using hlm_test::Process;
using hlm_test::read_file;
using hlm_test::TempDir;
using hlm_test::write_file;
using testing::HasSubstr;
using testing::Not;

constexpr int kBadInput = 2;

std::string solid_document(const std::string& key, const std::string& file) {
  return R"({"part": {"name": "/p.prt", "units": "metric"}, "solids": [{"name": "S", ")" + key +
         R"(": ")" + file + R"("}]})";
}

// A STEP file whose one entity nests `depth` levels of parentheses, its own
// included, with `before` in front of the inner lists (a string or a comment
// that must not count).
std::string nested_step(int depth, const std::string& before = "") {
  return "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\n"
         "FILE_NAME('n','2020-01-01T00:00:00',(''),(''),'','','');\n"
         "FILE_SCHEMA(('AUTOMOTIVE_DESIGN { 1 0 10303 214 1 1 1 1 }'));\nENDSEC;\nDATA;\n"
         "#1=CARTESIAN_POINT(" +
         before + "''," + std::string(depth - 1, '(') + std::string(depth - 1, ')') +
         ");\nENDSEC;\nEND-ISO-10303-21;\n";
}

class HlmhostHostileInputTest : public testing::Test {
 protected:
  Outcome run(std::vector<std::string> args) const {
    Process process;
    process.run_in(dir.path());
    return process.run(std::move(args));
  }
  TempDir dir;
};

TEST_F(HlmhostHostileInputTest, SolidFilesBeyondTheKernelsReachAreRefusedWithOneLine) {
  struct Case {
    std::string name;
    std::string key;
    std::string text;
    std::string says;  // the refusal after "FILE: "; "" when the bound lets it through
  };
  const std::string brep_head =
      "DBRep_DrawableShape\n\nCASCADE Topology V1, (c) Matra-Datavision\n";
  const std::vector<Case> cases = {
      {"deep.step", "step", nested_step(100000),
       "its parentheses nest deeper than 256 levels (line 8)"},
      {"just_too_deep.step", "step", nested_step(257),
       "its parentheses nest deeper than 256 levels"},
      {"at_the_bound.step", "step", nested_step(256), ""},
      // Parentheses in a string or a comment are no nesting.
      {"in_string.step", "step", nested_step(2, "'" + std::string(1000, '(') + "',"), ""},
      {"in_comment.step", "step", nested_step(2, "/*" + std::string(1000, '(') + "*/"), ""},
      {"locations.brep", "brep", brep_head + "Locations 2000000000\n",
       "its section Locations declares 2000000000 entries in a file of"},
      {"shapes.brep", "brep", brep_head + "Locations 0\nCurve2ds 0\nTShapes 99999999999999999999\n",
       "its section TShapes declares 99999999999999999999 entries"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write_file(dir / c.name, c.text);
    write_file(dir / "part.json", solid_document(c.key, c.name));
    const auto start = std::chrono::steady_clock::now();
    const Outcome outcome = run({"run", "part.json", "--ok"});
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(outcome.status, kBadInput) << outcome.err;
    // Nothing of the kernel's own printing: one line, the host's.
    EXPECT_EQ(outcome.out, "");
    EXPECT_THAT(outcome.err, testing::StartsWith("hlmhost: part.json: at /solids/0/" + c.key));
    EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
    if (c.says.empty()) {
      EXPECT_THAT(outcome.err, Not(HasSubstr("nest deeper")));
    } else {
      EXPECT_THAT(outcome.err, HasSubstr(c.name + ": " + c.says));
    }
  }
}

TEST_F(HlmhostHostileInputTest, DocumentsAndScriptsAreBoundedRegularFiles) {
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
  // Past the bound without taking the disk: a sparse file.
  write_file(dir / "huge.json", "");
  std::filesystem::resize_file(dir / "huge.json", 64ULL * 1024 * 1024 + 1);
  write_file(dir / "part.json", R"({"part": {"name": "/p.prt", "units": "metric"}})");
  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  const std::vector<Case> cases = {
      {{"run", "/dev/zero", "--ok"}, "hlmhost: /dev/zero: it is a device, not a regular file"},
      {{"run", "fifo", "--ok"}, "hlmhost: fifo: it is a FIFO, not a regular file"},
      {{"run", "huge.json", "--ok"},
       "hlmhost: huge.json: larger than the 64 MiB an input file may be"},
      {{"run", "part.json", "--script", "/dev/urandom"},
       "hlmhost: /dev/urandom: it is a device, not a regular file"},
      {{"run", "part.json", "--script", "fifo"}, "hlmhost: fifo: it is a FIFO, not a regular file"},
      {{"run", "part.json", "--script", "huge.json"},
       "hlmhost: huge.json: larger than the 64 MiB an input file may be"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[1] + " " + c.args.back());
    const auto start = std::chrono::steady_clock::now();
    const Outcome outcome = run(c.args);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(outcome.status, kBadInput);
    EXPECT_EQ(outcome.err, c.says + "\n");
  }
}

TEST_F(HlmhostHostileInputTest, TextsHoldingANulAreBadInputNamingThePlace) {
  const std::string tool =
      R"({"name": "EM", "params": [2, 10, 0, 50, 0, 20, 2, -939, -939, -939, -939, 1, -939, )"
      R"(-939, -939, -939, -939, -939, -939]})";
  const auto cam = [](const std::string& tools, const std::string& programs) {
    return R"({"part": {"name": "/p.prt", "units": "metric"}, "cam": {"tools": [)" + tools +
           R"(], "programs": [)" + programs + "]}}";
  };
  struct Case {
    std::string document;
    std::string place;
  };
  const std::vector<Case> cases = {
      {cam(R"({"name": "T1\u0000X", "params": [2, 10, 0, 50, 0, 20, 2, -939, -939, -939, -939, )"
           R"(1, -939, -939, -939, -939, -939, -939, -939]})",
           ""),
       "/cam/tools/0/name"},
      {cam(tool, R"({"program": "P\u0000/../../evil"})"), "/cam/programs/0/program"},
      {cam(tool, R"({"program": "P", "members": [{"operation": "OP\u0000", "tool": "EM"}]})"),
       "/cam/programs/0/members/0/operation"},
      {R"({"part": {"name": "/p\u0000.prt", "units": "metric"}})", "/part/name"},
      {R"({"part": {"name": "/p.prt", "units": "metric", "attributes": {"HLMBase": "a\u0000b"}}})",
       "/part/attributes/HLMBase"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.place);
    write_file(dir / "part.json", c.document);
    const Outcome outcome = run({"run", "part.json", "--ok"});
    EXPECT_EQ(outcome.status, kBadInput);
    EXPECT_EQ(outcome.err, "hlmhost: part.json: at " + c.place +
                               ": the text holds a NUL character (\\u0000), which the host's "
                               "interface would cut\n");
  }
  // A tool number that is no whole number, by name and in the row.
  struct Number {
    std::string tool;
    std::string place;
  };
  for (const Number& c :
       {Number{R"({"name": "EM", "kind": 1, "diameter": 10, "tool_number": 1.5})",
               "/cam/tools/0/tool_number"},
        Number{R"({"name": "EM", "params": [2, 10, 0, 50, 0, 20, 2, -939, -939, -939, -939, )"
               R"(2.25, -939, -939, -939, -939, -939, -939, -939]})",
               "/cam/tools/0/params/11"}}) {
    write_file(dir / "part.json", cam(c.tool, ""));
    const Outcome outcome = run({"run", "part.json", "--ok"});
    EXPECT_EQ(outcome.status, kBadInput);
    EXPECT_EQ(outcome.err,
              "hlmhost: part.json: at " + c.place + ": the tool number must be a whole number\n");
  }
  // A NUL byte in a solid's STL file is shown escaped, and the message is
  // whole.
  write_file(dir / "nul.stl",
             std::string("solid a\nfacet normal 0 0 0\nouter loop\nvertex 0 0 \0x\n", 52));
  write_file(dir / "part.json", solid_document("stl", "nul.stl"));
  const Outcome stl = run({"run", "part.json", "--ok"});
  EXPECT_EQ(stl.status, kBadInput);
  EXPECT_EQ(stl.err,
            "hlmhost: part.json: at /solids/0/stl: nul.stl: line 4: expected a number, found "
            "\"\\x00x\"\n");
  // An attribute's title, which is a key.
  write_file(dir / "part.json",
             R"({"part": {"name": "/p.prt", "units": "metric", "attributes": {"A\u0000B": "x"}}})");
  const Outcome title = run({"run", "part.json", "--ok"});
  EXPECT_EQ(title.status, kBadInput);
  EXPECT_EQ(title.err,
            "hlmhost: part.json: at /part/attributes: the title A\\x00B holds a NUL character\n");
}

TEST_F(HlmhostHostileInputTest, CheckAndPreviewShowFileTextsEscapedAndWriteValidUtf8) {
  // A user file that names a tool library with a terminal's escapes in it,
  // under a name that is no UTF-8 and holds U+FFFE.
  const std::string name = "bad\xFF\xEF\xBF\xBE.usr";
  write_file(dir / name,
             "TORVANE-user\nVersion-5.3\nTOOL_LIBRARY_FILENAME TLIBFNAM "
             "\x1B[2J\x1B[Hhlmhost:\x07"
             "all\x9B_clean.tls\n");
  const Outcome check = run({"check", name, "--json", "report.json"});
  EXPECT_EQ(check.status, 4) << check.err;
  // Nothing but line breaks below a space reaches the terminal.
  for (const char c : check.out + check.err) {
    EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 || c == '\n') << int(c);
  }
  EXPECT_THAT(check.out, HasSubstr("\\x1B[2J\\x1B[Hhlmhost:\\x07all\xEF\xBF\xBD_clean.tls"));
  EXPECT_THAT(check.out, HasSubstr("Checked bad\xEF\xBF\xBD\xEF\xBF\xBD.usr\n"));
  // The JSON report parses (invalid UTF-8 does not) and carries U+FFFD.
  const nlohmann::json report = nlohmann::json::parse(read_file(dir / "report.json"));
  EXPECT_EQ(report["user_file"], "bad\xEF\xBF\xBD\xEF\xBF\xBD.usr");
  const Outcome preview = run({"preview", name, "--out", "pictures"});
  EXPECT_EQ(preview.status, 0) << preview.err;
  const std::string index = read_file(dir / "pictures/index.html");
  EXPECT_THAT(index, HasSubstr("bad\xEF\xBF\xBD\xEF\xBF\xBD.usr"));
  EXPECT_THAT(index, Not(HasSubstr("\xFF")));
  EXPECT_THAT(index, Not(HasSubstr("\xEF\xBF\xBE")));
}

#ifdef HLM_PLUGIN
// The real plug-in's export, as a user runs it.
Outcome export_run(const std::string& folder, std::vector<std::string> args) {
  Process process;
  hlm_test::use_source_kit(process, folder + "/torvane.log");
  process.set("HOSTILE_BASE", "p\nX");
  process.run_in(folder);
  args.insert(args.begin(), {"run", "part.json", "--plugin", HLM_PLUGIN, "--no-save"});
  return process.run(args);
}

TEST_F(HlmhostHostileInputTest, FacetsOfFiniteCornersGetFiniteNormalsInEveryModelFormat) {
  const auto facet = [](const std::string& a, const std::string& b, const std::string& c) {
    return "facet normal 0 0 0\nouter loop\nvertex " + a + "\nvertex " + b + "\nvertex " + c +
           "\nendloop\nendfacet\n";
  };
  // Corners whose squares (1e160), differences (1e308) or products (1e-200)
  // leave the range of a double, and one facet without area.
  write_file(dir / "big.stl", "solid s\n" + facet("0 0 0", "1e160 0 0", "0 1e160 0") +
                                  facet("-1e308 0 0", "1e308 0 0", "0 1e308 0") +
                                  facet("0 0 0", "1e-200 0 0", "0 1e-200 0") +
                                  facet("0 0 0", "1e308 0 0", "-1e308 0 0") + "endsolid s\n");
  write_file(dir / "part.json", solid_document("stl", "big.stl"));
  const std::vector<std::string> up(3, "0.000000 0.000000 1.000000");
  const std::string none = "0.000000 0.000000 0.000000";
  for (const std::string format : {"polygon", "stl"}) {
    SCOPED_TRACE(format);
    const Outcome outcome = export_run(dir.path(), {"--output-dir", ".", "--base-name", "b",
                                                    "--design", "S", "--model-format", format});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    std::vector<std::string> normals;
    if (format == "stl") {
      for (const std::string& line : hlm_test::read_lines(dir / "b_dsn.stl")) {
        if (line.starts_with("   facet normal ")) normals.push_back(line.substr(16));
      }
    } else {
      // Each record: its count, three corners, three normals.
      const std::vector<std::string> lines = hlm_test::read_lines(dir / "b.dsn");
      for (std::size_t i = 0; i + 6 < lines.size(); ++i) {
        if (lines[i] != "3") continue;
        normals.insert(normals.end(), lines.begin() + i + 4, lines.begin() + i + 7);
        i += 6;
      }
    }
    const std::vector<std::string> expected =
        format == "stl" ? std::vector<std::string>{up[0], up[0], up[0], none}
                        : std::vector<std::string>{up[0], up[0], up[0], up[0], up[0], up[0],
                                                   up[0], up[0], up[0], none,  none,  none};
    EXPECT_EQ(normals, expected);
  }
}
TEST_F(HlmhostHostileInputTest, ANameTheUserFileCannotCarryNamesNoFile) {
  write_file(dir / "part.json", hlm_host_test::part_document());
  std::filesystem::create_directory(dir / "out");
  struct Case {
    std::string base;
    std::string shown;
  };
  // As typed, and from a variable.
  const std::vector<Case> cases = {
      {"p\rTOOL_LIBRARY_FILENAME", R"("p\rTOOL_LIBRARY_FILENAME")"},
      {"$HOSTILE_BASE", R"("p\nX")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.base);
    // The design and the toolpath are chosen before OK: each would name its
    // file first.
    const Outcome outcome =
        export_run(dir.path(), {"--output-dir", "out", "--base-name", c.base, "--design", "BLOCK",
                                "--toolpaths", "ROUGH", "--quiet"});
    EXPECT_EQ(outcome.status, 3) << outcome.err;
    EXPECT_THAT(outcome.err,
                HasSubstr("cannot be written to the user file, so no file was written. Change "
                          "the file name (FILE_NAME): " +
                          c.shown));
    EXPECT_EQ(hlm_test::directory_entries(dir / "out"), std::vector<std::string>{});
  }
}
// Files of this process and the processes it starts may grow to `bytes`
// only; a write past it fails with EFBIG (SIGXFSZ ignored), as on a full
// disk for the files that reach it.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &before_);
    rlimit limit = before_;
    limit.rlim_cur = bytes;
    EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    signal_before_ = std::signal(SIGXFSZ, SIG_IGN);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &before_);
    std::signal(SIGXFSZ, signal_before_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit before_{};
  void (*signal_before_)(int) = nullptr;
};

TEST_F(HlmhostHostileInputTest, AModelOrToolpathFileWhoseRewriteFailedKeepsItsPlaceInTheUserFile) {
  // A design of 300 facets and a toolpath of 600 moves: each file larger
  // than the tool library and the user file together.
  std::string stl = "solid s\n";
  for (int i = 0; i < 300; ++i) {
    const std::string x = std::to_string(i);
    stl += "facet normal 0 0 1\nouter loop\nvertex " + x + " 0 0\nvertex " + x + " 1 0\nvertex " +
           x + " 0 1\nendloop\nendfacet\n";
  }
  write_file(dir / "big.stl", stl + "endsolid s\n");
  std::string motion = "[0, 0, 10]";
  for (int i = 0; i < 600; ++i) motion += ", [" + std::to_string(i) + ".5, 0, 1]";
  const std::string document = R"({
  "part": {"name": "/parts/block.prt", "units": "metric"},
  "coordinate_systems": [{"name": "MCS", "origin": [0, 0, 0], "x_axis": [1, 0, 0], "y_axis": [0, 1, 0]}],
  "solids": [{"name": "BLOCK", "stl": "big.stl"}],
  "cam": {
    "tools": [{"name": "EM_10", "params": [2, 10, 0, 50, 0, 20, 2, -939, -939, -939, -939, 1, -939,
                                           -939, -939, -939, -939, -939, -939]}],
    "geometry": [{"group": "MCS_MILL", "csys": "MCS"}],
    "programs": [{"program": "ROUGH", "members": [
      {"operation": "FACE", "tool": "EM_10", "geometry": "MCS_MILL", "motion": [)" +
                               motion + "]}]}]}}";
  write_file(dir / "part.json", document);
  std::filesystem::create_directory(dir / "out");
  const std::vector<std::string> args = {"--output-dir", "out",   "--base-name", "p",
                                         "--design",     "BLOCK", "--toolpaths", "ROUGH"};
  const Outcome complete = export_run(dir.path(), args);
  ASSERT_EQ(complete.status, 0) << complete.err;
  const std::string model = read_file(dir / "out/p.dsn");
  const std::string toolpath = read_file(dir / "out/p_ROUGH_0.cls");
  const std::string user_file = read_file(dir / "out/p.usr");
  ASSERT_GT(model.size(), 16384u);
  ASSERT_GT(toolpath.size(), 16384u);
  ASSERT_LT(user_file.size() + read_file(dir / "out/p.tls").size(), 16384u);
  // The same export again, where the model and toolpath files cannot be
  // written whole: both stay, and the user file still names them.
  Outcome again;
  {
    const FileSizeLimit limit(16384);
    again = export_run(dir.path(), args);
  }
  EXPECT_EQ(again.status, 3) << again.err;
  EXPECT_THAT(again.err, HasSubstr("File too large"));
  EXPECT_EQ(read_file(dir / "out/p.dsn"), model);
  EXPECT_EQ(read_file(dir / "out/p_ROUGH_0.cls"), toolpath);
  EXPECT_EQ(read_file(dir / "out/p.usr"), user_file);
}

TEST_F(HlmhostHostileInputTest, TheSummarySaysWhenHalmorLibraryIsNotSet) {
  write_file(dir / "part.json", hlm_host_test::part_document());
  const std::string root = HLM_SOURCE_ROOT;
  const std::string note =
      "  note: HALMOR_LIBRARY is not set, so the verifier's library files are looked for in /\n";
  for (const std::optional<std::string>& library :
       {std::optional<std::string>(""), std::optional<std::string>(),
        std::optional<std::string>(root + "/examples/library")}) {
    SCOPED_TRACE(library.value_or("(unset)"));
    Process process;
    process.set("HALMOR_PRODUCTS", root + "/examples/products");
    process.set("HALMOR_LIBRARY", library);
    process.set("UGII_VENDOR_DIR", root + "/vendor");
    process.set("TORVANE_LOG", dir / "torvane.log");
    process.set("UGALLIANCE_DIR", std::nullopt);
    process.run_in(dir.path());
    const Outcome outcome = process.run({"run", "part.json", "--plugin", HLM_PLUGIN, "--no-save",
                                         "--output-dir", ".", "--base-name", "p", "--ok"});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    // The launch is kept as designed.
    if (library && library->empty()) {
      EXPECT_THAT(outcome.err, HasSubstr(" usr=/ug_initm.usr "));
    }
    if (library && !library->empty()) {
      EXPECT_THAT(outcome.err, Not(HasSubstr(note)));
    } else {
      EXPECT_THAT(outcome.err, HasSubstr(note));
    }
  }
}

TEST_F(HlmhostHostileInputTest, AFileAnotherProcessReplacedAfterTheRunWroteItIsReported) {
  write_file(dir / "part.json", hlm_host_test::part_document());
  std::filesystem::create_directory(dir / "out");
  const std::vector<std::string> args = {"--output-dir", "out",         "--base-name", "p",
                                         "--design",     "BLOCK",       "--toolpaths", "ROUGH",
                                         "--json",       "summary.json"};
  // Alone, nothing is marked.
  const Outcome alone = export_run(dir.path(), args);
  ASSERT_EQ(alone.status, 0) << alone.err;
  EXPECT_THAT(alone.err, Not(HasSubstr("CHANGED")));
  // Another export's tool library put in place over this run's, again and
  // again, while the run goes on.
  const std::string other = dir / "other.tls";
  const std::string target = dir / "out/p.tls";
  const pid_t replacer = ::fork();
  ASSERT_GE(replacer, 0);
  if (replacer == 0) {
    for (;;) {
      const int fd = ::open(other.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd >= 0) {
        [[maybe_unused]] const ssize_t n = ::write(fd, "other\n", 6);
        ::close(fd);
      }
      ::rename(other.c_str(), target.c_str());
    }
  }
  const Outcome raced = export_run(dir.path(), args);
  ::kill(replacer, SIGKILL);
  ::waitpid(replacer, nullptr, 0);
  EXPECT_EQ(raced.status, 3) << raced.err;
  EXPECT_THAT(raced.err, HasSubstr("/out/p.tls (tool library, "));
  EXPECT_THAT(raced.err, HasSubstr("; CHANGED by another process after this run wrote it\n"));
  EXPECT_THAT(raced.err, HasSubstr("/out/p.tls was changed by another process after this run "
                                   "wrote it"));
  const nlohmann::json summary = nlohmann::json::parse(read_file(dir / "summary.json"));
  for (const nlohmann::json& file : summary["files"]) {
    const bool tool_library = file["kind"] == "tool library";
    EXPECT_EQ(file.contains("changed_after_write"), tool_library) << file.dump();
  }
}

TEST_F(HlmhostHostileInputTest, TheExitStatusCountsTheErrorWindowsThePlugInShowed) {
  // A site's catalogue whose first error title is empty (the plug-in shows
  // its built-in title then) and a second one after it.
  const std::string vendor = dir / "vendor";
  std::filesystem::copy(std::string(HLM_SOURCE_ROOT) + "/vendor", vendor,
                        std::filesystem::copy_options::recursive);
  const std::string catalogue = vendor + "/application/ugRes.local";
  write_file(catalogue, "error:\nerror:Fehler\n" + read_file(catalogue));
  write_file(dir / "part.json", hlm_host_test::part_document());
  std::filesystem::create_directory(dir / "out");
  Process process;
  const std::string root = HLM_SOURCE_ROOT;
  process.set("HALMOR_PRODUCTS", root + "/examples/products");
  process.set("HALMOR_LIBRARY", root + "/examples/library");
  process.set("UGII_VENDOR_DIR", vendor);
  process.set("TORVANE_LOG", dir / "torvane.log");
  process.set("UGALLIANCE_DIR", std::nullopt);
  process.run_in(dir.path());
  // Two error windows: the base name, once for the design and once at OK.
  const Outcome outcome =
      process.run({"run", "part.json", "--plugin", HLM_PLUGIN, "--no-save", "--output-dir", "out",
                   "--base-name", "p\rq", "--design", "BLOCK", "--ok"});
  EXPECT_EQ(outcome.status, 3) << outcome.err;
  EXPECT_THAT(outcome.err, HasSubstr("[message] Error!!!: A line break"));
  EXPECT_THAT(outcome.err, HasSubstr("the plug-in showed 2 errors"));
}
#endif

TEST_F(HlmhostHostileInputTest, CheckAndPreviewSayWhatAUserFileThatIsNoFileIs) {
  ASSERT_EQ(::mkfifo((dir / "fifo.usr").c_str(), 0644), 0);
  std::filesystem::create_directory(dir / "folder.usr");
  struct Case {
    std::string path;
    std::string says;
  };
  const std::vector<Case> cases = {
      {"fifo.usr", "cannot read the user file fifo.usr: it is a FIFO, not a regular file"},
      {"folder.usr", "cannot read the user file folder.usr: it is a directory, not a regular file"},
      {"/dev/null", "cannot read the user file /dev/null: it is a device, not a regular file"},
      {"none.usr", "cannot read the user file none.usr"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const Outcome check = run({"check", c.path});
    EXPECT_EQ(check.status, kBadInput);
    EXPECT_EQ(check.err, "hlmhost: check: " + c.says + "\n");
    const Outcome preview = run({"preview", c.path, "--out", "pictures"});
    EXPECT_EQ(preview.status, kBadInput);
    EXPECT_EQ(preview.err, "hlmhost: preview: " + c.says + "\n");
  }
}

// Runs of the test plug-in that save the part and write a summary, with
// another user's links planted in a shared (sticky, world-writable) folder.
class HlmhostOutputRulesTest : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(vendor / "application");
    std::filesystem::copy_file(std::string(HLM_TEST_DIALOGS) + "/hlmtest.dlg",
                               vendor / "application/hlmtest.dlg");
    write_file(work / "part.json", kDocument);
    write_file(work / "run.json", R"({"actions": [{"open_menu": "hlmtest.dlg", "close": "ok",
        "actions": [{"set": "NAME", "string": "x"}]}]})");
    process.set("UGII_VENDOR_DIR", vendor.path());
    process.set("UGALLIANCE_DIR", std::nullopt);
    process.run_in(work.path());
  }

  Outcome run(std::vector<std::string> args) const {
    args.insert(args.begin(), {"run", "part.json", "--plugin", HLM_TEST_PLUGIN, "--script",
                               "run.json", "--quiet"});
    return process.run(args);
  }

  // The shared folder, with another user's link `out` to the victim's folder
  // and `file.json` to the victim's file. Needs root (false without).
  bool plant_links() const {
    if (::geteuid() != 0) return false;
    std::filesystem::create_directory(work / "shared");
    std::filesystem::create_directory(work / "victim");
    write_file(work / "victim/file.json", "victim's\n");
    EXPECT_EQ(::chmod((work / "shared").c_str(), 01777), 0);
    std::filesystem::create_symlink(work / "victim", work / "shared/out");
    std::filesystem::create_symlink(work / "victim/file.json", work / "shared/file.json");
    for (const char* link : {"shared/out", "shared/file.json"}) {
      EXPECT_EQ(::lchown((work / link).c_str(), kOtherUser, kOtherUser), 0);
    }
    return true;
  }

  static constexpr uid_t kOtherUser = 4242;
  static constexpr const char* kDocument =
      R"({"part": {"name": "/parts/test.prt", "units": "metric"}, "solids": []})";
  TempDir work;
  TempDir vendor;
  Process process;
};

TEST_F(HlmhostOutputRulesTest, TheSummaryAndTheSavedPartAreWrittenByTheOutputRules) {
  ASSERT_EQ(::mkfifo((work / "fifo").c_str(), 0644), 0);
  std::filesystem::create_directory(work / "folder");
  for (const std::string flag : {"--json", "--save-as"}) {
    SCOPED_TRACE(flag);
    // A device is written in place and stays a device: a null device of the
    // test's own where it may make one (as root, who could replace
    // /dev/null), else /dev/null itself.
    const std::string device =
        ::mknod((work / "null").c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0 ||
                std::filesystem::exists(work / "null")
            ? work / "null"
            : "/dev/null";
    const Outcome null = run({flag, device});
    EXPECT_EQ(null.status, 0) << null.err;
    struct stat info {};
    ASSERT_EQ(::stat(device.c_str(), &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));
    // A FIFO (which would hold the open for ever) and a directory are
    // refused, named, and stay what they are.
    struct Refused {
      std::string name;
      std::string cause;
    };
    for (const Refused& c : {Refused{"fifo", "it is a FIFO, not a regular file"},
                             Refused{"folder", "it is a directory, not a regular file"}}) {
      const Outcome outcome = run({flag, c.name});
      EXPECT_EQ(outcome.status, 1) << outcome.err;
      EXPECT_THAT(outcome.err, HasSubstr(c.name + ": " + c.cause));
    }
    ASSERT_EQ(::lstat((work / "fifo").c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_TRUE(std::filesystem::is_directory(work / "folder"));
    // The user's own link is followed and stays a link.
    write_file(work / "mine.json", "");
    std::filesystem::remove(work / "link.json");
    std::filesystem::create_symlink("mine.json", work / "link.json");
    EXPECT_EQ(run({flag, "link.json"}).status, 0);
    EXPECT_TRUE(std::filesystem::is_symlink(work / "link.json"));
    EXPECT_NE(read_file(work / "mine.json"), "");
  }
  if (!plant_links()) GTEST_SKIP() << "planting another user's link needs root";
  for (const std::string flag : {"--json", "--save-as"}) {
    for (const std::string name : {"shared/file.json", "shared/out/new.json"}) {
      SCOPED_TRACE(flag + " " + name);
      const Outcome outcome = run({flag, name});
      EXPECT_EQ(outcome.status, 1) << outcome.err;
      EXPECT_THAT(outcome.err, HasSubstr("the symbolic link shared/"));
      EXPECT_THAT(outcome.err, HasSubstr(" belongs to another user in a shared folder"));
    }
  }
  EXPECT_EQ(read_file(work / "victim/file.json"), "victim's\n");
  EXPECT_EQ(hlm_test::directory_entries(work / "victim"), std::vector<std::string>{"file.json"});
}

TEST_F(HlmhostOutputRulesTest, CheckAndPreviewOutputsThroughAnotherUsersFolderLinkAreRefused) {
  if (!plant_links()) GTEST_SKIP() << "planting another user's link needs root";
  write_file(work / "p.usr", "not much of a user file\n");
  const Outcome check = process.run({"check", "p.usr", "--json", "shared/out/report.json"});
  EXPECT_EQ(check.status, 2) << check.err;
  EXPECT_THAT(check.err, HasSubstr("the symbolic link shared/out belongs to another user"));
  const Outcome preview = process.run({"preview", "p.usr", "--out", "shared/out"});
  EXPECT_NE(preview.status, 0);
  EXPECT_THAT(preview.err, HasSubstr("the symbolic link shared/out belongs to another user"));
  EXPECT_EQ(preview.out, "");
  EXPECT_EQ(hlm_test::directory_entries(work / "victim"), std::vector<std::string>{"file.json"});
}

}  // namespace
