// String attributes of a part read, assigned and deleted as C++ values: the
// one place where the host's attribute record is filled and taken apart.
// Host statuses go to debug_report under the caller's source name and the
// line of the caller's call. The host stores at most 132 characters per
// value; a longer value is not handed to it, and the user is told which
// attribute stays behind instead of losing it without a word.
#pragma once

#include <optional>
#include <source_location>
#include <string>
#include <string_view>

#include "uf.h"

namespace hlm {

// A part and how the host calls on its attributes are reported.
struct PartRef {
  tag_t part;
  const char* source;  // the source name of the reports ("hlmverify", ...)
  bool report = true;  // statuses through debug_report; otherwise only returned
};

// What assign_string_attribute returns for a value longer than the host holds.
inline constexpr int kAttributeTooLong = -1;

// Whether the host can hold `text` as a string attribute value.
bool fits_string_attribute(std::string_view text);

// The attribute's text; nullopt when the read fails or the part has no
// attribute of that title.
std::optional<std::string> read_string_attribute(
    PartRef part, std::string_view title,
    std::source_location where = std::source_location::current());
// Assigns the text and returns the host status. A value the host cannot hold
// gives a message naming the attribute, changes nothing and returns
// kAttributeTooLong.
int assign_string_attribute(PartRef part, std::string_view title, const std::string& text,
                            std::source_location where = std::source_location::current());
// Deletes the attribute and returns the host status.
int delete_string_attribute(PartRef part, std::string_view title,
                            std::source_location where = std::source_location::current());

// A count of entries read from the part (`title` holds it), trusted no
// further than the part's string attributes, of which each entry is at
// least one: a larger count is cut to that number, and said when `say`.
int bounded_entry_count(PartRef part, std::string_view title, int count, bool say = true,
                        std::source_location where = std::source_location::current());

// "%d" and "%lf" as attribute texts are read: leading white space skipped,
// the longest number prefix taken; nullopt when there is none.
std::optional<int> parse_int(const std::string& text);
std::optional<double> parse_double(const std::string& text);

}  // namespace hlm
