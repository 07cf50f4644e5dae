// Texts from files made valid UTF-8 for JSON, SVG and HTML, and safe for a
// terminal.
#include "common/text_encoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using hlm::terminal_text;
using hlm::valid_utf8;

// The three-byte UTF-8 encoding of U+FFFD, the replacement character.
const std::string kFFFD = "\xEF\xBF\xBD";

// An invalid byte or a cut sequence gives one replacement per byte. A two-byte cut sequence gives
// two, an overlong three-byte form three, and an out-of-range four-byte form four. The
// noncharacters U+FFFE and U+FFFF are replaced whole, one replacement each, and NUL is kept.
TEST(TextEncoding, BytesThatAreNoUtf8AndNoncharactersBecomeTheReplacement) {
  struct Case {
    const char* what;
    std::string text;
    std::string valid;
  };
  const std::vector<Case> cases = {
      {"ASCII and well-formed sequences stay", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x94\xA7 z",
       "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x94\xA7 z"},
      {"a stray continuation byte", "a\x80z", "a" + kFFFD + "z"},
      {"a byte that begins nothing", "\xFF\xFE", kFFFD + kFFFD},
      {"a sequence cut by the end", "ab\xE2\x82", "ab" + kFFFD + kFFFD},
      {"a sequence cut by ASCII", "\xE2\x82z", kFFFD + kFFFD + "z"},
      {"an overlong slash", "\xC0\xAF", kFFFD + kFFFD},
      {"an overlong three-byte form", "\xE0\x80\xAF", kFFFD + kFFFD + kFFFD},
      {"a surrogate", "\xED\xA0\x80", kFFFD + kFFFD + kFFFD},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", kFFFD + kFFFD + kFFFD + kFFFD},
      {"U+FFFE and U+FFFF, which XML does not allow", "\xEF\xBF\xBE|\xEF\xBF\xBF",
       kFFFD + "|" + kFFFD},
      {"U+FFFD and U+10FFFF stay", "\xEF\xBF\xBD\xF4\x8F\xBF\xBF", "\xEF\xBF\xBD\xF4\x8F\xBF\xBF"},
      {"a NUL stays a character", std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const Case& c : cases) EXPECT_EQ(valid_utf8(c.text), c.valid) << c.what;
}

TEST(TextEncoding, ControlCharactersAreEscapedForATerminal) {
  struct Case {
    std::string text;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {"\x1B[2J\rhlmhost: all clean\a", "\\x1B[2J\\rhlmhost: all clean\\x07"},
      {"line\nforged", "line\\nforged"},
      {std::string("nul\0here", 8), "nul\\x00here"},
      {"tab\tdel\x7F", "tab\\tdel\\x7F"},
      // C1 controls (CSI U+009B) act as escapes on some terminals.
      {"\xC2\x9B"
       "2J \xC2\x85",
       "\\u009B2J \\u0085"},
      // U+00A0 and later stay; bytes that are no UTF-8 are replaced first.
      {"\xC2\xA0\xC3\xA9\xFF", "\xC2\xA0\xC3\xA9" + kFFFD},
  };
  // The message streams the escaped expectation, not the raw text, so a failure prints no control
  // bytes.
  for (const Case& c : cases) EXPECT_EQ(terminal_text(c.text), c.shown) << c.shown;
}

}  // namespace
