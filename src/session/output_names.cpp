/*
 * Turns the main dialog's folder and base name into output file names, and refuses names that
 * would break a line of the user file. read_output_names reads the two items. Each writer is to
 * call refuse_unfit_output_names before output_file_name, so a name is checked both as typed and
 * after its variables are expanded. shown_value writes the offending value with escapes, so the
 * error message itself stays on one line.
 */
#include "session/output_names.h"

#include <algorithm>

#include "common/paths_and_files.h"
#include "session/messages.h"
#include "session/text_catalogue.h"
#include "uf_ui.h"

namespace hlm {

OutputNames read_output_names(DialogRef directory_ask, DialogRef base_ask) {
  OutputNames names;
  names.directory = ask_string(directory_ask, "OUTPUT_DIR").value_or("");
  names.base = ask_string(base_ask, "FILE_NAME").value_or("");
  return names;
}

std::string output_file_name(const OutputNames& names, std::string_view ending) {
  // The separator is judged on the expanded folder: "$OUT" may end in one.
  std::string name = expanded_path(names.directory);
  // An empty expanded folder adds no separator, and the name is just base plus ending. A folder
  // already ending in the separator gets no second one, so "out" and "out/" with base "p" and
  // ending ".dsn" both give "out/p.dsn".
  if (!name.empty() && name.back() != SEPARATOR) name += SEPARATOR;
  name += expanded_path(names.base);
  name += ending;
  return name;
}

namespace {

// True when no byte is below 0x20 or equal to 0x7f, the ASCII control range. The unsigned cast
// stops bytes above 0x7f, which are negative as char, from counting as control characters.
bool fits_one_line(std::string_view value) {
  return std::none_of(value.begin(), value.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7f;
  });
}

}  // namespace

std::optional<UnfitOutputName> unfit_output_name(const OutputNames& names) {
  // A variable's value reaches the user file as well as what was typed.
  for (const auto& [item, value] :
       {std::pair{"OUTPUT_DIR", &names.directory}, std::pair{"FILE_NAME", &names.base}}) {
    if (!fits_one_line(*value)) return UnfitOutputName{item, *value};
    const std::string expanded = expanded_path(*value);
    // Checked after the raw value, so a control character that was typed is reported as typed, not
    // as expanded.
    if (!fits_one_line(expanded)) return UnfitOutputName{item, expanded};
  }
  return std::nullopt;
}

bool refuse_unfit_output_names(const OutputNames& names) {
  const std::optional<UnfitOutputName> unfit = unfit_output_name(names);
  if (!unfit) return false;
  // A plain string comparison with the dialog item name chooses the wording that names the setting
  // in the message.
  const char* setting = unfit->item == "OUTPUT_DIR" ? "the output directory" : "the file name";
  show_error_text(getNativeText("UsrControlChar:A line break or another control character cannot "
                                "be written to the user file, so no file was written. Change") +
                      " " + setting + " (" + unfit->item + "): " + shown_value(unfit->value),
                  UF_UI_MSG_POS_CURSOR);
  return true;
}

std::string shown_value(std::string_view value) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string shown = "\"";
  for (const char c : value) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '\n') {
      shown += "\\n";
    } else if (c == '\r') {
      shown += "\\r";
    } else if (c == '\t') {
      shown += "\\t";
    } else if (u < 0x20 || u == 0x7f) {
      shown += "\\x";
      // High nibble, then low nibble: the byte 0x1b becomes "\x1b".
      shown += kHex[u >> 4];
      shown += kHex[u & 0xf];
    } else {
      shown += c;
    }
  }
  return shown + "\"";
}

}  // namespace hlm
