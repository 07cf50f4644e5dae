// The stand-in host's styler dialogs: the .dlg reader, the shipped dialog
// files, asking and setting items, and the modal run of a dialog with the
// test plug-in's callbacks.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "dialog_file.h"
#include "dialog_fixture.h"
#include "item_values.h"
#include "sim.h"
#include "uf_styler.h"

namespace hlm_host_test {
namespace {

using hlm::sim::DialogFileError;
using hlm::sim::DialogScript;
using hlm::sim::ItemKind;
using hlm_test::shipped_dialogs;
using testing::ElementsAre;
using testing::HasSubstr;

// Zero-fills the whole request, so the indicator, count and value pointers start as zero or null.
// Only the item id, attribute and sub-item index are set here.
UF_STYLER_item_value_type_t request(const char* item_id, int attribute, int subitem = 0) {
  UF_STYLER_item_value_type_t value{};
  value.item_id = item_id;
  value.item_attr = attribute;
  value.subitem_index = subitem;
  return value;
}

// Returns the styler's status unchanged, so tests can compare it with the sim's error codes.
int set_integer(int dialog, const char* item_id, int attribute, int integer, int subitem = 0) {
  auto value = request(item_id, attribute, subitem);
  value.indicator = UF_STYLER_INTEGER_VALUE;
  value.value.integer = integer;
  return UF_STYLER_set_value(dialog, &value);
}

int set_text(int dialog, const char* item_id, int attribute, const char* text, int subitem = 0) {
  auto value = request(item_id, attribute, subitem);
  value.indicator = UF_STYLER_STRING_VALUE;
  // The union field is a non-const char*, which is why the const_cast is needed to pass a literal.
  value.value.string = const_cast<char*>(text);
  return UF_STYLER_set_value(dialog, &value);
}

// The vector is taken by value and stays alive until UF_STYLER_set_value returns. Its element
// buffer is passed as the char** array, with count set to the number of texts; an empty vector
// gives count 0.
int set_strings(int dialog, const char* item_id, int attribute, std::vector<const char*> texts) {
  auto value = request(item_id, attribute);
  value.indicator = UF_STYLER_STRING_PTR_VALUE;
  value.count = static_cast<int>(texts.size());
  value.value.strings = const_cast<char**>(texts.data());
  return UF_STYLER_set_value(dialog, &value);
}

std::string ask_text(int dialog, const char* item_id, int attribute = UF_STYLER_VALUE) {
  auto value = request(item_id, attribute);
  // EXPECT rather than ASSERT, so a failed ask still frees the value and returns, with "<null>"
  // standing in for a missing string.
  EXPECT_EQ(UF_STYLER_ask_value(dialog, &value), 0) << item_id;
  EXPECT_EQ(value.indicator, UF_STYLER_STRING_VALUE);
  // The text is copied before UF_STYLER_free_value runs, because it belongs to the answered value.
  std::string text = value.value.string != nullptr ? value.value.string : "<null>";
  EXPECT_EQ(UF_STYLER_free_value(&value), 0);
  return text;
}

// The integer is read straight from the answered struct; unlike the string helpers, this one never
// calls UF_STYLER_free_value.
int ask_integer(int dialog, const char* item_id, int attribute = UF_STYLER_VALUE, int subitem = 0) {
  auto value = request(item_id, attribute, subitem);
  EXPECT_EQ(UF_STYLER_ask_value(dialog, &value), 0) << item_id;
  EXPECT_EQ(value.indicator, UF_STYLER_INTEGER_VALUE);
  return value.value.integer;
}

std::vector<std::string> ask_strings(int dialog, const char* item_id, int attribute) {
  auto value = request(item_id, attribute);
  EXPECT_EQ(UF_STYLER_ask_value(dialog, &value), 0) << item_id;
  EXPECT_EQ(value.indicator, UF_STYLER_STRING_PTR_VALUE);
  // Copies all count strings before they are released. A count of 0 gives an empty vector.
  std::vector<std::string> texts(value.value.strings, value.value.strings + value.count);
  EXPECT_EQ(UF_STYLER_free_value(&value), 0);
  // Checks that freeing also sets the released pointer in the struct to null.
  EXPECT_EQ(value.value.strings, nullptr);
  return texts;
}

// Answers the list's selected entry indices. The list test shows them come back in ascending
// order, whatever order they were set in.
std::vector<int> ask_selection(int dialog, const char* item_id) {
  auto value = request(item_id, UF_STYLER_SELECTED_VALUES);
  EXPECT_EQ(UF_STYLER_ask_value(dialog, &value), 0);
  EXPECT_EQ(value.indicator, UF_STYLER_INTEGER_PTR_VALUE);
  std::vector<int> indices(value.value.integers, value.value.integers + value.count);
  EXPECT_EQ(UF_STYLER_free_value(&value), 0);
  return indices;
}

// --- the dialog files --------------------------------------------------------

struct ShippedItem {
  // Dialog file name under shipped_dialogs().
  const char* file;
  const char* id;
  ItemKind kind;
};

// Each listed item must exist in its shipped file with the given kind. The second loop then checks
// that the files hold no unlisted items.
TEST(DialogFiles, ShippedDialogsDefineEveryItemThePlugInAddresses) {
  const ShippedItem kItems[] = {
      {"hlmverify.dlg", "LABEL_OUTPUT_DIR", ItemKind::kLabel},
      {"hlmverify.dlg", "OUTPUT_DIR", ItemKind::kText},
      {"hlmverify.dlg", "LABEL_FILE_NAME", ItemKind::kLabel},
      {"hlmverify.dlg", "FILE_NAME", ItemKind::kText},
      {"hlmverify.dlg", "FILE_OPTIONS", ItemKind::kButton},
      {"hlmverify.dlg", "LABEL_3", ItemKind::kLabel},
      {"hlmverify.dlg", "ICONS", ItemKind::kIconChoice},
      {"hlmverify.dlg", "GEOMETRYBUTTONS", ItemKind::kButtonRow},
      {"hlmverify.dlg", "LABEL_PR_ATTR", ItemKind::kLabel},
      {"hlmverify.dlg", "LABEL_ACTIVE_GRP", ItemKind::kLabel},
      {"hlmverify.dlg", "UPDATE_ACTIVE_GRP", ItemKind::kButton},
      {"hlmverify.dlg", "USR_FILE_LABEL", ItemKind::kLabel},
      {"hlmverify.dlg", "USR_FILE", ItemKind::kText},
      {"hlmverify.dlg", "USR_FILE_BROWSE", ItemKind::kButton},
      {"hlmverify.dlg", "LABEL_IP_FILE", ItemKind::kLabel},
      {"hlmverify.dlg", "IP_FILE", ItemKind::kText},
      {"hlmverify.dlg", "IP_FILE_BROWSE", ItemKind::kButton},
      {"hlmverify.dlg", "TP_MODE", ItemKind::kRadio},
      {"hlmverify.dlg", "LABEL_TP_LIST", ItemKind::kLabel},
      {"hlmverify.dlg", "TOOLPATH_LIST", ItemKind::kList},
      {"hlmverify.dlg", "TP_ADD_REMOVE", ItemKind::kButtonRow},
      {"hlmverify.dlg", "PROCESS_OPTIONS", ItemKind::kButton},
      {"hlmverify.dlg", "TOGGLE_TLS", ItemKind::kToggle},
      {"hlmprocess.dlg", "RADIO_PROCESS", ItemKind::kRadio},
      {"hlmprocess.dlg", "TOGGLE_ZEPHRAN", ItemKind::kToggle},
      {"hlmprocess.dlg", "LABEL_OP_LIB", ItemKind::kLabel},
      {"hlmprocess.dlg", "OP_LIB_NAME", ItemKind::kText},
      {"hlmprocess.dlg", "ACTION_OP_LIB_BROWSE", ItemKind::kButton},
      {"hlmprocess.dlg", "RADIO_CUT_MODE", ItemKind::kRadio},
      {"hlmprocess.dlg", "RADIO_TP_TYPE", ItemKind::kRadio},
      {"hlmprocess.dlg", "OPTION_MACHINE_TYPE", ItemKind::kOptionMenu},
      {"hlmprocess.dlg", "LABEL_STOCK_NAME", ItemKind::kLabel},
      {"hlmprocess.dlg", "OPTION_STOCK_NAME", ItemKind::kOptionMenu},
      {"hlmprocess.dlg", "LABEL_FIXTURE_NAME", ItemKind::kLabel},
      {"hlmprocess.dlg", "OPTION_FIXTURE_NAME", ItemKind::kOptionMenu},
      {"hlmprocess.dlg", "LABEL_DESIGN_NAME", ItemKind::kLabel},
      {"hlmprocess.dlg", "OPTION_DESIGN_NAME", ItemKind::kOptionMenu},
      {"hlmoptions.dlg", "OUTPUT_TYPE", ItemKind::kRadio},
      {"hlmoptions.dlg", "OUTPUT_FORMAT", ItemKind::kRadio},
      {"hlmoptions.dlg", "OUTPUT_COORDS", ItemKind::kRadio},
      {"hlmoptions.dlg", "TOL", ItemKind::kLabel},
      {"hlmoptions.dlg", "PART_TOL", ItemKind::kReal},
      {"hlmoptions.dlg", "BLANK_TOL", ItemKind::kReal},
      {"hlmoptions.dlg", "FIXTURE_TOL", ItemKind::kReal},
  };
  // Counts how many expected items each file has. std::map visits the files in name order.
  std::map<std::string, int> items_per_file;
  for (const auto& expected : kItems) {
    // The file is read again for every expected item, not once per file.
    const auto dialog = hlm::sim::read_dialog_file(shipped_dialogs() + "/" + expected.file);
    ++items_per_file[expected.file];
    auto it = std::find_if(dialog.items.begin(), dialog.items.end(),
                           [&](const auto& item) { return item.id == expected.id; });
    ASSERT_NE(it, dialog.items.end()) << expected.file << " lacks " << expected.id;
    EXPECT_EQ(it->kind, expected.kind) << expected.id;
  }
  for (const auto& [file, count] : items_per_file) {
    // The dialog itself comes first; nothing else is defined.
    const auto dialog = hlm::sim::read_dialog_file(shipped_dialogs() + "/" + file);
    // The +1 is the dialog's own entry, so any item missing from kItems makes a file fail here.
    EXPECT_EQ(dialog.items.size(), static_cast<std::size_t>(count + 1)) << file;
    EXPECT_EQ(dialog.items.front().id, UF_STYLER_DIALOG_INDEX);
  }
}

// Option lists must match exactly and in order. OPTION_MACHINE_TYPE must ship with none.
TEST(DialogFiles, ShippedChoicesHaveTheirOptions) {
  struct Choice {
    const char* file;
    const char* id;
    std::vector<std::string> options;
  };
  const Choice kChoices[] = {
      {"hlmverify.dlg", "ICONS", {"Part", "Stock", "Fixture"}},
      {"hlmverify.dlg", "GEOMETRYBUTTONS", {"Select", "Add", "Remove"}},
      {"hlmverify.dlg", "TP_MODE", {"Generate", "Pick File"}},
      {"hlmverify.dlg", "TP_ADD_REMOVE", {"Add", "Remove"}},
      {"hlmprocess.dlg", "RADIO_TP_TYPE", {"APT", "G-code"}},
      {"hlmprocess.dlg", "OPTION_MACHINE_TYPE", {}},
      {"hlmoptions.dlg", "OUTPUT_TYPE", {"TORVANE Polygon", "STL"}},
      {"hlmoptions.dlg", "OUTPUT_FORMAT", {"Text", "Binary"}},
      {"hlmoptions.dlg", "OUTPUT_COORDS", {"Absolute", "MCS", "WCS"}},
  };
  for (const auto& choice : kChoices) {
    const auto dialog = hlm::sim::read_dialog_file(shipped_dialogs() + "/" + choice.file);
    auto it = std::find_if(dialog.items.begin(), dialog.items.end(),
                           [&](const auto& item) { return item.id == choice.id; });
    ASSERT_NE(it, dialog.items.end());
    EXPECT_EQ(it->options, choice.options) << choice.id;
  }
  const auto main = hlm::sim::read_dialog_file(shipped_dialogs() + "/hlmverify.dlg");
  EXPECT_EQ(main.items.front().label, "Run TORVANE");
  auto list = std::find_if(main.items.begin(), main.items.end(),
                           [](const auto& item) { return item.id == "TOOLPATH_LIST"; });
  ASSERT_NE(list, main.items.end());
  // The main dialog's tool path list must allow more than one selected entry.
  EXPECT_TRUE(list->multiple_selection);
}

TEST(DialogFiles, ReadsEveryPropertyOfAnItem) {
  // Covers escaped quotes and backslashes, comments, and per-option and bare "insensitive". The
  // out-of-order "selected 1 0" is stored sorted.
  const auto dialog = hlm::sim::parse_dialog_text(
      "# a comment\n"
      "dialog \"Say \\\"hi\\\"\"\n"
      "item CHOICE radio\n"
      "  label \"Pick one\"\n"
      "  value 1\n"
      "  option \"A\"\n"
      "  option \"B\"\n"
      "  insensitive 0\n"
      "item FILES list\n"
      "  multiple\n"
      "  entry \"x\"\n"
      "  entry \"y\"\n"
      "  selected 1 0\n"
      "item SIZE real\n"
      "  value -2.5e1\n"
      "item NAME text\n"
      "  value \"a \\\\ b\"\n"
      "  insensitive\n",
      "test.dlg");
  ASSERT_EQ(dialog.items.size(), 5u);
  EXPECT_EQ(dialog.items[0].label, "Say \"hi\"");
  const auto& choice = dialog.items[1];
  EXPECT_EQ(choice.kind, ItemKind::kRadio);
  EXPECT_EQ(choice.label, "Pick one");
  EXPECT_EQ(choice.integer, 1);
  EXPECT_THAT(choice.options, ElementsAre("A", "B"));
  // "insensitive 0" on a two-option radio makes only option 0 insensitive, giving flags 0, 1.
  EXPECT_THAT(choice.sensitivity, ElementsAre(0, 1));
  const auto& files = dialog.items[2];
  EXPECT_TRUE(files.multiple_selection);
  EXPECT_THAT(files.strings, ElementsAre("x", "y"));
  EXPECT_THAT(files.selected, ElementsAre(0, 1));
  EXPECT_EQ(dialog.items[3].real, -25.0);
  EXPECT_EQ(dialog.items[4].text, "a \\ b");
  // A bare "insensitive" on a plain item gives a single flag 0.
  EXPECT_THAT(dialog.items[4].sensitivity, ElementsAre(0));
}

TEST(DialogFiles, DocumentedExampleReads) {
  // Reads the docs file under the source root and takes the first block fenced with ```dlg. If the
  // file or block is missing, the example stays empty, and an empty text is refused with "no
  // dialog line" (see the malformed-file cases).
  std::ifstream in(std::string(HLM_SOURCE_ROOT) + "/docs/dialog-files.md");
  std::string line, example;
  bool inside = false;
  while (std::getline(in, line)) {
    if (line == "```dlg") {
      inside = true;
    } else if (inside && line == "```") {
      break;
    } else if (inside) {
      example += line + "\n";
    }
  }
  const auto dialog = hlm::sim::parse_dialog_text(example, "dialog-files.md");
  std::vector<ItemKind> kinds;
  for (const auto& item : dialog.items) kinds.push_back(item.kind);
  // One item of every kind, after the dialog itself.
  EXPECT_THAT(kinds, ElementsAre(ItemKind::kDialog, ItemKind::kLabel, ItemKind::kText,
                                 ItemKind::kInteger, ItemKind::kReal, ItemKind::kToggle,
                                 ItemKind::kRadio, ItemKind::kOptionMenu, ItemKind::kList,
                                 ItemKind::kIconChoice, ItemKind::kButtonRow, ItemKind::kButton));
  // Item 10 is the button row, with only its first button sensitive. Item 8 is the list, with
  // entry 1 selected.
  EXPECT_THAT(dialog.items[10].sensitivity, ElementsAre(1, 0, 0));
  EXPECT_THAT(dialog.items[8].selected, ElementsAre(1));
}

TEST(DialogFiles, MalformedFilesAreRefusedWithFileAndLine) {
  struct Case {
    const char* text;
    const char* message;
  };
  // Faults about an item as a whole (missing options, an out-of-range value, a bad selection or
  // sub-item) carry the line of its "item" line. Faults in one property carry that property's own
  // line.
  const Case kCases[] = {
      {"", "bad.dlg: no \"dialog\" line"},
      {"item A text\n", "bad.dlg:1: the file starts with a \"dialog\" line"},
      {"dialog \"T\"\ndialog \"U\"\n", "bad.dlg:2: a second \"dialog\" line"},
      {"dialog \"T\"\nitem A slider\n", "bad.dlg:2: unknown item kind \"slider\""},
      {"dialog \"T\"\nitem A text\nitem A label\n", "bad.dlg:3: item A is defined twice"},
      {"dialog \"T\"\nitem 1A text\n", "bad.dlg:2: \"1A\" is not a valid item id"},
      {"dialog \"T\"\n  label \"x\"\n", "bad.dlg:2: \"label\" stands before any item"},
      {"dialog \"T\"\nitem A text\n  option \"x\"\n",
       "bad.dlg:3: \"option\" does not apply to a text item"},
      {"dialog \"T\"\nitem R radio\nitem B button\n",
       "bad.dlg:2: item R needs at least one option"},
      {"dialog \"T\"\nitem R radio\n  option \"a\"\n  value 1\n",
       "bad.dlg:2: item R: value 1 is not one of its 1 options"},
      {"dialog \"T\"\nitem S toggle\n  value 2\n", "bad.dlg:2: item S: a toggle's value is 0 or 1"},
      {"dialog \"T\"\nitem L list\n  entry \"a\"\n  selected 1\n",
       "bad.dlg:2: item L: selected entry 1 does not exist"},
      {"dialog \"T\"\nitem L list\n  entry \"a\"\n  entry \"b\"\n  selected 0 1\n",
       "bad.dlg:2: item L allows one selected entry"},
      {"dialog \"T\nitem A text\n", "bad.dlg:1: a quoted text is not closed"},
      {"dialog \"T\"\nitem A label\n  value \"x\"\n", "bad.dlg:3: a label item has no value"},
      {"dialog \"T\"\nitem N integer\n  value x\n", "bad.dlg:3: \"x\" is not an integer"},
      {"dialog \"T\"\nitem N real\n  value 1.5x\n", "bad.dlg:3: \"1.5x\" is not a number"},
      {"dialog \"T\"\nitem R radio\n  option \"a\"\n  insensitive 5\n",
       "bad.dlg:2: item R has no sub-item 5"},
      {"dialog T\n", "bad.dlg:1: a text is written between double quotes"},
      {"dialog \"T\"\nitem A text extra\n", "bad.dlg:2: expected: item ID KIND"},
  };
  for (const auto& c : kCases) {
    try {
      hlm::sim::parse_dialog_text(c.text, "bad.dlg");
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const DialogFileError& e) {
      // rfind(message, 0) == 0 means the error text must start with the wanted message; extra text
      // after it is allowed.
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u)
          << "got: " << e.what() << "\nwanted: " << c.message;
    }
  }
}

// --- asking and setting items ------------------------------------------------

class StylerTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    // Runs after the base fixture's setup; the id returned is used by every test in this fixture.
    dialog = hlm::sim::open_dialog("hlmtest.dlg");
  }
  int dialog = 0;
};

