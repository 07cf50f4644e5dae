/*
 * Tests the hlm string helpers: trimming all whitespace against trimming only blanks, ASCII case
 * conversion and matching that ignores case, and backslash escaping in both directions. Each test
 * runs a table of rows and names the failing row, through SCOPED_TRACE or a streamed message. The
 * escape tests check convert_string_in as the inverse of convert_string_out, then check how it
 * reads back escapes that convert_string_out never writes.
 */
#include "common/string_utils.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

using namespace hlm;

namespace {

// strip_whitespace removes every control byte at either end, as the 0x01, 0x1f and 0x7f row shows.
// strip_spaces removes only ' ', so " \t x \n " keeps "\t x \n". Neither helper touches inner
// bytes or bytes above 127.
TEST(Strip, WhiteSpaceAndBlanks) {
  struct row {
    std::string source;
    std::string whitespace;  // strip_whitespace
    std::string spaces;      // strip_spaces
  };
  const row rows[] = {
      {"", "", ""},
      {"     ", "", ""},
      {"abc", "abc", "abc"},
      {"  a b  ", "a b", "a b"},
      {"\tname\t", "name", "\tname\t"},
      {" \t x \n ", "x", "\t x \n"},
      {"\r\n\v\fx\r\n", "x", "\r\n\v\fx\r\n"},
      {"\x01\x1f"
       "x\x7f",
       "x",
       "\x01\x1f"
       "x\x7f"},
      {"\xc3\xa9t\xc3\xa9", "\xc3\xa9t\xc3\xa9", "\xc3\xa9t\xc3\xa9"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.source);
    EXPECT_EQ(strip_whitespace(r.source), r.whitespace);
    EXPECT_EQ(strip_spaces(r.source), r.spaces);
  }
}

// Conversion happens in place and changes only ASCII letters. Upper then lower gives
// "mill_t1.mch", not the original mixed case.
TEST(Case, OnlyAsciiLettersChange) {
  std::string text = "Mill_T1.mch \xc3\xa9[z]";
  str_upper(text);
  EXPECT_EQ(text, "MILL_T1.MCH \xc3\xa9[Z]");
  str_lower(text);
  EXPECT_EQ(text, "mill_t1.mch \xc3\xa9[z]");
}

// A prefix never matches, in either order, so the lengths must be equal.
TEST(Case, MatchIgnoringCase) {
  struct row {
    std::string a, b;
    int match;
  };
  const row rows[] = {
      {"", "", 1},
      {"T1", "t1", 1},
      {"Ball_Mill", "BALL_MILL", 1},
      {"T1", "T12", 0},
      {"T12", "T1", 0},
      {"a", "b", 0},
      {"[", "{", 0},  // differ by 0x20 but are not letters
      {"\xc3\xa9", "\xc3\x89", 0},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(anystrmatch(r.a, r.b), r.match) << r.a << " / " << r.b;
  }
}

// A backslash is doubled, a quote gets a backslash before it, and each control character becomes
// its letter.
TEST(Escape, EachSpecialCharacterAndPlainText) {
  struct row {
    std::string raw, escaped;
  };
  const row rows[] = {
      {"", ""},
      {"plain text 1.5", "plain text 1.5"},
      {"\a", "\\a"},
      {"\b", "\\b"},
      {"\t", "\\t"},
      {"\n", "\\n"},
      {"\v", "\\v"},
      {"\f", "\\f"},
      {"\r", "\\r"},
      {"\"", "\\\""},
      {"\\", "\\\\"},
      {"Tool \"T1\"", "Tool \\\"T1\\\""},
      {"C:\\tools\\n1", "C:\\\\tools\\\\n1"},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(convert_string_out(r.raw), r.escaped) << r.raw;
    EXPECT_EQ(convert_string_in(r.escaped), r.raw) << r.escaped;
  }
}

// Each "\"q\"\t" is 4 bytes and escapes to 7, so 200 copies give 1400 bytes. This checks that
// output longer than 255 bytes is neither cut nor wrapped.
TEST(Escape, RoundTripOfEveryByteAndLongText) {
  std::string all;
  for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
  std::string long_text;
  for (int i = 0; i < 200; ++i) long_text += "\"q\"\t";  // escapes to far beyond 255
  for (const std::string& raw : {all, long_text}) {
    EXPECT_EQ(convert_string_in(convert_string_out(raw)), raw);
  }
  EXPECT_EQ(convert_string_out(long_text).size(), 1400u);
}

// These rows hold escapes that convert_string_out never produces. They pin how convert_string_in
// reads uppercase letters, unknown escapes and a trailing backslash.
TEST(Escape, ReadingBack) {
  struct row {
    std::string escaped, raw;
  };
  const row rows[] = {
      {"\\N\\T\\A", "\n\t\a"},  // letters in either case
      {"\\q\\1", "q1"},         // any other character stands for itself
      {"end\\", "end\\"},       // a lone backslash at the end stays
      {"\\\\n", "\\n"},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(convert_string_in(r.escaped), r.raw) << r.escaped;
  }
}

}  // namespace
