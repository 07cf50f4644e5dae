/*
 * Splits user-file lines into their two shapes: top-level lines into keyword, short keyword and
 * value, checked against a fixed keyword table, and block lines into "KEY = value" settings. A
 * SettingBlock collects one block's settings in file order, refusing repeated keys. The block's
 * typed getters then take keys one at a time, each marking its setting as used, and finish, called
 * last, reports every setting no getter took. Keys and values are views into the line text, not
 * copies.
 */
#include "readers/usr_settings.h"

#include <algorithm>

#include "readers/number_fields.h"

namespace hlm::readers {

namespace {

// Only space and tab count as blanks; other white space is part of a word.
bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string_view skip_blanks(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  return text;
}

// Empty when the text starts with a blank, so callers skip blanks first.
std::string_view word_at_start(std::string_view text) {
  std::size_t end = 0;
  while (end < text.size() && !is_blank(text[end])) ++end;
  return text.substr(0, end);
}

// END_USER_FILE pairs with "", meaning its line must carry no short keyword.
struct KeywordPair {
  std::string_view keyword;
  std::string_view short_keyword;
};

// Every keyword of the user file's top level with its short keyword.
constexpr KeywordPair kKeywords[] = {
    {"SYSTEM_UNITS", "SYSUNITS"},
    {"STATUS_BOX_OP_FEEDRATE", "SBOPFEED"},
    {"TOOL_LIBRARY_FILENAME", "TLIBFNAM"},
    {"TOOL_PATH_UNITS", "TPUNITS"},
    {"TOOL_PATH_FILE_LIST", "TPFLLST"},
    {"TOOLPATH_SOURCE_TYPE", "TPSRCT"},
    {"TOOL_CHANGE_BY", "TOOLCHB"},
    {"TOOLCHANGE_LIST_TYPE", "TCLISTT"},
    {"BEGIN_TC_LIST", "BGNTCLST"},
    {"BEGIN_TC_ITEM", "BGNTCITM"},
    {"TC_CUTTER_DESCRIPTION", "TCCTDESC"},
    {"TC_CUTTER_ID", "TCCUTRID"},
    {"TC_HOLDER_ID", "TCHLDRID"},
    {"TC_TOOL_DESCRIPTION", "TCTLDESC"},
    {"TC_TEETH", "TCTEETH"},
    {"TC_TOOL_USE", "TCTUSE"},
    {"TC_FILTER_FLAG", "TCFILTER"},
    {"END_TC_ITEM", "ENDTCITM"},
    {"END_TC_LIST", "ENDCTLST"},
    {"ZEPHRAN_FILENAME", "ZEPHFNAME"},
    {"ZEPHRAN_LIB_FILENAME", "ZEPHLBNM"},
    {"ZEPHRAN_STOCK_MATERIAL", "ZEPHSTKM"},
    {"ZEPHRAN_MACHINE", "ZEPHMACH"},
    {"ZEPHRAN_OVERRIDE_FEEDRATE", "ZEPHORFR"},
    {"MODEL_LIST", "MODELLST"},
    {"VIEW_LAYOUT_STYLE", "LYOSTYLE"},
    {"VIEW_DEFINITIONS", "VIEWDEFS"},
    {"MS_TABLES", "MSTABLE"},
    {"TOOLPATH_LIST", "TPLLST"},
    {"PROCESS_TP_MATRIX", "TPMAT"},
    {"END_USER_FILE", ""},
};

}  // namespace

// E.g. "SYSTEM_UNITS\tSYSUNITS\t\tinch" gives "SYSTEM_UNITS", "SYSUNITS" and "inch"; the value
// keeps trailing blanks, and a line starting with a blank gets an empty keyword.
KeywordLine keyword_line(const TextLine& line) {
  KeywordLine k;
  k.line = line.number;
  std::string_view text = line.text;
  k.keyword = word_at_start(text);
  text = skip_blanks(text.substr(k.keyword.size()));
  k.short_keyword = word_at_start(text);
  k.value = skip_blanks(text.substr(k.short_keyword.size()));
  return k;
}

// Linear, exact and case-sensitive match.
std::optional<std::string_view> short_keyword_of(std::string_view keyword) {
  for (const KeywordPair& pair : kKeywords) {
    if (pair.keyword == keyword) return pair.short_keyword;
  }
  return std::nullopt;
}

// The key ends at a blank or "=", and only one space after "=" is dropped: "  DEPTH=  4" gives key
// "DEPTH" and value " 4"; a line starting with "=" has no key and is rejected.
std::optional<Setting> setting_line(const TextLine& line) {
  const std::string_view text = skip_blanks(line.text);
  std::size_t end = 0;
  while (end < text.size() && !is_blank(text[end]) && text[end] != '=') ++end;
  if (end == 0) return std::nullopt;
  const std::string_view after = skip_blanks(text.substr(end));
  if (after.empty() || after.front() != '=') return std::nullopt;
  std::string_view value = after.substr(1);
  if (!value.empty() && value.front() == ' ') value.remove_prefix(1);
  return Setting{text.substr(0, end), value, line.number};
}

// The keyword needs no blank after it, so "BEGIN_POLY_FILE(a(b))" gives "a(b)", and "()" gives an
// empty path.
std::optional<std::string_view> parenthesised_after(std::string_view text,
                                                    std::string_view keyword) {
  text = trim_blanks(text);
  if (text.substr(0, keyword.size()) != keyword) return std::nullopt;
  const std::string_view rest = skip_blanks(text.substr(keyword.size()));
  if (rest.size() < 2 || rest.front() != '(' || rest.back() != ')') return std::nullopt;
  return rest.substr(1, rest.size() - 2);
}

// The first setting of a key wins; a repeat is reported and dropped without being tracked.
void SettingBlock::add(const Setting& setting) {
  const bool repeated = std::any_of(settings_.begin(), settings_.end(),
                                    [&](const Setting& s) { return s.key == setting.key; });
  if (repeated) {
    log_.at_line(setting.line, std::string(setting.key) + " is repeated in " + what_);
    return;
  }
  settings_.push_back(setting);
  taken_.push_back(false);
}

// A missing key has no line of its own, so it is reported at the block's opening line; taking a
// key twice returns it again.
std::optional<Setting> SettingBlock::take(std::string_view key, bool required) {
  for (std::size_t i = 0; i < settings_.size(); ++i) {
    if (settings_[i].key != key) continue;
    taken_[i] = true;
    return settings_[i];
  }
  if (required) log_.at_line(line_, what_ + " has no " + std::string(key));
  return std::nullopt;
}

std::optional<std::string> SettingBlock::text(std::string_view key) {
  const std::optional<Setting> s = take(key);
  if (!s) return std::nullopt;
  return std::string(s->value);
}

// A value that is not a whole number is still marked taken, so finish does not report it a second
// time.
std::optional<int> SettingBlock::integer(std::string_view key) {
  const std::optional<Setting> s = take(key);
  if (!s) return std::nullopt;
  const std::optional<int> value = parse_integer(s->value);
  if (!value) log_.at_line(s->line, std::string(key) + " needs a whole number");
  return value;
}

// A wrong count and a bad number share one message: count 3 with "1 2" reports "needs 3 numbers".
std::optional<std::vector<double>> SettingBlock::numbers(std::string_view key, std::size_t count) {
  const std::optional<Setting> s = take(key);
  if (!s) return std::nullopt;
  const std::vector<std::string_view> words = split_words(s->value);
  const auto values = words.size() == count ? parse_decimals(words) : std::nullopt;
  if (!values)
    log_.at_line(s->line, std::string(key) + " needs " + std::to_string(count) + " numbers");
  return values;
}

std::optional<Vec3> SettingBlock::vector(std::string_view key) {
  const auto values = numbers(key, 3);
  if (!values) return std::nullopt;
  return Vec3{(*values)[0], (*values)[1], (*values)[2]};
}

// True only for `yes`; any other value is rejected by choice.
std::optional<bool> SettingBlock::flag(std::string_view key, std::string_view yes,
                                       std::string_view no) {
  const auto value = choice(key, {yes, no});
  if (!value) return std::nullopt;
  return *value == yes;
}

std::optional<std::string> SettingBlock::choice(std::string_view key,
                                                std::initializer_list<std::string_view> allowed) {
  const std::optional<Setting> s = take(key);
  if (!s) return std::nullopt;
  const std::string_view value = trim_blanks(s->value);
  if (std::find(allowed.begin(), allowed.end(), value) == allowed.end()) {
    std::string list;
    for (std::string_view a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
    log_.at_line(s->line, std::string(key) + " must be one of " + list + ", not \"" +
                              std::string(value) + "\"");
    return std::nullopt;
  }
  return std::string(value);
}

// Must follow every take, or settings taken later are reported as not belonging.
void SettingBlock::finish() {
  for (std::size_t i = 0; i < settings_.size(); ++i) {
    if (!taken_[i])
      log_.at_line(settings_[i].line,
                   std::string(settings_[i].key) + " does not belong in " + what_);
  }
}

}  // namespace hlm::readers