TEST_F(StylerTest, ValuesFollowTheItemKind) {
  EXPECT_EQ(ask_text(dialog, "NAME"), "start");
  EXPECT_EQ(set_text(dialog, "NAME", UF_STYLER_VALUE, "/data/job"), 0);
  EXPECT_EQ(ask_text(dialog, "NAME"), "/data/job");

  EXPECT_EQ(ask_integer(dialog, "COUNT"), 7);
  EXPECT_EQ(set_integer(dialog, "COUNT", UF_STYLER_VALUE, -3), 0);
  EXPECT_EQ(ask_integer(dialog, "COUNT"), -3);

  // A real value is set by writing back the same struct the ask filled in.
  auto real = request("SIZE", UF_STYLER_VALUE);
  ASSERT_EQ(UF_STYLER_ask_value(dialog, &real), 0);
  EXPECT_EQ(real.indicator, UF_STYLER_REAL_VALUE);
  EXPECT_EQ(real.value.real, 2.5);
  real.value.real = 0.005;
  ASSERT_EQ(UF_STYLER_set_value(dialog, &real), 0);
  // Reads the item straight from the sim, so the check does not depend on UF_STYLER_ask_value.
  EXPECT_EQ(hlm::sim::item(dialog, "SIZE").real, 0.005);

  EXPECT_EQ(set_integer(dialog, "SWITCH", UF_STYLER_VALUE, 1), 0);
  EXPECT_EQ(ask_integer(dialog, "SWITCH"), 1);
  EXPECT_EQ(set_integer(dialog, "CHOICE", UF_STYLER_VALUE, 1), 0);
  EXPECT_EQ(ask_integer(dialog, "CHOICE"), 1);

  EXPECT_THAT(ask_strings(dialog, "FILES", UF_STYLER_VALUE), ElementsAre("a", "b", "c"));
  EXPECT_EQ(set_strings(dialog, "FILES", UF_STYLER_VALUE, {"p", "q"}), 0);
  EXPECT_THAT(ask_strings(dialog, "FILES", UF_STYLER_VALUE), ElementsAre("p", "q"));

  EXPECT_EQ(ask_text(dialog, "CAPTION", UF_STYLER_LABEL), "Caption");
  EXPECT_EQ(set_text(dialog, "CAPTION", UF_STYLER_LABEL, "New caption"), 0);
  EXPECT_EQ(ask_text(dialog, "CAPTION", UF_STYLER_LABEL), "New caption");

  // The dialog itself: its label is the title.
  EXPECT_EQ(ask_text(dialog, UF_STYLER_DIALOG_INDEX, UF_STYLER_LABEL), "Test Dialog");
  EXPECT_EQ(set_text(dialog, UF_STYLER_DIALOG_INDEX, UF_STYLER_LABEL, "Run TORVANE"), 0);
  EXPECT_EQ(hlm::sim::item(dialog, UF_STYLER_DIALOG_INDEX).label, "Run TORVANE");
}

