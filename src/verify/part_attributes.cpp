/*
 * Reads, assigns and deletes a part's string attributes and parses their text as numbers. A value
 * longer than the host's string limit is refused before any host call, and the user sees a message
 * naming the attribute. Host statuses go through debug reporting only when the caller asks.
 */
#include "part_attributes.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "debug_report.h"
#include "language.h"
#include "uf_attr.h"
#include "uf_ui.h"

namespace {

constexpr const char* kSource = "hlmverify";

void show_value_too_long(const std::string& title) {
  std::string text = getNativeText(
      "AttrTooLong:This setting is longer than 132 characters and could not be stored with the "
      "part:");
  text += " " + title;
  UF_UI_display_nonmodal_msg(getNativeText("error:Error!!!").c_str(), text.c_str(),
                             UF_UI_MSG_POS_CURSOR);
}

}  // namespace

std::optional<std::string> read_part_attribute(tag_t part, const std::string& title) {
  // The zeroed buffer is handed to the read through value.value.string, so the text lands in it.
  char buffer[UF_ATTR_MAX_STRING_BUFSIZE] = {};
  UF_ATTR_value_t value{};
  value.value.string = buffer;
  if (UF_ATTR_read_value(part, title.c_str(), UF_ATTR_string, &value) != 0) return std::nullopt;
  // A type of 0 is taken to mean there is no attribute with that title.
  if (value.type == 0) return std::nullopt;
  return std::string(buffer);
}

int assign_part_attribute(tag_t part, const std::string& title, const std::string& value,
                          bool report) {
  // A value of exactly the limit is still assigned. One more character returns -1 without calling
  // the host.
  if (value.size() > UF_ATTR_MAX_STRING_LEN) {
    show_value_too_long(title);
    return -1;
  }
  UF_ATTR_value_t attribute{};
  attribute.type = UF_ATTR_string;
  attribute.value.string = const_cast<char*>(value.c_str());
  const char* name = title.c_str();
  if (report) return HLM_REPORT(kSource, UF_ATTR_assign(part, name, attribute));
  return UF_ATTR_assign(part, name, attribute);
}

int delete_part_attribute(tag_t part, const std::string& title, bool report) {
  const char* name = title.c_str();
  if (report) return HLM_REPORT(kSource, UF_ATTR_delete(part, UF_ATTR_string, name));
  return UF_ATTR_delete(part, UF_ATTR_string, name);
}

std::optional<int> parse_int(const std::string& text) {
  const char* start = text.c_str();
  char* end = nullptr;
  // errno is cleared first so that ERANGE comes from this strtol alone.
  errno = 0;
  long value = std::strtol(start, &end, 10);
  // Where long is wider than int, 3000000000 fails the range check and gives nullopt. Trailing
  // text is not checked, so "12abc" gives 12.
  if (end == start || errno == ERANGE || value < INT_MIN || value > INT_MAX) return std::nullopt;
  return static_cast<int>(value);
}

std::optional<double> parse_double(const std::string& text) {
  const char* start = text.c_str();
  char* end = nullptr;
  double value = std::strtod(start, &end);
  // Unlike parse_int, overflow is not checked here.
  if (end == start) return std::nullopt;
  return value;
}
