// Reading and writing items of an open styler dialog as C++ values. Every
// host call is reported through debug_report under the caller's source name
// and line, and every value asked is released again.
#pragma once

#include <optional>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

namespace hlm::toolpath {

// An open dialog and the source name its reports carry ("maketpfile", ...).
struct DialogRef {
  int id;
  const char* source;
};

using Where = std::source_location;

// nullopt when the host refuses the ask.
std::optional<int> ask_integer(DialogRef dialog, const char* item, Where where = Where::current());
// A text item's value; a null text reads as "".
std::optional<std::string> ask_text(DialogRef dialog, const char* item,
                                    Where where = Where::current());
// All entries of a list (empty when the ask fails).
std::vector<std::string> ask_list_strings(DialogRef dialog, const char* item,
                                          Where where = Where::current());
// The selected indices of a list (empty when the ask fails).
std::vector<int> ask_selected_indices(DialogRef dialog, const char* item,
                                      Where where = Where::current());

void set_integer(DialogRef dialog, const char* item, int value, Where where = Where::current());
void set_text(DialogRef dialog, const char* item, std::string_view text,
              Where where = Where::current());
void set_label(DialogRef dialog, const char* item, std::string_view text,
               Where where = Where::current());
void set_sensitivity(DialogRef dialog, const char* item, bool sensitive,
                     Where where = Where::current());
// Replaces the entries of an option menu.
void set_option_entries(DialogRef dialog, const char* item, const std::vector<std::string>& entries,
                        Where where = Where::current());
// Inserts at `position` (-1 appends).
void insert_list_entry(DialogRef dialog, const char* item, std::string_view text, int position,
                       Where where = Where::current());
void delete_list_entry(DialogRef dialog, const char* item, int index,
                       Where where = Where::current());

}  // namespace hlm::toolpath