TEST_F(StylerTest, RefusesWhatTheDialogDoesNotDefineOrTheItemDoesNotHold) {
  auto before = hlm::sim::item(dialog, "NAME");
  auto unknown = request("NAME", UF_STYLER_VALUE);
  // Adding 1000 gives an id that no open dialog has in this test.
  EXPECT_EQ(UF_STYLER_ask_value(dialog + 1000, &unknown), hlm::sim::kUnknownDialog);
  EXPECT_EQ(unknown.indicator, UF_STYLER_NO_VALUE);
  EXPECT_EQ(unknown.value.string, nullptr);
  EXPECT_EQ(UF_STYLER_free_value(&unknown), 0);  // safe after a failed ask

  struct Case {
    const char* what;
    int status;
    int expected;
  };
  // A string indicator with a null pointer, which must be refused.
  auto wrong = request("NAME", UF_STYLER_VALUE);
  wrong.indicator = UF_STYLER_STRING_VALUE;
  wrong.value.string = nullptr;
  // CAPTION is a label, and a label has no value to ask for.
  auto no_value = request("CAPTION", UF_STYLER_VALUE);
  // Each status is taken while the array is built, one case after another in the order shown.
  const Case kCases[] = {
      {"unknown item", set_text(dialog, "NOT_THERE", UF_STYLER_VALUE, "x"), hlm::sim::kUnknownItem},
      {"integer into a text", set_integer(dialog, "NAME", UF_STYLER_VALUE, 3),
       hlm::sim::kWrongValueKind},
      {"text into an integer", set_text(dialog, "COUNT", UF_STYLER_VALUE, "3"),
       hlm::sim::kWrongValueKind},
      {"integer into a real", set_integer(dialog, "SIZE", UF_STYLER_VALUE, 3),
       hlm::sim::kWrongValueKind},
      {"null text", UF_STYLER_set_value(dialog, &wrong), hlm::sim::kWrongValueKind},
      {"value of a label", UF_STYLER_ask_value(dialog, &no_value), hlm::sim::kWrongValueKind},
      {"radio option that does not exist", set_integer(dialog, "CHOICE", UF_STYLER_VALUE, 2),
       hlm::sim::kBadSubitem},
      {"insert into a text", set_text(dialog, "NAME", UF_STYLER_LIST_INSERT, "x"),
       hlm::sim::kWrongValueKind},
      {"option entries of a radio", set_strings(dialog, "CHOICE", UF_STYLER_SUBITEM_VALUES, {"x"}),
       hlm::sim::kWrongValueKind},
      {"visibility", set_integer(dialog, "NAME", UF_STYLER_VISIBILITY, 0),
       hlm::sim::kUnsupportedAttribute},
      {"sensitivity of a missing sub-item", set_integer(dialog, "ROW", UF_STYLER_SENSITIVITY, 1, 3),
       hlm::sim::kBadSubitem},
  };
  for (const auto& c : kCases) EXPECT_EQ(c.status, c.expected) << c.what;
  // The refused calls must leave NAME's text and CHOICE's value (0) as they were.
  const auto& after = hlm::sim::item(dialog, "NAME");
  EXPECT_EQ(after.text, before.text);
  EXPECT_EQ(hlm::sim::item(dialog, "CHOICE").integer, 0);
  // The failure message names the dialog file and the missing item id.
  EXPECT_THAT(fail_message(hlm::sim::kUnknownItem),
              HasSubstr("hlmtest.dlg defines no item NOT_THERE"));
}

