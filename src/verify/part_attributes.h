// String attributes of a part as the settings keep them. The host stores at
// most 132 characters per value; a longer value is not stored, and the user is
// told which setting stays behind instead of losing it without a word.
#pragma once

#include <optional>
#include <string>

#include "uf.h"

// The attribute's text when the part has it.
std::optional<std::string> read_part_attribute(tag_t part, const std::string& title);
// Assigns the text (status through debug_report when `report`); a value the
// host cannot hold gives a message naming the attribute, and nothing changes.
// Returns the host status, or -1 for a value that is too long.
int assign_part_attribute(tag_t part, const std::string& title, const std::string& value,
                          bool report);
// Deletes the attribute (status through debug_report when `report`).
int delete_part_attribute(tag_t part, const std::string& title, bool report);

// "%d" and "%lf" as the settings read them: leading white space skipped, the
// longest number prefix taken; nullopt when there is none.
std::optional<int> parse_int(const std::string& text);
std::optional<double> parse_double(const std::string& text);
