// The lists of the user file: toolpath files, the tool-change list, views,
// machine-setup tables and coordinate systems.
#include <string>

#include "readers/number_fields.h"
#include "readers/user_file_reader_state.h"

namespace hlm::readers {

namespace {

// Only `begin` lines (or blank ones) stand directly in a list; returns
// whether `line` is one.
bool list_item(ProblemLog& log, const TextLine& line, std::string_view begin,
               std::string_view list) {
  // Blanks are trimmed, so indented lines match; a blank line is passed over silently, and any
  // other line is logged and then skipped by the caller.
  const std::string_view text = trim_blanks(line.text);
  if (text == begin) return true;
  if (!text.empty())
    log.at_line(line.number, quoted(text) + " does not belong in " + std::string(list));
  return false;
}

// The "1" : 1 : AUTO ... line of a machine-setup table, with the name of
// the coordinate system between its third pair of quotes.
constexpr std::string_view kSetupHead = R"("1" : 1 : AUTO: 0 : "Tool" 0, 0, 0 : 1 : ")";
constexpr std::string_view kSetupTail = R"(" 0, 0, 0 : 0, 0, 0)";

// An entry is taken only when it begins with kSetupHead and ends with kSetupTail; for example the
// head, then MCS1, then the tail gives MCS1. Whatever lies between is returned unchecked, even
// when empty.
std::optional<std::string_view> setup_system(std::string_view line) {
  const std::string_view text = trim_blanks(line);
  // The length test comes first, so the two substrings cannot overlap or run past the text.
  if (text.size() < kSetupHead.size() + kSetupTail.size() ||
      text.substr(0, kSetupHead.size()) != kSetupHead ||
      text.substr(text.size() - kSetupTail.size()) != kSetupTail)
    return std::nullopt;
  return text.substr(kSetupHead.size(), text.size() - kSetupHead.size() - kSetupTail.size());
}

}  // namespace

// Each BEGIN_TOOL_PATH_FILE block becomes one entry. FILE and ORIENT keep their own line numbers
// for later messages, and absent keys fall back to an empty TOOLID, filter flag 0 and use flag 1.
void UserFileReader::read_toolpath_list(const KeywordLine& k) {
  if (!opens_list(k, "BEGIN_TOOL_PATH_FILE_LIST")) return;
  const TextLine open{{}, k.line};
  read_until("END_TOOL_PATH_FILE_LIST", open, [&](const TextLine& line) {
    if (!list_item(log_, line, "BEGIN_TOOL_PATH_FILE", "the toolpath file list")) return;
    auto block = read_settings("END_TOOL_PATH_FILE", line, "the toolpath file block");
    // When read_settings gives back no block, no entry is added.
    if (!block) return;
    ToolpathFileEntry entry;
    entry.line = line.number;
    if (auto file = block->take("FILE")) {
      entry.file = std::string(file->value);
      entry.file_line = file->line;
      // An empty FILE is logged, yet the entry is kept.
      if (entry.file.empty()) log_.at_line(file->line, "FILE names no toolpath file");
    }
    if (auto orient = block->take("ORIENT")) {
      entry.orient = std::string(orient->value);
      entry.orient_line = orient->line;
    }
    entry.tool_id = block->text("TOOLID").value_or("");
    entry.tool_filter_flag = block->integer("TOOLFILTERFLAG").value_or(0);
    entry.use_flag = block->integer("TOOLPATHUSEFLAG").value_or(1);
    block->finish();
    file_.toolpaths.push_back(std::move(entry));
  });
}

// The item's index comes from the BEGIN_TC_ITEM value, or is 0 when that is not an integer; a
// wrong closing line is logged, but the item is still returned.
std::optional<ToolChangeItem> UserFileReader::read_tool_change_item(const KeywordLine& begin) {
  ToolChangeItem item;
  item.line = begin.line;
  item.index = parse_integer(begin.value).value_or(0);
  SettingBlock block(log_, "tool-change item " + std::string(begin.value), begin.line);
  const TextLine open{{}, begin.line};
  const std::optional<KeywordLine> end = read_item_settings(open, block);
  // Without a closing line the item is dropped, and the list reader stops.
  if (!end) return std::nullopt;
  if (end->short_keyword != "ENDTCITM" || end->value != begin.value)
    log_.at_line(end->line, "the item must end with END_TC_ITEM, ENDTCITM and its number " +
                                std::string(begin.value));
  if (auto d = block.take("TC_CUTTER_DESCRIPTION")) {
    item.cutter_description = std::string(d->value);
    // The tool number is parsed from the whole description; when that fails, the description is
    // still kept.
    item.tool_number = parse_decimal(d->value);
    if (!item.tool_number) log_.at_line(d->line, "TC_CUTTER_DESCRIPTION needs the tool number");
  }
  item.cutter_id = block.text("TC_CUTTER_ID").value_or("");
  item.holder_id = block.text("TC_HOLDER_ID").value_or("");
  item.tool_description = block.text("TC_TOOL_DESCRIPTION").value_or("");
  item.teeth = block.integer("TC_TEETH").value_or(0);
  item.tool_use = block.integer("TC_TOOL_USE").value_or(1);
  item.filter_flag = block.integer("TC_FILTER_FLAG").value_or(1);
  block.finish();
  return item;
}

