/*
 * Wraps the host's read, assign and delete calls for string attributes of a part. Each host status
 * is passed to debug_report with the caller's source name and line. A read returns the text as a
 * std::string, or nullopt when the read fails.
 */
#include "string_attributes.h"

#include <array>

#include "debug_report.h"
#include "uf_attr.h"

namespace hlm::toolpath {

std::optional<std::string> read_string_attribute(tag_t part, const std::string& title,
                                                 const char* source, std::source_location where) {
  // Cleared before every read, so that a read that fills nothing finds "".
  std::array<char, UF_ATTR_MAX_STRING_BUFSIZE> buffer{};
  UF_ATTR_value_t value{};
  // The host writes the text into this caller-owned buffer through value.string.
  value.value.string = buffer.data();
  const int status = UF_ATTR_read_value(part, title.c_str(), UF_ATTR_string, &value);
  debug_report(source, static_cast<int>(where.line()),
               "UF_ATTR_read_value(part, title, UF_ATTR_string, &value)", status);
  // A type of 0 after a successful read is taken as no attribute of that title.
  if (status != 0 || value.type == 0) return std::nullopt;
  // Forcing the last byte to a terminator keeps the copy below inside the buffer even when the
  // host filled it completely.
  buffer.back() = '\0';
  return std::string(buffer.data());
}

int assign_string_attribute(tag_t part, const std::string& title, const std::string& text,
                            const char* source, std::source_location where) {
  // value.string is a non-const char*, so the const text is copied into a writable string that
  // lives until UF_ATTR_assign returns.
  std::string copy(text);
  UF_ATTR_value_t value{};
  value.type = UF_ATTR_string;
  value.value.string = copy.data();
  return debug_report(source, static_cast<int>(where.line()), "UF_ATTR_assign(part, title, value)",
                      UF_ATTR_assign(part, title.c_str(), value));
}

void delete_string_attribute(tag_t part, const std::string& title, const char* source,
                             std::source_location where) {
  debug_report(source, static_cast<int>(where.line()),
               "UF_ATTR_delete(part, UF_ATTR_string, title)",
               UF_ATTR_delete(part, UF_ATTR_string, title.c_str()));
}

}  // namespace hlm::toolpath
