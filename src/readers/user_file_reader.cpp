// The user file's frame: its two head lines, the top-level keyword lines
// with their short keywords, and "END_USER_FILE" as the last line.
#include "readers/user_file_reader_state.h"

#include <algorithm>
#include <array>

#include "readers/number_fields.h"

namespace hlm::readers {

namespace {

// The first line must equal this exactly; read_head compares the whole line text, so any extra
// character fails the read.
constexpr std::string_view kTitle = "TORVANE-user";
constexpr std::string_view kVersionPrefix = "Version-";
constexpr std::string_view kVersion = "5.3";

// Any keyword starting "TC_" (e.g. "TC_TEETH") counts, plus the item and list end markers;
// BEGIN_TC_LIST is left out because it opens the list at top level.
bool is_tool_change_keyword(std::string_view keyword) {
  return keyword.substr(0, 3) == "TC_" || keyword == "BEGIN_TC_ITEM" || keyword == "END_TC_ITEM" ||
         keyword == "END_TC_LIST";
}

// The value when it is one of `allowed`, else reported.
std::optional<std::string> choice(ProblemLog& log, const KeywordLine& k,
                                  std::initializer_list<std::string_view> allowed) {
  // Blanks are trimmed only for the comparison and the returned copy, so " on " is accepted as
  // "on"; a rejected value is listed with the allowed ones joined by ", ".
  const std::string_view value = trim_blanks(k.value);
  if (std::find(allowed.begin(), allowed.end(), value) != allowed.end()) return std::string(value);
  std::string list;
  for (std::string_view a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
  log.at_line(k.line,
              std::string(k.keyword) + " must be one of " + list + ", not " + quoted(value));
  return std::nullopt;
}

// Only "inch" maps to kInch; an invalid value yields nullopt, and since callers assign the result,
// a repeated keyword with a bad value clears an earlier good one.
std::optional<AtLine<LengthUnits>> units(ProblemLog& log, const KeywordLine& k) {
  const auto value = choice(log, k, {"millimeter", "inch"});
  if (!value) return std::nullopt;
  return AtLine<LengthUnits>{*value == "inch" ? LengthUnits::kInch : LengthUnits::kMillimetre,
                             k.line};
}

// Unchecked and verbatim, inner and trailing blanks included.
AtLine<std::string> text(const KeywordLine& k) { return {std::string(k.value), k.line}; }

std::optional<AtLine<std::string>> chosen(ProblemLog& log, const KeywordLine& k,
                                          std::initializer_list<std::string_view> allowed) {
  auto value = choice(log, k, allowed);
  if (!value) return std::nullopt;
  return AtLine<std::string>{std::move(*value), k.line};
}

}  // namespace

// Consumes exactly the first two lines, so the fixed line numbers 1 and 2 in the reports match; on
// false, read() returns the default UserFile.
bool UserFileReader::read_head() {
  const std::optional<TextLine> title = lines_.next();
  if (!title || title->text != kTitle) {
    log_.at_line(1, "not a user file: the first line is not " + quoted(kTitle));
    return false;
  }
  const std::optional<TextLine> version = lines_.next();
  if (!version || version->text.substr(0, kVersionPrefix.size()) != kVersionPrefix) {
    log_.at_line(2, "the second line must be the version, \"Version-5.3\"");
    return false;
  }
  file_.version = std::string(version->text.substr(kVersionPrefix.size()));
  if (file_.version != kVersion)
    log_.at_line(2, "version " + file_.version + " is not the user file's 5.3");
  return true;
}

bool UserFileReader::opens_list(const KeywordLine& k, std::string_view begin) {
  if (trim_blanks(k.value) == begin) return true;
  log_.at_line(k.line, std::string(k.keyword) + " must open its list with " + std::string(begin));
  return false;
}

// The end line is consumed but never handed to `line`; a full log stops early with false and no
// "ends before" report.
bool UserFileReader::read_until(std::string_view end, const TextLine& open,
                                const std::function<void(const TextLine&)>& line) {
  while (std::optional<TextLine> next = lines_.next()) {
    if (log_.full()) return false;
    if (trim_blanks(next->text) == end) return true;
    line(*next);
  }
  log_.at_line(open.number, "the file ends before " + std::string(end) + " (cut short?)");
  return false;
}

// Lines that are not "KEY = value", nested block openers included, are reported and skipped; an
// unclosed block drops every setting read so far.
std::optional<SettingBlock> UserFileReader::read_settings(std::string_view end,
                                                          const TextLine& open, std::string what) {
  SettingBlock block(log_, std::move(what), open.number);
  const bool closed = read_until(end, open, [&](const TextLine& line) {
    if (const std::optional<Setting> s = setting_line(line))
      block.add(*s);
    else
      log_.at_line(line.number, "expected \"KEY = value\" before " + std::string(end));
  });
  if (!closed) return std::nullopt;
  return block;
}

// Checks run in order: unknown keyword and top-level tool-change keywords stop here, while a wrong
// short keyword or a repeat is only reported and the value is still stored, the later one
// overwriting. E.g. "END_USER_FILE x" splits into short keyword "x" and empty value, so it gets
// "needs the short keyword nothing" yet still completes the file.
void UserFileReader::read_keyword_line(const KeywordLine& k) {
  const std::optional<std::string_view> short_keyword = short_keyword_of(k.keyword);
  if (!short_keyword) {
    log_.at_line(k.line, "unknown keyword " + quoted(k.keyword));
    return;
  }
  if (is_tool_change_keyword(k.keyword)) {
    log_.at_line(k.line, std::string(k.keyword) + " outside the tool-change list");
    return;
  }
  if (*short_keyword != k.short_keyword)
    log_.at_line(k.line, std::string(k.keyword) + " needs the short keyword " +
                             (short_keyword->empty() ? "nothing" : std::string(*short_keyword)));
  if (!seen_keywords_.insert(std::string(k.keyword)).second)
    log_.at_line(k.line, std::string(k.keyword) + " is repeated");

  const std::string_view w = k.keyword;
  UserFile& f = file_;
  if (w == "SYSTEM_UNITS") {
    f.system_units = units(log_, k);
  } else if (w == "STATUS_BOX_OP_FEEDRATE") {
    f.status_box = chosen(log_, k, {"on", "off"});
  } else if (w == "TOOL_LIBRARY_FILENAME") {
    f.tool_library = text(k);
    // The empty name is reported but still stored.
    if (k.value.empty()) log_.at_line(k.line, "TOOL_LIBRARY_FILENAME names no file");
  } else if (w == "TOOL_PATH_UNITS") {
    f.toolpath_units = units(log_, k);
  } else if (w == "TOOL_PATH_FILE_LIST") {
    read_toolpath_list(k);
  } else if (w == "TOOLPATH_SOURCE_TYPE") {
    // Unlike units and chosen, a rejected value leaves any earlier toolpath_source untouched.
    if (const auto source = choice(log_, k, {"UNIGRAPHICS_APT", "GCODE_DATA"}))
      f.toolpath_source = {*source == "GCODE_DATA" ? ToolpathSource::kGcode : ToolpathSource::kApt,
                           k.line};
  } else if (w == "TOOL_CHANGE_BY") {
    f.tool_change_by = chosen(log_, k, {"tool_name", "list", "tool_num"});
  } else if (w == "TOOLCHANGE_LIST_TYPE") {
    f.tool_change_list = chosen(log_, k, {"cutter_desc", "tool_num"});
  } else if (w == "BEGIN_TC_LIST") {
    read_tool_change_list(k);
  } else if (w == "ZEPHRAN_FILENAME") {
    // The ZEPHRAN_ text values are stored verbatim with no check; empty is allowed.
    f.zephran.file_pattern = std::string(k.value);
  } else if (w == "ZEPHRAN_LIB_FILENAME") {
    f.zephran.library = std::string(k.value);
  } else if (w == "ZEPHRAN_STOCK_MATERIAL") {
    f.zephran.stock_material = std::string(k.value);
  } else if (w == "ZEPHRAN_MACHINE") {
    f.zephran.machine = std::string(k.value);
  } else if (w == "ZEPHRAN_OVERRIDE_FEEDRATE") {
    f.zephran.override_feedrate = parse_integer(k.value);
    if (!f.zephran.override_feedrate)
      log_.at_line(k.line, "ZEPHRAN_OVERRIDE_FEEDRATE needs a whole number");
  } else if (w == "MODEL_LIST") {
    read_model_list(k);
  } else if (w == "VIEW_LAYOUT_STYLE") {
    f.view_layout = text(k);
  } else if (w == "VIEW_DEFINITIONS") {
    read_view_list(k);
  } else if (w == "MS_TABLES") {
    read_machine_setups(k);
  } else if (w == "TOOLPATH_LIST") {
    read_csys_list(k);
  } else if (w == "PROCESS_TP_MATRIX") {
    f.toolpath_matrix = chosen(log_, k, {"process", "ignore"});
  } else if (w == "END_USER_FILE") {
    if (!k.value.empty()) log_.at_line(k.line, "END_USER_FILE stands alone on its line");
    // Set even when the value was wrong, so read() still stops.
    f.complete = true;
  }
}

// Lines inside lists are consumed by the section readers, so here an indented line is a stray one.
UserFile UserFileReader::read() {
  if (read_head()) {
    while (std::optional<TextLine> line = lines_.next()) {
      if (log_.full()) break;
      // This check comes before the blank-line skip, so any further line LineReader yields, even a
      // blank one, is reported.
      if (file_.complete) {
        log_.at_line(line->number, "text after END_USER_FILE");
        break;
      }
      if (trim_blanks(line->text).empty()) continue;
      if (line->text.front() == ' ' || line->text.front() == '\t') {
        log_.at_line(line->number, "an indented line outside a list");
        continue;
      }
      read_keyword_line(keyword_line(*line));
    }
    // Skipped when the log is full because the loop may have stopped early; reported at the last
    // line number read.
    if (!file_.complete && !log_.full())
      log_.at_line(lines_.line_number(), "the file ends without END_USER_FILE (cut short?)");
  }
  // Returned even when the head failed, holding only defaults.
  return std::move(file_);
}

ReadResult<UserFile> read_user_file(std::string_view bytes, const std::string& file) {
  ProblemLog log(file);
  UserFileReader reader(bytes, log);
  ReadResult<UserFile> result;
  result.value = reader.read();
  result.problems = log.take();
  return result;
}

}  // namespace hlm::readers