// Adds the keyword lines of one tool-change item to `block` as settings;
// its END_TC_ITEM line, or nullopt when the item is not closed.
std::optional<KeywordLine> UserFileReader::read_item_settings(const TextLine& open,
                                                              SettingBlock& block) {
  // Every line must carry a TC_ keyword that has a short keyword; a wrong short keyword is logged,
  // yet the setting is still added.
  while (std::optional<TextLine> line = lines_.next()) {
    if (log_.full()) return std::nullopt;
    const KeywordLine k = keyword_line(*line);
    const auto short_keyword = short_keyword_of(k.keyword);
    if (k.keyword == "END_TC_ITEM") return k;
    if (!short_keyword || k.keyword.substr(0, 3) != "TC_") {
      log_.at_line(k.line, quoted(k.keyword) + " does not belong in a tool-change item");
      // A list end or the next item's begin means this item was never closed. That line is already
      // taken, so the list reader, which stops here, then reports its list as not closed.
      if (k.keyword == "END_TC_LIST" || k.keyword == "BEGIN_TC_ITEM") return std::nullopt;
      continue;
    }
    if (*short_keyword != k.short_keyword)
      log_.at_line(k.line, std::string(k.keyword) + " needs the short keyword " +
                               std::string(*short_keyword));
    block.add({k.keyword, k.value, k.line});
  }
  log_.at_line(open.number, "the file ends inside the tool-change item (cut short?)");
  return std::nullopt;
}

// The announced count must be a non-negative integer, otherwise 0 is stored. Items must be
// numbered 1, 2, ... in order; a misnumbered item is logged but still read.
void UserFileReader::read_tool_change_list(const KeywordLine& k) {
  ToolChangeList list;
  list.line = k.line;
  const std::optional<int> count = parse_integer(k.value);
  if (!count || *count < 0) log_.at_line(k.line, "BEGIN_TC_LIST needs the number of tools");
  list.declared_count = count.value_or(0);
  while (std::optional<TextLine> line = lines_.next()) {
    if (log_.full()) return;
    const KeywordLine item = keyword_line(*line);
    // On END_TC_LIST the list is stored and reading returns; a wrong short keyword or value is
    // only logged.
    if (item.keyword == "END_TC_LIST") {
      if (item.short_keyword != "ENDCTLST" || item.value != "END TC LIST")
        log_.at_line(item.line, "the list must end with END_TC_LIST, ENDCTLST, END TC LIST");
      // The count is compared with what is there, never trusted for more.
      if (count && static_cast<std::size_t>(*count) != list.items.size())
        log_.at_line(k.line, "BEGIN_TC_LIST announces " + std::to_string(*count) +
                                 " tools, the list holds " + std::to_string(list.items.size()));
      file_.tool_changes = std::move(list);
      return;
    }
    if (item.keyword != "BEGIN_TC_ITEM" || item.short_keyword != "BGNTCITM") {
      log_.at_line(item.line, quoted(item.keyword) + " does not belong in the tool-change list");
      continue;
    }
    // The expected number is the item's position plus one: with two items read, the next must say
    // 3.
    const std::string expected = std::to_string(list.items.size() + 1);
    if (item.value != expected)
      log_.at_line(item.line,
                   "tool-change item " + std::string(item.value) + " should be number " + expected);
    std::optional<ToolChangeItem> read = read_tool_change_item(item);
    if (!read) break;
    list.items.push_back(std::move(*read));
  }
  // Reached at the end of input or after an unclosed item. The items read so far are still stored,
  // and no message is added once the log is full.
  if (!log_.full()) log_.at_line(k.line, "the tool-change list is not closed with END_TC_LIST");
  file_.tool_changes = std::move(list);
}

