/*
 * Checks the text helpers of str.h: stripping, ASCII case conversion and comparison, backslash
 * escaping and unescaping, and the strncpyz bounded copy. Most cases are tables of input and
 * expected output, with the input streamed on failure.
 */
#include "str.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

namespace {

TEST(Strip, WhiteSpaceAndBlanks) {
  struct row {
    std::string source;
    std::string whitespace;  // strip_whitespace
    std::string spaces;      // strip_spaces
  };
  // strip_whitespace removes leading and trailing spaces and control characters, including \x01,
  // \x1f and \x7f. strip_spaces removes only the space character. Both keep bytes of 0x80 and
  // above.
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

TEST(Strip, TrailingOnly) {
  struct row {
    std::string text, expected;
  };
  // strip_trailing_whitespace works in place and drops control characters as well as spaces, but
  // only at the end.
  const row rows[] = {{"", ""},       {"  ", ""},           {" a ", " a"},
                      {"a\r\n", "a"}, {"\ta\t\x01", "\ta"}, {"a b", "a b"}};
  for (const auto& r : rows) {
    std::string text = r.text;
    strip_trailing_whitespace(text);
    EXPECT_EQ(text, r.expected) << r.text;
  }
}

TEST(Case, OnlyAsciiLettersChange) {
  // Only ASCII letters change; non-ASCII bytes, digits, the underscore and brackets stay as they
  // are.
  std::string text = "Mill_T1.mch \xc3\xa9[z]";
  str_upper(text);
  EXPECT_EQ(text, "MILL_T1.MCH \xc3\xa9[Z]");
  str_lower(text);
  EXPECT_EQ(text, "mill_t1.mch \xc3\xa9[z]");
}

TEST(Case, MatchIgnoringCase) {
  struct row {
    std::string a, b;
    int match;
  };
  // anystrmatch gives 1 or 0 and needs equal lengths. [ and { differ by 0x20 as upper and lower
  // letters do, yet they do not match.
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

TEST(Case, MatchAtMostNCharacters) {
  struct row {
    std::string a, b;
    std::size_t n;
    int match;
  };
  // anystrnmatch compares at most n characters. TOOL_A and tool_b agree on 5 but not on 6. ab and
  // ABC match for n = 2 but not for 10, and n = 0 matches.
  const row rows[] = {
      {"TOOL_A", "tool_b", 5, 1}, {"TOOL_A", "tool_b", 6, 0}, {"ab", "AB", 10, 1},
      {"ab", "ABC", 10, 0},       {"ab", "ABC", 2, 1},        {"x", "y", 0, 1},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(anystrnmatch(r.a, r.b, r.n), r.match) << r.a << " / " << r.b << " " << r.n;
  }
}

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
    std::string back = r.escaped;
    // A second argument of 1 turns unescaping on, and the round trip must restore the raw text.
    convert_string_in(back, 1);
    EXPECT_EQ(back, r.raw) << r.escaped;
  }
  std::string out = "x";
  convert_character_out('\n', out);
  convert_character_out('y', out);
  EXPECT_EQ(out, "x\\ny");
}

TEST(Escape, RoundTripOfEveryByteAndLongText) {
  std::string all;
  for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
  std::string long_text;
  for (int i = 0; i < 200; ++i) long_text += "\"q\"\t";  // escapes to far beyond 255
  for (const std::string& raw : {all, long_text}) {
    std::string text = convert_string_out(raw);
    convert_string_in(text, 1);
    EXPECT_EQ(text, raw);
  }
  // Each four-character group "q" plus a tab escapes to seven characters: two for each quote, one
  // for q and two for the tab. 200 × 7 = 1400.
  EXPECT_EQ(convert_string_out(long_text).size(), 1400u);
}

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
    std::string text = r.escaped;
    convert_string_in(text, 1);
    EXPECT_EQ(text, r.raw) << r.escaped;
  }
  std::string untouched = "a\\nb";
  // With 0 the text is left escaped.
  convert_string_in(untouched, 0);
  EXPECT_EQ(untouched, "a\\nb");
}

TEST(BoundedCopy, StrncpyzCutsAndTerminates) {
  struct row {
    const char* src;
    std::size_t n;
    std::string expected;
  };
  // strncpyz copies at most n characters and fills with zeros up to index n. For ab with n = 5,
  // bytes 2 to 5 become zero, and byte n + 1 is never written.
  const row rows[] = {{"abcdef", 3, "abc"}, {"ab", 5, "ab"}, {"abc", 3, "abc"}, {"abc", 0, ""}};
  for (const auto& r : rows) {
    std::array<char, 16> buffer;
    buffer.fill('#');
    strncpyz(buffer.data(), r.src, r.n);
    EXPECT_EQ(std::string(buffer.data()), r.expected) << r.src << " " << r.n;
    EXPECT_EQ(buffer[r.n], '\0');
    EXPECT_EQ(buffer[r.n + 1], '#') << "wrote beyond n + 1 bytes";
  }
  strncpyz(nullptr, "abc", 3);  // does nothing
}

}  // namespace
