// Names of generated toolpath files and the number a new one gets.
#include "toolpath/toolpath_file_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace hlm;

namespace {

using hlm::toolpath::free_toolpath_number;
using hlm::toolpath::toolpath_extension;
using hlm::toolpath::toolpath_file_name;

// A name is dir/base_group_number.extension. A folder ending in "/" gives no doubled slash, and an
// empty folder gives a bare name. Type 0 gives .cls and type 1 gives .ptp.
TEST(tp_file_names, name_table) {
  struct Case {
    const char* dir;
    int tp_type;
    int number;
    const char* expected;
  };
  const Case cases[] = {
      {"/jobs/out", 0, 0, "/jobs/out/part_PROGRAM_0.cls"},
      {"/jobs/out/", 0, 0, "/jobs/out/part_PROGRAM_0.cls"},
      {"", 0, 0, "part_PROGRAM_0.cls"},
      {"/jobs/out", 1, 12, "/jobs/out/part_PROGRAM_12.ptp"},
      {"", 1, 3, "part_PROGRAM_3.ptp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dir);
    EXPECT_EQ(
        toolpath_file_name({c.dir, "part"}, "PROGRAM", c.number, toolpath_extension(c.tp_type)),
        c.expected);
  }
}

// The new number is the lowest non-negative number not carried by any listed entry with exactly
// this folder, base, group and extension. For example, with entries 0 and 2 the number is 1.
// Entries with no number, a negative number or an unreadably large number are ignored.
TEST(tp_file_names, new_number_is_the_lowest_no_listed_file_carries) {
  struct Case {
    const char* what;
    std::vector<std::string> entries;
    int expected;
  };
  const Case cases[] = {
      {"empty list", {}, 0},
      {"one generated entry", {"/o/part_P1_0.cls"}, 1},
      {"a gap left by a removal", {"/o/part_P1_1.cls", "/o/part_P1_2.cls"}, 0},
      {"a gap in the middle", {"/o/part_P1_0.cls", "/o/part_P1_2.cls"}, 1},
      {"entries of another group, base, folder or extension do not count",
       {"/o/part_P2_0.cls", "/o/other_P1_0.cls", "/x/part_P1_0.cls", "/o/part_P1_0.ptp"},
       0},
      {"picked files and names without a number do not count",
       {"/data/mine.cls", "/o/part_P1_.cls", "/o/part_P1_x1.cls", "/o/part_P1_-1.cls"},
       0},
      {"a number with leading zeros counts as its value", {"/o/part_P1_00.cls"}, 1},
      {"a number too large to read does not count",
       {"/o/part_P1_99999999999999999999.cls", "/o/part_P1_0.cls"},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case asks for folder /o, base "part", group P1 and extension ".cls".
    EXPECT_EQ(free_toolpath_number(c.entries, {"/o", "part"}, "P1", ".cls"), c.expected);
  }
  // A directory that ends in "/" names the same files.
  EXPECT_EQ(free_toolpath_number({"/o/part_P1_0.cls"}, {"/o/", "part"}, "P1", ".cls"), 1);
  // An empty folder matches entries that have no folder part.
  EXPECT_EQ(free_toolpath_number({"part_P1_0.cls"}, {"", "part"}, "P1", ".cls"), 1);
}

}  // namespace
