// The reader of the plug-in's input text files: whole lines within bounds,
// and no wait on a FIFO or a device in a file's place.
#include "common/bounded_text_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <optional>
#include <string>
#include <vector>

#include "test_util.h"

using namespace hlm;

namespace {

using hlm_test::TempDir;
using hlm_test::write_file;

// Holds what one pass over a file yields: the lines in order, whether the file opened, and the
// refusal flag and problem text as they stand once reading has stopped.
struct Reading {
  std::vector<std::string> lines;
  bool open = false;
  bool refused = false;
  std::string problem;
};

// Drains next_line() until it returns no value, and only then reads refused() and problem(), so
// the result shows the state at which reading ended rather than the state after opening.
Reading read_all(const std::string& path, std::size_t max_line = kMaxInputLine,
                 std::uint64_t max_bytes = kMaxInputBytes) {
  BoundedTextFile file(path, max_line, max_bytes);
  Reading reading;
  reading.open = file.is_open();
  while (std::optional<std::string> line = file.next_line()) reading.lines.push_back(*line);
  reading.refused = file.refused();
  reading.problem = file.problem();
  return reading;
}

// Each line comes back byte for byte with its line feed, and carriage returns and NUL bytes are
// kept; a final line without a feed comes back bare, and an empty file gives no lines but still
// counts as open.
TEST(BoundedTextFile, LinesAreReadWholeWithTheirLineFeeds) {
  TempDir dir;
  struct Case {
    const char* what;
    std::string content;
    std::vector<std::string> lines;
  };
  // A 100000-byte line, read under the 200000-byte line bound passed below, so only its joining
  // across reads is tested and not the bound.
  const std::string chunk_crossing(100000, 'c');
  const Case cases[] = {
      {"empty file", "", {}},
      {"two lines", "a\nb\n", {"a\n", "b\n"}},
      {"last line without line feed", "a\nlast", {"a\n", "last"}},
      {"empty lines and carriage returns", "\n\r\n\n", {"\n", "\r\n", "\n"}},
      {"NUL bytes kept", std::string("a\0b\n", 4), {std::string("a\0b\n", 4)}},
      {"a line across read chunks", chunk_crossing + "\nend\n", {chunk_crossing + "\n", "end\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write_file(dir / "f.txt", c.content);
    const Reading r = read_all(dir / "f.txt", 200000);
    EXPECT_TRUE(r.open);
    EXPECT_EQ(r.lines, c.lines);
    EXPECT_FALSE(r.refused);
    EXPECT_EQ(r.problem, "");
  }
}

// The line bound counts the line feed: with max_line 5, "1234\n" is 5 bytes and passes, but
// "12345\n" is 6, so reading stops before that line is returned. The byte bound works on whole
// lines: with max_bytes 7, "ab\ncd\n" is 6 bytes and both lines come back, while adding "ef\n"
// would reach 9, so that line is withheld.
TEST(BoundedTextFile, ReadingEndsAtTheBoundsWithAProblem) {
  TempDir dir;
  const std::string path = dir / "f.txt";
  struct Case {
    const char* what;
    std::string content;
    std::size_t max_line;
    std::uint64_t max_bytes;
    std::vector<std::string> lines;
    std::string problem;
  };
  const Case cases[] = {
      {"line of exactly the bound", "1234\nab\n", 5, 100, {"1234\n", "ab\n"}, ""},
      {"line over the bound",
       "ok\n12345\nnever\n",
       5,
       100,
       {"ok\n"},
       path + ": line 2 is longer than 5 bytes; read no further"},
      {"last line over the bound",
       "ok\n123456",
       5,
       100,
       {"ok\n"},
       path + ": line 2 is longer than 5 bytes; read no further"},
      {"file over the bound",
       "ab\ncd\nef\n",
       100,
       7,
       {"ab\n", "cd\n"},
       path + ": longer than 7 bytes; read no further"},
      {"file of exactly the bound", "ab\ncd\n", 100, 6, {"ab\n", "cd\n"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write_file(path, c.content);
    const Reading r = read_all(path, c.max_line, c.max_bytes);
    EXPECT_EQ(r.lines, c.lines);
    EXPECT_EQ(r.problem, c.problem);
    // In every case a problem text and refused() go together, so each stop at a bound also counts
    // as a refusal.
    EXPECT_EQ(r.refused, !c.problem.empty());
  }
  // The bounds in force are named in a unit that reads.
  write_file(path, std::string(kMaxInputLine + 1, 'x'));
  // Under the default bounds, a single line one byte longer than kMaxInputLine, with no feed, is
  // reported with the bound written as 64 KiB rather than as a byte count.
  EXPECT_EQ(read_all(path).problem, path + ": line 1 is longer than 64 KiB; read no further");
}

// A FIFO, a device and a directory are refused by their type and are never read, so refused is
// true. A missing path or an empty name is a plain failure to open, with refused false. The
// missing file's message carries the standard error text, while the empty name has its own
// message. None of them yields a line.
TEST(BoundedTextFile, OnlyRegularFilesAreRead) {
  TempDir dir;
  // Opening a FIFO without a writer would wait for ever; /dev/zero never ends.
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0644), 0);
  struct Case {
    std::string path;
    bool refused;
    std::string problem;
  };
  const Case cases[] = {
      {dir / "fifo", true, dir / "fifo: it is a FIFO, not a regular file"},
      {"/dev/zero", true, "/dev/zero: it is a device, not a regular file"},
      {dir.path(), true, dir.path() + ": it is a directory, not a regular file"},
      {dir / "missing", false, dir / "missing: No such file or directory"},
      {"", false, ": no such file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const Reading r = read_all(c.path);
    EXPECT_FALSE(r.open);
    EXPECT_TRUE(r.lines.empty());
    EXPECT_EQ(r.refused, c.refused);
    EXPECT_EQ(r.problem, c.problem);
  }
}

}  // namespace