TEST_F(StylerTest, ListEntriesAreInsertedDeletedAndSelected) {
  // FILES holds a, b, c.
  auto select = request("FILES", UF_STYLER_SELECTED_VALUES);
  // Set in the order 2, 0; the ask answers 0, 2.
  std::vector<int> picked = {2, 0};
  select.indicator = UF_STYLER_INTEGER_PTR_VALUE;
  select.count = 2;
  select.value.integers = picked.data();
  ASSERT_EQ(UF_STYLER_set_value(dialog, &select), 0);
  EXPECT_THAT(ask_selection(dialog, "FILES"), ElementsAre(0, 2));

  // Sub-item -1 appends. 0 puts the entry first. 3 inserts before the entry then at index 3, which
  // is c in "first, a, b, c, end".
  EXPECT_EQ(set_text(dialog, "FILES", UF_STYLER_LIST_INSERT, "end", -1), 0);
  EXPECT_EQ(set_text(dialog, "FILES", UF_STYLER_LIST_INSERT, "first", 0), 0);
  EXPECT_EQ(set_text(dialog, "FILES", UF_STYLER_LIST_INSERT, "after b", 3), 0);
  EXPECT_THAT(ask_strings(dialog, "FILES", UF_STYLER_VALUE),
              ElementsAre("first", "a", "b", "after b", "c", "end"));
  // The selected entries (a and c) keep their selection as they move.
  EXPECT_THAT(ask_selection(dialog, "FILES"), ElementsAre(1, 4));

  // The entry to delete is named by the sub-item index; the integer value is 0 and plays no part.
  EXPECT_EQ(set_integer(dialog, "FILES", UF_STYLER_LIST_DELETE, 0, 4), 0);  // c
  EXPECT_EQ(set_integer(dialog, "FILES", UF_STYLER_LIST_DELETE, 0, 0), 0);  // first
  EXPECT_THAT(ask_strings(dialog, "FILES", UF_STYLER_VALUE),
              ElementsAre("a", "b", "after b", "end"));
  // Deleting c drops its selection; a moves to index 0.
  EXPECT_THAT(ask_selection(dialog, "FILES"), ElementsAre(0));

  // With four entries, 4 is past the end for a delete. 9 is out of range for an insert, and the
  // list is left unchanged.
  EXPECT_EQ(set_integer(dialog, "FILES", UF_STYLER_LIST_DELETE, 0, 4), hlm::sim::kBadSubitem);
  EXPECT_EQ(set_text(dialog, "FILES", UF_STYLER_LIST_INSERT, "x", 9), hlm::sim::kBadSubitem);
  EXPECT_THAT(ask_strings(dialog, "FILES", UF_STYLER_VALUE),
              ElementsAre("a", "b", "after b", "end"));

  // An empty list answers no strings at all.
  EXPECT_EQ(set_strings(dialog, "FILES", UF_STYLER_VALUE, {}), 0);
  EXPECT_THAT(ask_strings(dialog, "FILES", UF_STYLER_VALUE), ElementsAre());
  // Emptying the list also clears its selection.
  EXPECT_THAT(ask_selection(dialog, "FILES"), ElementsAre());
}

