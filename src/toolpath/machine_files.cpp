// The readers of the user-file template (for the machine file it names) and
// of the machine file (for the component names of each role).
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "common/bounded_text_file.h"
#include "common/paths_and_files.h"
#include "common/string_utils.h"
#include "session/messages.h"
#include "session/text_catalogue.h"
#include "toolpath/process_options.h"
#include "toolpath/process_state.h"

namespace hlm {

using toolpath::kComponentRoles;
using toolpath::process_state;

namespace {

// Whole lines of any bytes, each stripped of the white space around it,
// within the bounds of the input reader. A file that is no regular file, or
// is not read to its end, is said when the reader goes; a missing one is not.
class LineReader {
 public:
  explicit LineReader(const std::string& path) : file_(expanded_path(path)) {}
  ~LineReader() {
    if (file_.refused()) {
      show_error_text(getNativeText("FileNotRead:This file is not read, or not to its end:") +
                      "\n" + file_.problem());
    }
  }
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // nullopt at the end of the file (or when it could not be read further).
  std::optional<std::string> next() {
    std::optional<std::string> line = file_.next_line();
    if (!line) return std::nullopt;
    return strip_whitespace(*line);
  }

 private:
  BoundedTextFile file_;
};

std::string upper_copy(std::string_view text) {
  std::string upper(text);
  str_upper(upper);
  return upper;
}

// The text between the first and the last double quote; nullopt without two
// distinct ones.
std::optional<std::string> quoted_text(std::string_view line) {
  const std::size_t first = line.find('"');
  const std::size_t last = line.rfind('"');
  if (first == std::string_view::npos || first == last) return std::nullopt;
  return std::string(line.substr(first + 1, last - first - 1));
}

// The role a COMPTYPE value assigns, or nullopt for any other type.
std::optional<std::size_t> role_of_type(std::string_view type) {
  for (std::size_t role = 0; role < kComponentRoles.size(); ++role) {
    if (type == kComponentRoles[role].type) return role;
  }
  return std::nullopt;
}

constexpr std::string_view kTemplateSignature = "TORVANE-user";
constexpr std::string_view kMachineSignature = "Halmor Machine";
constexpr std::string_view kMachineFileKey = "MTSMFIL";

}  // namespace

std::string get_machine_file_name(const std::string& template_path) {
  LineReader reader(template_path);
  const std::optional<std::string> first = reader.next();
  if (!first || !first->starts_with(kTemplateSignature)) return "";
  while (const std::optional<std::string> line = reader.next()) {
    const std::string upper = upper_copy(*line);
    if (upper.starts_with("END_USER_FILE")) return "";
    if (!upper.starts_with("MTS_MCH_FILE")) continue;
    const std::size_t key = upper.find(kMachineFileKey);
    if (key == std::string::npos) continue;
    const std::string value =
        strip_whitespace(std::string_view(*line).substr(key + kMachineFileKey.size()));
    // An empty value names no file (it would resolve to the template's folder).
    if (value.empty()) return "";
    return find_filename(value, template_path).value_or(value);
  }
  return "";
}

void get_machine_component_names(const std::string& machine_file) {
  LineReader reader(machine_file);
  const std::optional<std::string> first = reader.next();
  if (!first || !first->starts_with(kMachineSignature)) return;
  std::array<UniqueNames, kComponentRoles.size()> lists;
  while (const std::optional<std::string> line = reader.next()) {
    if (!upper_copy(*line).starts_with("COMPONENT")) continue;
    const std::optional<std::string> name = quoted_text(*line);
    if (!name) continue;
    // The type must follow directly; any other line is consumed unexamined.
    const std::optional<std::string> type_line = reader.next();
    if (!type_line) break;
    const std::string upper = upper_copy(*type_line);
    if (!upper.starts_with("COMPTYPE")) continue;
    const std::optional<std::string> type = quoted_text(upper);
    const std::optional<std::size_t> role = type ? role_of_type(*type) : std::nullopt;
    if (role) lists[*role].add(*name);
  }
  auto& names = process_state().component_names;
  for (std::size_t role = 0; role < lists.size(); ++role) names[role] = lists[role].names();
}

void free_component_vars() {
  auto& state = process_state();
  state.usr_template.reset();
  for (auto& names : state.component_names) names.clear();
}

}  // namespace hlm
