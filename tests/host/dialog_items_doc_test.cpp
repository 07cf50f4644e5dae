// The dialog items that scripts and --set use, as docs/script.md lists them
// and as hlmhost's named flags address them, checked against the dialog
// files the plug-in ships, so that neither can drift from them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "dialog_file.h"
#include "flag_script.h"
#include "host_test_util.h"
#include "script.h"

namespace hlm_host_test {
namespace {

using hlm::sim::DialogDefinition;
using hlm::sim::DialogItem;
using hlm::sim::ItemKind;

// Both tests read only these three dialog files.
constexpr const char* kDialogs[] = {"hlmverify.dlg", "hlmoptions.dlg", "hlmprocess.dlg"};

// The map is keyed by bare file name, which is how the docs table rows and the flags name dialogs.
std::map<std::string, DialogDefinition> shipped() {
  std::map<std::string, DialogDefinition> dialogs;
  for (const char* file : kDialogs) {
    dialogs.emplace(file, hlm::sim::read_dialog_file(hlm_test::shipped_dialogs() + "/" + file));
  }
  return dialogs;
}

// The dialog's own entry (kDialog) is skipped, so an id shared with the dialog itself does not
// count as an item. The first matching item wins.
const DialogItem* find_item(const DialogDefinition& dialog, const std::string& id) {
  for (const DialogItem& item : dialog.items) {
    if (item.id == id && item.kind != ItemKind::kDialog) return &item;
  }
  return nullptr;
}

// These kinds have a fixed, numbered list of options. The docs row must list every option, and a
// flag may pick one by index.
bool fixed_options(ItemKind kind) {
  return kind == ItemKind::kRadio || kind == ItemKind::kIconChoice || kind == ItemKind::kButtonRow;
}

struct DocumentedItem {
  std::string dialog, item, kind, values;
};

// The rows of the table under "## Dialog items" in docs/script.md.
std::vector<DocumentedItem> documented_items() {
  std::ifstream in(std::string(HLM_SOURCE_ROOT) + "/docs/script.md");
  std::vector<DocumentedItem> rows;
  std::string line;
  bool inside = false;
  // The first three cells are one word each: a .dlg file, the item id and its kind keyword. The
  // fourth cell holds the values, and any cells after it are ignored.
  const std::regex row(R"(^\| (\S+\.dlg) \| (\S+) \| (\S+) \|([^|]*)\|.*\|$)");
  while (std::getline(in, line)) {
    // Every "## " heading turns reading on or off, so only rows under "## Dialog items" count and
    // other tables are skipped.
    if (line.starts_with("## ")) inside = line == "## Dialog items";
    std::smatch match;
    if (inside && std::regex_match(line, match, row)) {
      rows.push_back({match[1], match[2], match[3], match[4]});
    }
  }
  return rows;
}

TEST(DialogItemsDocTest, TheTableListsEveryUsableItemWithItsKindAndOptions) {
  const auto dialogs = shipped();
  const auto rows = documented_items();
  // If the table's layout stopped matching the regex, this check fails once, instead of every item
  // failing as undocumented.
  ASSERT_GE(rows.size(), 20u) << "the table in docs/script.md reads (nearly) empty";
  std::set<std::pair<std::string, std::string>> documented;
  for (const DocumentedItem& row : rows) {
    SCOPED_TRACE(row.dialog + " " + row.item);
    ASSERT_TRUE(dialogs.contains(row.dialog));
    const DialogItem* item = find_item(dialogs.at(row.dialog), row.item);
    ASSERT_NE(item, nullptr) << "documented but not in the dialog file";
    EXPECT_EQ(row.kind, hlm::sim::kind_keyword(item->kind));
    // emplace reports false for a pair already seen, which catches an item listed twice.
    EXPECT_TRUE(documented.emplace(row.dialog, row.item).second) << "documented twice";
    if (fixed_options(item->kind)) {
      // "0 "First", 1 "Second"": every option, in order, with its text.
      std::vector<std::string> options;
      // The option numbers must count up from 0 with no gaps, and the texts must equal the item's
      // options in order.
      const std::regex option(R"((\d+) "([^"]*)\")");
      int index = 0;
      for (std::sregex_iterator it(row.values.begin(), row.values.end(), option), end; it != end;
           ++it, ++index) {
        EXPECT_EQ(std::stoi((*it)[1]), index);
        options.push_back((*it)[2]);
      }
      EXPECT_EQ(options, item->options);
    }
  }
  for (const auto& [file, dialog] : dialogs) {
    for (const DialogItem& item : dialog.items) {
      // Labels and the dialog entry need no row. Every other item of every file must appear in the
      // table.
      if (item.kind == ItemKind::kDialog || item.kind == ItemKind::kLabel) continue;
      EXPECT_TRUE(documented.contains({file, item.id}))
          << file << " " << item.id << " is not in docs/script.md";
    }
  }
}

TEST(DialogItemsDocTest, NamedFlagsAddressItemsOfTheirKind) {
  const auto dialogs = shipped();
  std::ifstream in(std::string(HLM_SOURCE_ROOT) + "/docs/script.md");
  const std::string doc((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (const hlm::hlmhost::DialogOptionFlag& flag : hlm::hlmhost::dialog_option_flags()) {
    SCOPED_TRACE(flag.flag);
    ASSERT_TRUE(dialogs.contains(flag.dialog));
    const DialogItem* item = find_item(dialogs.at(flag.dialog), flag.item);
    ASSERT_NE(item, nullptr);
    // A flag either maps words onto a choice's options, or sets a fixed value, or takes a value
    // from the command line.
    if (!flag.words.empty()) {
      // One word per option of a choice.
      EXPECT_TRUE(fixed_options(item->kind));
      EXPECT_EQ(flag.words.size(), item->options.size());
    } else if (flag.fixed != nullptr) {
      // A switch: a toggle, or an option that exists.
      if (item->kind == ItemKind::kToggle) {
        EXPECT_STREQ(flag.fixed, "1");
      } else {
        ASSERT_TRUE(fixed_options(item->kind));
        // The fixed value is an option index and must be below the option count.
        EXPECT_LT(std::stoul(flag.fixed), item->options.size());
      }
    } else {
      // A flag that takes a value can address only a text field or an option menu.
      EXPECT_TRUE(item->kind == ItemKind::kText || item->kind == ItemKind::kOptionMenu);
    }
    // docs/script.md shows the flag with its dialog and item.
    EXPECT_THAT(
        doc, testing::ContainsRegex("\\| `" + std::string(flag.flag) + "[^|]*(\\\\\\|[^|]*)*\\| " +
                                    flag.dialog + " \\| " + flag.item + " \\|"));
  }
}

}  // namespace
}  // namespace hlm_host_test