TEST_F(StylerTest, OptionMenuEntriesAreSetAtRunTime) {
  // MENU starts with no entries, yet its value answers 0; any other value is refused.
  EXPECT_THAT(ask_strings(dialog, "MENU", UF_STYLER_SUBITEM_VALUES), ElementsAre());
  EXPECT_EQ(ask_integer(dialog, "MENU"), 0);
  EXPECT_EQ(set_integer(dialog, "MENU", UF_STYLER_VALUE, 1), hlm::sim::kBadSubitem);

  EXPECT_EQ(set_strings(dialog, "MENU", UF_STYLER_SUBITEM_VALUES, {"MILL", "LATHE", "EDM"}), 0);
  EXPECT_THAT(ask_strings(dialog, "MENU", UF_STYLER_SUBITEM_VALUES),
              ElementsAre("MILL", "LATHE", "EDM"));
  // Index 2 is the last of three entries. 3 is refused.
  EXPECT_EQ(set_integer(dialog, "MENU", UF_STYLER_VALUE, 2), 0);
  EXPECT_EQ(ask_integer(dialog, "MENU"), 2);
  EXPECT_EQ(set_integer(dialog, "MENU", UF_STYLER_VALUE, 3), hlm::sim::kBadSubitem);

  // New entries start again at the first.
  EXPECT_EQ(set_strings(dialog, "MENU", UF_STYLER_SUBITEM_VALUES, {"ONLY"}), 0);
  // Replacing the entries sets the value back to 0.
  EXPECT_EQ(ask_integer(dialog, "MENU"), 0);
}

