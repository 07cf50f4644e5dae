/*
 * Repeats the environment tests against the versions in common/paths_and_files.h. These cover
 * halmor_getenv's set, empty and unset cases, the $NAME and ${NAME} rules of expanded_path, its
 * limit of 64 substitutions and long values.
 */
#include "common/paths_and_files.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "test_util.h"

using namespace hlm;

namespace {

using hlm_test::ScopedEnv;
using hlm_test::TempDir;
using hlm_test::write_file;

std::string repeat(const std::string& text, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += text;
  return out;
}

TEST(Environment, Lookup) {
  ScopedEnv set("HLMT_SET", "value");
  ScopedEnv empty("HLMT_EMPTY", "");
  ScopedEnv unset("HLMT_UNSET", std::nullopt);
  EXPECT_EQ(halmor_getenv("HLMT_SET"), "value");
  EXPECT_EQ(halmor_getenv("HLMT_EMPTY"), "");
  EXPECT_EQ(halmor_getenv("HLMT_UNSET"), std::nullopt);
  // An empty name looks up nothing.
  EXPECT_EQ(halmor_getenv(""), std::nullopt);
}

TEST(Environment, Expansion) {
  ScopedEnv home("HOME", "/h");
  ScopedEnv nope("NOPE", std::nullopt);
  ScopedEnv nested("HLMT_NESTED", "$HOME/x");
  ScopedEnv dangling("HLMT_DANGLING", "$NOPE/y");
  ScopedEnv dollar("HLMT_DOLLAR", "$");
  ScopedEnv price("HLMT_PRICE", "a$b");
  ScopedEnv empty("HLMT_EMPTY", "");
  struct row {
    std::string path, expected;
  };
  // A $ with no name after it, a trailing $ and ${} with nothing inside are all kept as text.
  const row rows[] = {
      {"$HOME/f", "/h/f"},
      {"${HOME}/f", "/h/f"},
      {"${HOME}f", "/hf"},
      {"${HOME", "/h"},  // an unclosed brace ends the name at the end
      {"$HOME.txt", "/h.txt"},
      {"$HOMEf", "$HOMEf"},  // the name is the longest run of name characters
      {"$NOPE/f", "$NOPE/f"},
      {"${NOPE}/f", "${NOPE}/f"},
      {"$NOPE/$HOME", "$NOPE//h"},
      {"$HOME$HOME", "/h/h"},
      {"$HLMT_NESTED/y", "/h/x/y"},  // a value with a reference is expanded in turn
      {"$HLMT_DANGLING", "$NOPE/y"},
      {"${HLMT_DOLLAR}HOME", "/h"},  // the value joins the rest into a reference
      {"$HLMT_PRICE/f", "a$b/f"},
      {"x$HLMT_EMPTY/f", "x/f"},
      {"$/f", "$/f"},
      {"${}/f", "${}/f"},
      {"$", "$"},
      {"a$", "a$"},
      {"no references", "no references"},
      {"", ""},
  };
  // The path is streamed on failure to tell the rows apart.
  for (const auto& r : rows) {
    EXPECT_EQ(expanded_path(r.path), r.expected) << r.path;
  }
}

TEST(Environment, ExpansionIsBounded) {
  // Each substitution leaves $HLMT_SELF in front and adds one /x, so 64 steps leave 64 copies.
  ScopedEnv self("HLMT_SELF", "$HLMT_SELF/x");
  ScopedEnv twice("HLMT_TWICE", "$HLMT_TWICE$HLMT_TWICE");
  ScopedEnv ping("HLMT_PING", "$HLMT_PONG");
  ScopedEnv pong("HLMT_PONG", "$HLMT_PING");
  // After 64 substitutions the references left stay as written.
  EXPECT_EQ(expanded_path("$HLMT_SELF"), "$HLMT_SELF" + repeat("/x", 64));
  // One reference becomes two each step, a net gain of one: 1 + 64 = 65 references.
  EXPECT_EQ(expanded_path("$HLMT_TWICE"), repeat("$HLMT_TWICE", 65));
  // The pair swaps on every step; after an even 64 the original reference is back.
  EXPECT_EQ(expanded_path("a/$HLMT_PING/b"), "a/$HLMT_PING/b");
}

TEST(Environment, LongValuesStayWhole) {
  const std::string value = "/" + std::string(3000, 'v');
  ScopedEnv big("HLMT_BIG", value);
  // Two 3001-character values come back whole.
  EXPECT_EQ(expanded_path("$HLMT_BIG/$HLMT_BIG/f"), value + "/" + value + "/f");
}

}  // namespace