// Every view key is optional: missing or rejected ones give empty text, 0 or zero vectors. TYPE,
// TRANSLUCENT and OPEN_GL accept only the listed words, and VIEWPORT and LOCATION are asked for
// with 6 and 5 numbers.
void UserFileReader::read_view_list(const KeywordLine& k) {
  if (!opens_list(k, "BEGIN_VIEW_DEFINITIONS")) return;
  const TextLine open{{}, k.line};
  read_until("END_VIEW_DEFINITIONS", open, [&](const TextLine& line) {
    if (!list_item(log_, line, "BEGIN_VIEW", "the view definitions")) return;
    auto block = read_settings("END_VIEW", line, "the view");
    if (!block) return;
    ViewEntry view;
    view.line = line.number;
    view.type = block->choice("TYPE", {"WORKPIECE", "COMBINED"}).value_or("");
    view.name = block->text("NAME").value_or("");
    view.light = block->vector("LIGHT").value_or(Vec3{});
    view.draw = block->text("DRAW").value_or("");
    view.background = block->text("BG_STYLE").value_or("");
    view.attach = block->text("ATTACH").value_or("");
    view.clip = block->integer("CLIP").value_or(0);
    view.rotation = block->vector("ROTATION").value_or(Vec3{});
    view.viewport = block->numbers("VIEWPORT", 6).value_or(std::vector<double>{});
    view.location = block->numbers("LOCATION", 5).value_or(std::vector<double>{});
    view.translucent = block->choice("TRANSLUCENT", {"on", "off"}).value_or("");
    view.open_gl = block->choice("OPEN_GL", {"YES", "NO"}).value_or("");
    block->finish();
    file_.views.push_back(std::move(view));
  });
}

// A table opens with BEGIN_MS_TABLE(name) and closes with its own END_MS_TABLE, which is read with
// the opening line as its start; its single entry line gives the coordinate-system name.
void UserFileReader::read_machine_setups(const KeywordLine& k) {
  if (!opens_list(k, "BEGIN_MS_TABLE_LIST")) return;
  const TextLine open{{}, k.line};
  read_until("END_MS_TABLE_LIST", open, [&](const TextLine& line) {
    const auto table = parenthesised_after(line.text, "BEGIN_MS_TABLE");
    if (!table) {
      // Called only for its handling of the line: blank lines pass silently, and others are
      // logged.
      list_item(log_, line, "BEGIN_MS_TABLE(...)", "the machine-setup tables");
      return;
    }
    MachineSetup setup;
    setup.table = std::string(*table);
    setup.line = line.number;
    bool entry = false;
    read_until("END_MS_TABLE", line, [&](const TextLine& inner) {
      const auto system = setup_system(inner.text);
      // Only the first well-formed entry line is kept; later or malformed ones are logged.
      if (!system || entry) {
        log_.at_line(inner.number, "a machine-setup table holds one entry line");
        return;
      }
      entry = true;
      setup.coordinate_system = std::string(*system);
      // The setup's line moves from the table's opening line to its entry line.
      setup.line = inner.number;
    });
    if (!entry) log_.at_line(line.number, "the machine-setup table has no entry line");
    // A table without an entry is still kept, with an empty coordinate-system name.
    file_.machine_setups.push_back(std::move(setup));
  });
}

void UserFileReader::read_csys_list(const KeywordLine& k) {
  if (!opens_list(k, "BEGIN_CSYS_LIST")) return;
  // The list is made present before reading, so an empty BEGIN_CSYS_LIST still differs from no
  // list at all, which orient_placement treats as having no table.
  file_.coordinate_systems.emplace();
  const TextLine open{{}, k.line};
  read_until("END_CSYS_LIST", open, [&](const TextLine& line) {
    if (!list_item(log_, line, "BEGIN_CSYS", "the coordinate-system list")) return;
    auto block = read_settings("END_CSYS", line, "the coordinate system");
    if (!block) return;
    CsysEntry csys;
    csys.line = line.number;
    csys.name = block->text("NAME").value_or("");
    // A nameless system is logged but kept; position and rotation default to zeros.
    if (csys.name.empty()) log_.at_line(line.number, "the coordinate system has no name");
    csys.type = block->text("TYPE").value_or("");
    csys.visible = block->text("VISIBLE").value_or("");
    csys.position = block->vector("POSITION").value_or(Vec3{});
    csys.rotation = block->vector("ROTATION").value_or(Vec3{});
    block->finish();
    file_.coordinate_systems->push_back(std::move(csys));
  });
}

}  // namespace hlm::readers