TEST_F(StylerTest, SensitivityIsKeptPerSubitem) {
  // ROW's third button is insensitive in the file.
  EXPECT_EQ(ask_integer(dialog, "ROW", UF_STYLER_SENSITIVITY, 0), 1);
  EXPECT_EQ(ask_integer(dialog, "ROW", UF_STYLER_SENSITIVITY, 2), 0);
  // Sets button 1 of ROW insensitive. Button 2 was already insensitive from the file.
  EXPECT_EQ(set_integer(dialog, "ROW", UF_STYLER_SENSITIVITY, 0, 1), 0);
  EXPECT_THAT(hlm::sim::item(dialog, "ROW").sensitivity, ElementsAre(1, 0, 0));
  // With sub-item -1, the ask answered 1 for flags 1, 0, 0 and 0 for flags 0, 0, 0. A set with -1
  // changes every button.
  EXPECT_EQ(ask_integer(dialog, "ROW", UF_STYLER_SENSITIVITY, -1), 1);
  EXPECT_EQ(set_integer(dialog, "ROW", UF_STYLER_SENSITIVITY, 0, -1), 0);
  EXPECT_THAT(hlm::sim::item(dialog, "ROW").sensitivity, ElementsAre(0, 0, 0));
  EXPECT_EQ(ask_integer(dialog, "ROW", UF_STYLER_SENSITIVITY, -1), 0);

  // A plain item: sub-item 0 or -1.
  EXPECT_EQ(ask_integer(dialog, "LOCKED", UF_STYLER_SENSITIVITY, 0), 0);
  // A plain item accepts sub-item 0 or -1 and refuses anything else.
  EXPECT_EQ(set_integer(dialog, "LOCKED", UF_STYLER_SENSITIVITY, 1, -1), 0);
  EXPECT_EQ(ask_integer(dialog, "LOCKED", UF_STYLER_SENSITIVITY, 0), 1);
  EXPECT_EQ(set_integer(dialog, "LOCKED", UF_STYLER_SENSITIVITY, 0, 1), hlm::sim::kBadSubitem);
}

TEST_F(StylerTest, AClosedDialogIsGone) {
  // After closing, asks by that id fail and direct item access throws.
  hlm::sim::close_dialog(dialog);
  auto value = request("NAME", UF_STYLER_VALUE);
  EXPECT_EQ(UF_STYLER_ask_value(dialog, &value), hlm::sim::kUnknownDialog);
  EXPECT_THROW(hlm::sim::item(dialog, "NAME"), std::out_of_range);
  // A new dialog never gets the id of a closed one.
  EXPECT_NE(hlm::sim::open_dialog("hlmtest.dlg"), dialog);
}

// --- running dialogs -----------------------------------------------------------

class DialogRunTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    // The part gives the plug-in's callbacks somewhere to store the attributes checked below.
    hlm::sim::create_part("/parts/test.prt", 1);
    // Registers the test plug-in's menu entry; the run tests read menu[0] from it.
    start_test_plugin();
  }

  // The actions run in order against the open dialog's id, and then the dialog is closed with the
  // given button.
  static DialogScript script(std::vector<std::function<void(int)>> actions,
                             DialogScript::Close close) {
    DialogScript s;
    s.actions = std::move(actions);
    s.close = close;
    return s;
  }
};

