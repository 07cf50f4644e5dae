// Items of an open styler dialog read and set as C++ values: the one place
// where the host's item value record is filled and taken apart. Host
// statuses go to debug_report under the caller's source name and the line
// of the caller's call; every value asked is released again.
#pragma once

#include <optional>
#include <source_location>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "uf_styler.h"

namespace hlm {

using Where = std::source_location;

// The status an ask is reported with when the host answers with a value of
// another kind than the one asked for (the dialog file declares the item
// with another kind than the plug-in expects).
inline constexpr int kWrongValueKind = -1;

// An open dialog and how its host calls are reported.
struct DialogRef {
  int id;
  const char* source;           // the source name of the reports ("maketpfile", ...)
  bool report_calls = true;     // asks and sets through debug_report
  bool report_releases = true;  // the release of each asked value through debug_report
};

// The same dialog with its asks and sets unreported (releases stay as they were).
constexpr DialogRef unreported(DialogRef dialog) {
  dialog.report_calls = false;
  return dialog;
}

// The item's integer value; nullopt when the host refuses the ask.
std::optional<int> ask_integer(DialogRef dialog, const char* item, Where where = Where::current());
// The item's real value; nullopt when the host refuses the ask.
std::optional<double> ask_real(DialogRef dialog, const char* item, Where where = Where::current());
// The item's text; a value without text reads as "", a refused ask as nullopt.
std::optional<std::string> ask_string(DialogRef dialog, const char* item,
                                      Where where = Where::current());
// All entries of a list, an entry without text as ""; empty when the ask fails.
std::vector<std::string> ask_list_strings(DialogRef dialog, const char* item,
                                          Where where = Where::current());
// The selected indices of a list; empty when the ask fails.
std::vector<int> ask_selected_indices(DialogRef dialog, const char* item,
                                      Where where = Where::current());

// Each setter returns the host status.
int set_integer(DialogRef dialog, const char* item, int value, Where where = Where::current());
int set_real(DialogRef dialog, const char* item, double value, Where where = Where::current());
int set_string(DialogRef dialog, const char* item, std::string_view text,
               Where where = Where::current());
int set_label(DialogRef dialog, const char* item, std::string_view text,
              Where where = Where::current());
// Makes the item (all of it, subitem 0) sensitive or not.
int set_sensitivity(DialogRef dialog, const char* item, bool sensitive,
                    Where where = Where::current());
// Makes one subitem (a button of a button row) sensitive or not.
int set_subitem_sensitivity(DialogRef dialog, const char* item, int subitem, bool sensitive,
                            Where where = Where::current());
// Replaces the entries of an option menu.
int set_option_entries(DialogRef dialog, const char* item, const std::vector<std::string>& entries,
                       Where where = Where::current());
// Inserts a list entry at `position`, the index it takes (-1 appends).
int insert_list_entry(DialogRef dialog, const char* item, std::string_view text, int position,
                      Where where = Where::current());
// Deletes the list entry at `index`.
int delete_list_entry(DialogRef dialog, const char* item, int index,
                      Where where = Where::current());

// An item and the catalogue literal ("tag:default") of its label.
struct ItemLabel {
  const char* item;
  const char* literal;
};

// Sets each item's label to the catalogue text of its literal.
void set_labels(DialogRef dialog, std::span<const ItemLabel> labels);

// Opens a modal sub-dialog with its callback table; a dialog the host cannot
// open has the host's failure text shown on the status line and printed.
// Returns the host status.
int open_sub_dialog(const char* dialog_file, std::span<UF_STYLER_callback_info_t> callbacks,
                    void* client_data);

}  // namespace hlm
