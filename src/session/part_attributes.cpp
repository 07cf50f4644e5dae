// Part string attributes as C++ values.
#include "session/part_attributes.h"

#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "session/host_call_report.h"
#include "session/messages.h"
#include "session/text_catalogue.h"
#include "uf_attr.h"
#include "uf_ui.h"

namespace hlm {
namespace {

// Always returns the host status unchanged. Only when the part asks for reports is the status also
// sent to debug_report, under the part's source name and the caller's line, so callers see the raw
// status either way.
int report(const PartRef& part, const std::source_location& where, const char* call_text,
           int status) {
  if (!part.report) return status;
  return debug_report(part.source, static_cast<int>(where.line()), call_text, status);
}

void show_value_too_long(std::string_view title) {
  std::string text = getNativeText(
      "AttrTooLong:This setting is longer than 132 characters and could not be stored with the "
      "part:");
  text += " ";
  text += title;
  show_error_text(text, UF_UI_MSG_POS_CURSOR);
}

}  // namespace

// Compares against the host's maximum length, so a text of exactly that length still fits.
bool fits_string_attribute(std::string_view text) { return text.size() <= UF_ATTR_MAX_STRING_LEN; }

std::optional<std::string> read_string_attribute(PartRef part, std::string_view title,
                                                 std::source_location where) {
  // Cleared before every read, so that a read that fills nothing finds "".
  std::array<char, UF_ATTR_MAX_STRING_BUFSIZE> buffer{};
  // The record points at the zeroed buffer before the call, and the text is taken from that buffer
  // afterwards.
  UF_ATTR_value_t value{};
  value.value.string = buffer.data();
  const int status =
      report(part, where, "UF_ATTR_read_value(part, title, UF_ATTR_string, &value)",
             UF_ATTR_read_value(part.part, std::string(title).c_str(), UF_ATTR_string, &value));
  // A type of 0 counts as no attribute of that title even when the status is 0, so the result is
  // nullopt, not an empty string.
  if (status != 0 || value.type == 0) return std::nullopt;
  buffer.back() = '\0';  // never trust the host to terminate
  return std::string(buffer.data());
}

int assign_string_attribute(PartRef part, std::string_view title, const std::string& text,
                            std::source_location where) {
  if (!fits_string_attribute(text)) {
    show_value_too_long(title);
    return kAttributeTooLong;
  }
  std::string copy(text);  // the record holds a mutable pointer; the host only reads it
  UF_ATTR_value_t value{};
  value.type = UF_ATTR_string;
  value.value.string = copy.data();
  return report(part, where, "UF_ATTR_assign(part, title, value)",
                UF_ATTR_assign(part.part, std::string(title).c_str(), value));
}

int delete_string_attribute(PartRef part, std::string_view title, std::source_location where) {
  return report(part, where, "UF_ATTR_delete(part, UF_ATTR_string, title)",
                UF_ATTR_delete(part.part, UF_ATTR_string, std::string(title).c_str()));
}

int bounded_entry_count(PartRef part, std::string_view title, int count, bool say,
                        std::source_location where) {
  // A failed count gives 0, so a caller loops over no entries at all.
  int present = 0;
  if (report(part, where, "UF_ATTR_count_attributes(part, UF_ATTR_string, &count)",
             UF_ATTR_count_attributes(part.part, UF_ATTR_string, &present)) != 0) {
    return 0;
  }
  // Example: a stored count of 5 with 3 string attributes present gives 3, and a count of 2 gives
  // 2. A negative count is below present, so it is returned unchanged.
  if (count <= present) return count;
  // Without `say`, the cut to the present number shows no message.
  if (!say) return present;
  std::string text = getNativeText(
      "StoredCountMismatch:The part counts more entries of this setting than it holds; the "
      "entries it holds are used:");
  text += " ";
  text += title;
  text += " = " + std::to_string(count);
  show_error_text(text, UF_UI_MSG_POS_CURSOR);
  return present;
}

std::optional<int> parse_int(const std::string& text) {
  const char* start = text.c_str();
  char* end = nullptr;
  // errno is cleared first because strtol only sets ERANGE and never clears it; a stale ERANGE
  // would otherwise reject a good number.
  errno = 0;
  const long value = std::strtol(start, &end, 10);
  // The INT limits matter where long is wider than int: "3000000000" fits a 64-bit long but gives
  // nullopt. Trailing text is ignored, so "12abc" gives 12.
  if (end == start || errno == ERANGE || value < INT_MIN || value > INT_MAX) return std::nullopt;
  return static_cast<int>(value);
}

std::optional<double> parse_double(const std::string& text) {
  const char* start = text.c_str();
  char* end = nullptr;
  const double value = std::strtod(start, &end);
  // The parse fails only when no number prefix is found: "1.5mm" gives 1.5, while "" or "abc"
  // gives nullopt.
  if (end == start) return std::nullopt;
  return value;
}

}  // namespace hlm