TEST_F(DialogRunTest, ConstructorActionsClosingButtonDestructorInOrder) {
  struct Case {
    const char* what;
    DialogScript::Close close;
    bool keep_open;  // the OK callback refuses to close
    std::vector<std::string> traces;
    const char* name_attribute;
  };
  // KEEP_OPEN makes the OK callback refuse to close. The script then ends with Cancel, so the
  // trace shows "cancel" after "ok". TESTName is written whenever the OK callback ran, even when
  // it refused to close. TESTApplied is written only by Apply.
  const Case kCases[] = {
      {"OK",
       DialogScript::Close::kOk,
       false,
       {"constructor client=menu", "row item=ROW subitem=1 value=1 asked=1", "ok NAME=typed",
        "destructor"},
       "typed"},
      {"OK refused, then Cancel",
       DialogScript::Close::kOk,
       true,
       {"constructor client=menu", "row item=ROW subitem=1 value=1 asked=1", "ok NAME=typed",
        "cancel", "destructor"},
       "typed"},
      {"Apply",
       DialogScript::Close::kApply,
       false,
       {"constructor client=menu", "row item=ROW subitem=1 value=1 asked=1", "apply", "cancel",
        "destructor"},
       nullptr},
      {"Cancel",
       DialogScript::Close::kCancel,
       false,
       {"constructor client=menu", "row item=ROW subitem=1 value=1 asked=1", "cancel",
        "destructor"},
       nullptr},
  };
  for (const auto& c : kCases) {
    // Clears the trace and the part's attributes, so each case starts fresh.
    hlm::sim::session().ui.clear();
    hlm::sim::session().part->attributes.clear();
    const bool keep_open = c.keep_open;
    hlm::sim::queue_dialog(
        "hlmtest.dlg",
        script({[keep_open](int id) {
                  // The first action fills NAME and KEEP_OPEN, which the OK callback reads later.
                  hlm::sim::item(id, "NAME").text = "typed";
                  hlm::sim::item(id, "KEEP_OPEN").integer = keep_open ? 1 : 0;
                },
                [](int id) { hlm::sim::fire_callback(id, "ROW", UF_STYLER_ACTIVATE_CB, 1); }},
               c.close));
    int response = 0;
    auto& menu = hlm::sim::session().menu;
    ASSERT_EQ(menu.size(), 1u);
    const int count = 11;  // the test plug-in's table, terminator included
    // The client data registered with the menu is passed on; this is why the constructor trace
    // shows client=menu.
    ASSERT_EQ(UF_STYLER_create_dialog(
                  "hlmtest.dlg", const_cast<UF_STYLER_callback_info_s*>(menu[0].second), count,
                  hlm::sim::session().menu_client_data["hlmtest.dlg"], &response),
              0)
        << c.what;
    EXPECT_EQ(traces(), c.traces) << c.what;
    const bool closed_by_ok = c.close == DialogScript::Close::kOk && !c.keep_open;
    // Only an OK that actually closed the dialog answers UF_UI_OK. Refused OK, Apply and Cancel
    // all end in UF_UI_CANCEL.
    EXPECT_EQ(response, closed_by_ok ? UF_UI_OK : UF_UI_CANCEL) << c.what;
    if (c.name_attribute) {
      EXPECT_EQ(hlm::sim::attribute("TESTName"), c.name_attribute) << c.what;
    } else {
      EXPECT_EQ(hlm::sim::attribute("TESTName"), std::nullopt) << c.what;
    }
    EXPECT_EQ(hlm::sim::attribute("TESTApplied"), c.close == DialogScript::Close::kApply
                                                      ? std::optional<std::string>("yes")
                                                      : std::nullopt)
        << c.what;
    // After a run returns, no dialog is left open.
    EXPECT_TRUE(hlm::sim::session().dialogs.empty()) << c.what;
  }
}

TEST_F(DialogRunTest, WithoutAScriptTheUserCancelsAtOnce) {
  // With no script queued, the run is closed by Cancel straight after the constructor.
  EXPECT_EQ(hlm::sim::open_menu_dialog("hlmtest.dlg"), 0);
  EXPECT_THAT(traces(), ElementsAre("constructor client=menu", "cancel", "destructor"));
  EXPECT_TRUE(hlm::sim::session().dialogs.empty());
}

TEST_F(DialogRunTest, NestedDialogsRunInsideTheCallbackThatOpensThem) {
  hlm::sim::queue_dialog(
      "hlmtest.dlg",
      script({[](int id) {
               // The inner script must be queued before SUB's callback opens the inner dialog,
               // because that open takes the next queued script.
               hlm::sim::queue_dialog(
                   "hlmtest.dlg",
                   script({[](int sub) { hlm::sim::item(sub, "NAME").text = "inner"; }},
                          DialogScript::Close::kOk));
               hlm::sim::fire_callback(id, "SUB", UF_STYLER_ACTIVATE_CB);
             }},
             DialogScript::Close::kCancel));
  EXPECT_EQ(hlm::sim::open_menu_dialog("hlmtest.dlg"), 0);
  // The inner dialog runs to its destructor inside the outer callback. The outer callback then
  // logs the inner run's status and response, and only then does the outer Cancel follow.
  EXPECT_THAT(traces(),
              ElementsAre("constructor client=menu", "constructor client=sub", "ok NAME=inner",
                          "destructor", "sub status=0 response=2", "cancel", "destructor"));
}

