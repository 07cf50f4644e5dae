// The interface text catalogue: where the file is found, which lines count,
// how tags and texts are split, and what lookups give.
#include "session/text_catalogue.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "common/bounded_text_file.h"
#include "plugin_test_util.h"
#include "session/messages.h"
#include "sim.h"

using namespace hlm;

namespace fs = std::filesystem;

namespace {

using hlm_test::Message;
using hlm_test::messages;
using hlm_test::read_file;
using hlm_test::ScopedEnv;
using hlm_test::TempDir;
using hlm_test::write_file;

// The catalogue is loaded from UGII_VENDOR_DIR/application/ugRes.local of a
// temporary vendor folder holding `contents`.
class LanguageTest : public hlm_test::FreshPluginTest {
 protected:
  // The file is written before initLanguage reads it, and the variable is set only for this call;
  // the catalogue stays loaded after the variable reverts.
  void load(const std::string& contents) {
    write_file(dir_ / "application/ugRes.local", contents);
    ScopedEnv vendor("UGII_VENDOR_DIR", dir_.path());
    initLanguage();
  }

  // One temporary vendor folder per test, removed with its contents when the test ends.
  TempDir dir_;
};

TEST(SplitUpLine, SplitsAtTheFirstColonAndDropsOneLineFeed) {
  struct Case {
    std::string input, tag, text;
  };
  // Traced from the cases: the split is at the first colon and exactly one trailing line feed is
  // dropped, so "a:b\n\n" keeps "b\n". Without a colon the whole input, line feed included, is the
  // tag and the text is "~empty~".
  const std::vector<Case> cases = {
      {"RTBrowse:Browse", "RTBrowse", "Browse"},
      {"RTBrowse:Search\n", "RTBrowse", "Search"},
      {"RTBrowse:\n", "RTBrowse", ""},
      {"a:b:c\n", "a", "b:c"},
      {"a:b\n\n", "a", "b\n"},
      {"a:b\r\n", "a", "b\r"},
      {" tag :text ", " tag ", "text "},
      {":text", "", "text"},
      {"RTUpdate", "RTUpdate", "~empty~"},
      {"RTUpdate\n", "RTUpdate\n", "~empty~"},
      {"", "", "~empty~"},
  };
  for (const auto& c : cases) {
    const auto [tag, text] = splitUpLine(c.input);
    EXPECT_EQ(tag, c.tag) << "input: " << c.input;
    EXPECT_EQ(text, c.text) << "input: " << c.input;
  }
}

TEST_F(LanguageTest, CatalogueLinesReplaceDefaultTexts) {
  struct Case {
    const char* why;
    std::string file;
    std::string literal;
    std::string expected;
  };
  // 600 characters, to show that a line far longer than its neighbours is still kept as one text.
  const std::string long_text(600, 'x');
  const std::vector<Case> cases = {
      {"a replacement", "RTBrowse:Search\n", "RTBrowse:Browse", "Search"},
      {"an empty replacement", "RTBrowse:\n", "RTBrowse:Browse", ""},
      {"first of two equal tags", "RTBrowse:First\nRTBrowse:Second\n", "RTBrowse:Browse", "First"},
      {"comment", "!RTBrowse:Search\n", "RTBrowse:Browse", "Browse"},
      {"empty lines around", "\n\nRTBrowse:Search\n\n", "RTBrowse:Browse", "Search"},
      {"line without colon", "RTUpdate\nRTBrowse:Search\n", "RTUpdate:Update", "Update"},
      {"colons in the text", "a:b:c\n", "a:default", "b:c"},
      {"~empty~ text is dropped", "RTBrowse:~empty~\nRTBrowse:Later\n", "RTBrowse:Browse", "Later"},
      {"only ~empty~", "RTBrowse:~empty~\n", "RTBrowse:Browse", "Browse"},
      {"tags are case-sensitive", "rtbrowse:Search\n", "RTBrowse:Browse", "Browse"},
      {"tags are not trimmed", " RTBrowse:Search\n", "RTBrowse:Browse", "Browse"},
      {"last line without line feed", "RTUpdate:Refresh", "RTUpdate:Update", "Refresh"},
      {"carriage return stays", "RTBrowse:Search\r\n", "RTBrowse:Browse", "Search\r"},
      {"trailing blank stays", "RTSpecifyFileName:Name \n", "RTSpecifyFileName:File Name ",
       "Name "},
      {"long line kept whole", "Long:" + long_text + "\nRTBrowse:Search\n", "Long:short",
       long_text},
      {"no lookup colon, unknown tag", "RTBrowse:Search\n", "NoSuchTag", "~empty~"},
      {"no lookup colon, known tag", "Hello:World\n", "Hello", "World"},
      {"default with colons", "", "tag:a:b", "a:b"},
  };
  // Each case loads its own file; a load replaces the whole catalogue, so no case sees an earlier
  // case's entries.
  for (const auto& c : cases) {
    load(c.file);
    EXPECT_EQ(getNativeText(c.literal), c.expected) << c.why;
  }
  // None of these files, odd lines included, may raise a warning.
  EXPECT_TRUE(messages().empty());
}

TEST_F(LanguageTest, ErrorWindowsKeepATitleWhenTheCatalogueEmptiesIt) {
  for (const auto& [file, title] :
       {std::pair{"error:\n", "Error!!!"}, std::pair{"error:Fehler\n", "Fehler"}}) {
    // Cleared on each pass because each pass expects exactly one window.
    hlm::sim::session().ui.clear();
    load(file);
    // The window's title is looked up under the "error" tag; an empty catalogue text leaves
    // "Error!!!", while a non-empty one replaces it.
    hlm::show_error("ErrorOpen:Can't open");
    ASSERT_EQ(messages().size(), 1u) << file;
    EXPECT_EQ(messages()[0].title, title) << file;
  }
}

TEST_F(LanguageTest, LongLineDoesNotLeakIntoAnotherEntry) {
  // A text longer than any read chunk stays one entry: its tail never
  // becomes a tag of its own.
  const std::string head(250, 'h');
  // 250 'h' characters and then "Tail:oops": the whole rest after the first colon must stay the
  // text of "Long".
  load("Long:" + head + "Tail:oops\n");
  EXPECT_EQ(getNativeText("Long:x"), head + "Tail:oops");
  // Had the tail been read as a line of its own, "Tail" would be a tag with text "oops" instead of
  // giving the default "none".
  EXPECT_EQ(getNativeText("Tail:none"), "none");
}

TEST_F(LanguageTest, ReloadReplacesAndFreeEmpties) {
  load("RTBrowse:Search\n");
  ASSERT_EQ(getNativeText("RTBrowse:Browse"), "Search");
  load("RTUpdate:Refresh\n");
  // The second load dropped the first file's "RTBrowse" entry, so its default comes back.
  EXPECT_EQ(getNativeText("RTBrowse:Browse"), "Browse");
  EXPECT_EQ(getNativeText("RTUpdate:Update"), "Refresh");
  freeLanguage();
  // After freeLanguage every lookup gives the default text of its literal.
  EXPECT_EQ(getNativeText("RTUpdate:Update"), "Update");
}

TEST_F(LanguageTest, FindsTheFileUnderEitherHostVariable) {
  write_file(dir_ / "vendor/application/ugRes.local", "RTBrowse:Alliance\n");
  write_file(dir_ / "ugii/application/ugRes.local", "RTBrowse:Vendor\n");
  {
    // With UGII_VENDOR_DIR unset the file is sought at
    // UGALLIANCE_DIR/vendor/application/ugRes.local, here the "Alliance" file.
    ScopedEnv vendor("UGII_VENDOR_DIR", std::nullopt);
    ScopedEnv alliance("UGALLIANCE_DIR", dir_.path());
    initLanguage();
    EXPECT_EQ(getNativeText("RTBrowse:Browse"), "Alliance");
  }
  {
    // With both set, UGII_VENDOR_DIR wins: dir_/ugii/application/ugRes.local gives "Vendor".
    ScopedEnv vendor("UGII_VENDOR_DIR", dir_ / "ugii");
    ScopedEnv alliance("UGALLIANCE_DIR", dir_.path());
    initLanguage();
    EXPECT_EQ(getNativeText("RTBrowse:Browse"), "Vendor");
  }
  EXPECT_TRUE(messages().empty());
}

TEST_F(LanguageTest, MissingVariableOrFileWarnsAndLeavesTheCatalogueEmpty) {
  load("RTBrowse:Search\n");
  ASSERT_EQ(getNativeText("RTBrowse:Browse"), "Search");
  {
    // With neither variable set, initLanguage warns and drops the catalogue loaded above.
    ScopedEnv vendor("UGII_VENDOR_DIR", std::nullopt);
    ScopedEnv alliance("UGALLIANCE_DIR", std::nullopt);
    initLanguage();
  }
  EXPECT_EQ(getNativeText("RTBrowse:Browse"), "Browse");
  EXPECT_EQ(
      messages(),
      (std::vector<Message>{{"Warning!", "Could not environment variable: UGALLAINCE_DIR", 1}}));

  // Resets the session so the next check sees only the warning that follows.
  hlm::sim::reset();
  load("RTBrowse:Search\n");
  // This folder is never created, so opening the file fails and the warning names its full path.
  const std::string empty_dir = dir_ / "empty";
  {
    ScopedEnv vendor("UGII_VENDOR_DIR", empty_dir);
    initLanguage();
  }
  EXPECT_EQ(getNativeText("RTBrowse:Browse"), "Browse");
  EXPECT_EQ(messages(),
            (std::vector<Message>{
                {"Warning!",
                 "could not open language file: " + empty_dir + "/application/ugRes.local", 1}}));
}

TEST_F(LanguageTest, ACatalogueThatIsNoRegularFileOrHasNoEndIsNotRead) {
  // A FIFO in the catalogue's place would hold the open until some writer
  // came; a device never ends. Neither is read, and the user is told.
  const std::string file = dir_ / "application/ugRes.local";
  struct Case {
    const char* what;
    std::function<void()> place;
    std::string warning;
  };
  const std::vector<Case> cases = {
      {"a FIFO", [&] { ASSERT_EQ(mkfifo(file.c_str(), 0644), 0); },
       "could not open language file: " + file + ": it is a FIFO, not a regular file"},
      {"a device", [&] { fs::create_symlink("/dev/zero", file); },
       "could not open language file: " + file + ": it is a device, not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a fresh session; the file is removed first because mkfifo and
    // create_symlink both fail when the name already exists.
    hlm::sim::reset();
    fs::create_directories(dir_ / "application");
    fs::remove(file);
    c.place();
    ScopedEnv vendor("UGII_VENDOR_DIR", dir_.path());
    initLanguage();
    EXPECT_EQ(getNativeText("RTBrowse:Browse"), "Browse");
    EXPECT_EQ(messages(), (std::vector<Message>{{"Warning!", c.warning, 1}}));
  }
  // A line beyond the reader's bound ends the reading; the entries before
  // it stay.
  hlm::sim::reset();
  // The last case left a link to /dev/zero; without removing it, write_file would write through
  // the link and the catalogue would still be the device.
  fs::remove(file);
  load("RTBrowse:Search\nHuge:" + std::string(kMaxInputLine, 'x') + "\nRTUpdate:Refresh\n");
  EXPECT_EQ(getNativeText("RTBrowse:Browse"), "Search");
  // "RTUpdate" sat after the overlong line, so its default remains.
  EXPECT_EQ(getNativeText("RTUpdate:Update"), "Update");
  EXPECT_EQ(messages(),
            (std::vector<Message>{{"Warning!",
                                   "language file not read to its end: " + file +
                                       ": line 2 is longer than 64 KiB; read no further",
                                   1}}));
}

// --- the shipped catalogue --------------------------------------------------

const fs::path kSourceRoot = HLM_SOURCE_ROOT;

// Tells a raw-literal prefix from a name ending in R, and checks the characters of a tag.
bool is_identifier_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The text of a quoted literal starting at text[at] == '"', with the simple
// escapes resolved; `at` moves past the closing quote.
std::string quoted_literal(const std::string& text, std::size_t& at) {
  std::string value;
  // Stops at the first unescaped quote or at the end of the text.
  for (++at; at < text.size() && text[at] != '"'; ++at) {
    // A backslash that is the last character of the text is kept as it is.
    if (text[at] != '\\' || at + 1 >= text.size()) {
      value.push_back(text[at]);
      continue;
    }
    const char escaped = text[++at];
    value.push_back(escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped);
  }
  // Steps past the closing quote; when there was none `at` ends one past the text, which still
  // ends the caller's loop.
  ++at;
  return value;
}

// The text of a raw literal starting at text[at] == 'R'; `at` moves past it.
std::string raw_literal(const std::string& text, std::size_t& at) {
  const std::size_t open = text.find('(', at);
  // The delimiter lies between R" and the opening parenthesis. For R"x(abc)x": open is 3, the
  // delimiter is "x" and close is )x".
  const std::string close = ")" + text.substr(at + 2, open - at - 2) + "\"";
  const std::size_t end = text.find(close, open);
  std::string value = text.substr(open + 1, end - open - 1);
  // In that example end is 7, the value is "abc" and `at` becomes 10, the text's length; an
  // unclosed literal moves `at` to the end.
  at = end == std::string::npos ? text.size() : end + close.size();
  return value;
}

// The string literals of a source's code, adjacent literals joined as the
// compiler joins them; literals quoted in comments do not count.
std::vector<std::string> string_literals(const std::string& text) {
  std::vector<std::string> literals;
  bool joinable = false;  // only blanks and comments since the last literal
  for (std::size_t i = 0; i < text.size();) {
    // A quote after an identifier character such as the R in "FOOR" does not start a raw literal.
    const bool raw = text.compare(i, 2, "R\"") == 0 && (i == 0 || !is_identifier_char(text[i - 1]));
    if (text.compare(i, 2, "//") == 0) {
      // Comments leave `joinable` as it is, so literals split by a comment are still joined.
      i = std::min(text.find('\n', i), text.size());
    } else if (text.compare(i, 2, "/*") == 0) {
      const std::size_t end = text.find("*/", i + 2);
      i = end == std::string::npos ? text.size() : end + 2;
    } else if (raw || text[i] == '"') {
      // Adjacent literals such as "a" "b" become one "ab", as the compiler would join them.
      std::string value = raw ? raw_literal(text, i) : quoted_literal(text, i);
      if (joinable)
        literals.back() += value;
      else
        literals.push_back(std::move(value));
      joinable = true;
    } else if (text[i] == '\'') {
      // Character literals are skipped, escapes included, so a quote character in one never starts
      // a string.
      for (++i; i < text.size() && text[i] != '\''; ++i)
        if (text[i] == '\\') ++i;
      ++i;
      joinable = false;
    } else {
      // Any code character other than white space ends joining: "a", "b" gives two literals.
      if (!std::isspace(static_cast<unsigned char>(text[i]))) joinable = false;
      ++i;
    }
  }
  return literals;
}

// (tag, default) of a literal shaped "Tag:default text".
std::optional<std::pair<std::string, std::string>> catalogue_literal(const std::string& literal) {
  const std::size_t colon = literal.find(':');
  // The tag must be non-empty and begin with a letter.
  if (colon == std::string::npos || colon == 0 ||
      !std::isalpha(static_cast<unsigned char>(literal[0])))
    return std::nullopt;
  // Every character before the colon must be a letter, digit or underscore: "RTBrowse:Browse"
  // gives ("RTBrowse", "Browse"), while "could not open language file: " is rejected for its
  // spaces.
  for (std::size_t i = 0; i < colon; ++i)
    if (!is_identifier_char(literal[i])) return std::nullopt;
  return std::make_pair(literal.substr(0, colon), literal.substr(colon + 1));
}

// Tag and default text of every "tag:default" literal in the code of the
// plug-in's sources that use the catalogue (the stand-in host is not the
// plug-in).
std::multimap<std::string, std::pair<std::string, std::string>> literals_in_sources() {
  std::multimap<std::string, std::pair<std::string, std::string>> found;
  for (const auto& entry : fs::recursive_directory_iterator(kSourceRoot / "src")) {
    const auto& path = entry.path();
    if (!entry.is_regular_file() || (path.extension() != ".cpp" && path.extension() != ".h"))
      continue;
    // Skips every file whose first folder under src is "host".
    if (path.lexically_relative(kSourceRoot / "src").begin()->string() == "host") continue;
    const std::string text = read_file(path.string());
    // Only sources that call getNativeText are scanned; a multimap keeps every use of a tag, so
    // each file's default is checked.
    if (text.find("getNativeText(") == std::string::npos) continue;
    const std::vector<std::string> literals = string_literals(text);
    for (const std::string& literal : literals)
      if (auto tag_text = catalogue_literal(literal))
        found.emplace(tag_text->first, std::make_pair(tag_text->second, path.filename().string()));
  }
  return found;
}

// Tag and text of every "!tag:text" line of the shipped file.
std::map<std::string, std::string> shipped_entries() {
  std::map<std::string, std::string> entries;
  std::ifstream in(kSourceRoot / "vendor" / "application" / "ugRes.local");
  // Only lines shaped "!tag:text" count; emplace keeps the first of any repeated tag.
  static const std::regex line_shape(R"(!([A-Za-z][A-Za-z0-9_]*):(.*))");
  std::smatch m;
  for (std::string line; std::getline(in, line);)
    if (std::regex_match(line, m, line_shape)) entries.emplace(m[1].str(), m[2].str());
  return entries;
}

TEST(ShippedCatalogue, ListsEveryTagTheSourcesLookUpWithItsDefault) {
  const auto literals = literals_in_sources();
  const auto shipped = shipped_entries();
  ASSERT_FALSE(literals.empty()) << "no catalogue literals found under " << kSourceRoot / "src";
  ASSERT_FALSE(shipped.empty()) << "no entries in the shipped ugRes.local";
  for (const auto& [tag, use] : literals) {
    const auto& [default_text, file] = use;
    const auto it = shipped.find(tag);
    // A missing tag fails and shows the exact line to add to the file.
    if (it == shipped.end()) {
      ADD_FAILURE() << "tag \"" << tag << "\" (" << file
                    << ") is missing in ugRes.local; its line would be:\n!" << tag << ":"
                    << default_text;
      continue;
    }
    EXPECT_EQ(it->second, default_text) << "default text of \"" << tag << "\" in " << file;
  }
}

TEST(ShippedCatalogue, EveryLineIsCommentedSoTheDefaultsApply) {
  const std::string text =
      read_file((kSourceRoot / "vendor" / "application" / "ugRes.local").string());
  ASSERT_FALSE(text.empty());
  std::istringstream lines(text);
  // Each non-empty line must begin with '!', so the shipped file replaces no default text.
  for (std::string line; std::getline(lines, line);)
    EXPECT_TRUE(line.empty() || line.front() == '!') << "live line: " << line;

  hlm::sim::reset();
  ScopedEnv vendor("UGII_VENDOR_DIR", (kSourceRoot / "vendor").string());
  initLanguage();
  // Loaded as is, the shipped file must give each tag the default of the looked-up literal.
  for (const auto& [tag, text] : shipped_entries())
    EXPECT_EQ(getNativeText(tag + ":default of the code"), "default of the code") << tag;
  EXPECT_TRUE(messages().empty());
  // Empties the catalogue again so later tests begin without it.
  freeLanguage();
}

}  // namespace