TEST_F(DialogRunTest, MissingDialogFileFailsWithoutCallbacks) {
  const auto& menu = hlm::sim::session().menu;
  int response = 0;
  // A missing file is refused before any callback runs. The response is set to UF_UI_ERROR.
  const int status =
      UF_STYLER_create_dialog("nothere.dlg", const_cast<UF_STYLER_callback_info_s*>(menu[0].second),
                              10, nullptr, &response);
  EXPECT_EQ(status, hlm::sim::kDialogFileMissing);
  EXPECT_EQ(response, UF_UI_ERROR);
  EXPECT_THAT(fail_message(status), HasSubstr("nothere.dlg"));
  EXPECT_THAT(traces(), ElementsAre());
  // Only hlmtest.dlg was registered by the test plug-in, so opening hlmverify.dlg from the menu
  // fails.
  EXPECT_NE(hlm::sim::open_menu_dialog("hlmverify.dlg"), 0);  // never registered
}

TEST_F(DialogRunTest, FireCallbackPassesTheValueAndReturnsTheResult) {
  // Opens the dialog without running it, so callbacks are fired by hand one at a time.
  const int id = hlm::sim::open_dialog("hlmtest.dlg", hlm::sim::session().menu[0].second, 10);
  hlm::sim::item(id, "KEEP_OPEN").integer = 0;
  hlm::sim::item(id, "NAME").text = "direct";
  // fire_callback returns the callback's own result: the OK callback exits when KEEP_OPEN is 0 and
  // continues the dialog when it is 1.
  EXPECT_EQ(hlm::sim::fire_callback(id, UF_STYLER_DIALOG_INDEX, UF_STYLER_OK_CB),
            UF_UI_CB_EXIT_DIALOG);
  hlm::sim::item(id, "KEEP_OPEN").integer = 1;
  EXPECT_EQ(hlm::sim::fire_callback(id, UF_STYLER_DIALOG_INDEX, UF_STYLER_OK_CB),
            UF_UI_CB_CONTINUE_DIALOG);
  // Pressing a button of a row makes it the row's value.
  EXPECT_EQ(hlm::sim::fire_callback(id, "ROW", UF_STYLER_ACTIVATE_CB, 2), 0);
  EXPECT_EQ(hlm::sim::item(id, "ROW").integer, 2);
  // No callback for the item and reason: nothing runs.
  EXPECT_EQ(hlm::sim::fire_callback(id, "NAME", UF_STYLER_ACTIVATE_CB, 5), 0);
  EXPECT_THAT(traces(), ElementsAre("ok NAME=direct", "ok NAME=direct",
                                    "row item=ROW subitem=2 value=2 asked=2"));
  // An item the dialog does not define throws instead of returning a status.
  EXPECT_THROW(hlm::sim::fire_callback(id, "NOT_THERE", UF_STYLER_ACTIVATE_CB), std::out_of_range);
}

TEST_F(DialogRunTest, ClosingButtonsWithoutCallbacks) {
  // A table with a destructor only: OK closes the dialog, Apply leaves it to
  // Cancel.
  UF_STYLER_callback_info_t table[] = {{UF_STYLER_DIALOG_INDEX, UF_STYLER_DESTRUCTOR_CB, 0,
                                        [](int, void*, UF_STYLER_item_value_type_p_t) {
                                          UF_UI_display_nonmodal_msg("trace", "destructor", 0);
                                          return 0;
                                        }},
                                       {UF_STYLER_NULL_OBJECT, UF_STYLER_NO_CB, 0, nullptr}};
  // Each closing button, with the response it must leave when no OK, Apply or Cancel callback
  // exists.
  for (auto [close, expected] : {std::pair{DialogScript::Close::kOk, UF_UI_OK},
                                 std::pair{DialogScript::Close::kApply, UF_UI_CANCEL},
                                 std::pair{DialogScript::Close::kCancel, UF_UI_CANCEL}}) {
    hlm::sim::session().ui.clear();
    hlm::sim::queue_dialog("hlmtest.dlg", script({}, close));
    int response = 0;
    // 2 is the table size, including the null terminator entry.
    ASSERT_EQ(UF_STYLER_create_dialog("hlmtest.dlg", table, 2, nullptr, &response), 0);
    EXPECT_EQ(response, expected);
    // The destructor still runs on every way of closing.
    EXPECT_THAT(traces(), ElementsAre("destructor"));
  }
}

TEST_F(DialogRunTest, MenuRegistrationKeepsOneEntryPerDialogFile) {
  UF_STYLER_callback_info_t table[] = {{UF_STYLER_NULL_OBJECT, UF_STYLER_NO_CB, 0, nullptr}};
  int client = 0;
  // The action array ends with an all-null entry. Client data may be null, as for other.dlg.
  UF_MB_styler_actions_t actions[] = {{"dir/hlmtest.dlg", &client, table},
                                      {"other.dlg", nullptr, table},
                                      {nullptr, nullptr, nullptr}};
  ASSERT_EQ(UF_MB_add_styler_actions(actions), 0);
  const auto& menu = hlm::sim::session().menu;
  ASSERT_EQ(menu.size(), 2u);
  // The path is kept exactly as passed, directory included, and the entry points to the caller's
  // table itself.
  EXPECT_EQ(menu[0].first, "dir/hlmtest.dlg");
  EXPECT_EQ(menu[0].second, table);
  // Client data is stored under the same path string.
  EXPECT_EQ(hlm::sim::session().menu_client_data["dir/hlmtest.dlg"], &client);
  EXPECT_EQ(menu[1].first, "other.dlg");
  // A null action array is refused with a non-zero status.
  EXPECT_NE(UF_MB_add_styler_actions(nullptr), 0);
}

}  // namespace
}  // namespace hlm_host_test
