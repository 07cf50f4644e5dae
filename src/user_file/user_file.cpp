// Writing the verifier's user file: the sections in their order, into a
// temporary file that replaces the user file only once it is complete.
#include "user_file/user_file.h"

#include <array>
#include <string>

#include "common/atomic_file.h"
#include "session/coordinate_systems.h"
#include "session/messages.h"
#include "session/output_names.h"
#include "session/text_catalogue.h"
#include "uf_ui.h"
#include "user_file/user_file_sections.h"

namespace hlm {

namespace {

// What each keyword's value comes from, as the user knows it.
struct KeywordSetting {
  std::string_view keyword;
  std::string_view setting;
};

constexpr std::array<KeywordSetting, 14> kKeywordSettings = {{
    {"OUTPUT_DIR", "the output directory"},
    {"FILE_NAME", "the file name"},
    {"TOOL_LIBRARY_FILENAME", "the output directory or file name"},
    {"FILE", "a toolpath file"},
    {"ORIENT", "the coordinate system of a toolpath file"},
    {"TC_CUTTER_ID", "a tool name"},
    {"TC_HOLDER_ID", "a tool name"},
    {"TC_TOOL_DESCRIPTION", "a tool name"},
    {"ZEPHRAN_LIB_FILENAME", "the Zephran library"},
    {"ZEPHRAN_MACHINE", "the machine text of the program group"},
    {"BEGIN_STL_FILE", "a model file"},
    {"BEGIN_POLY_FILE", "a model file"},
    {"NAME", "a machine component or coordinate system name"},
    {"ATTACH", "the stock component"},
}};

std::string setting_of(std::string_view keyword) {
  for (const KeywordSetting& entry : kKeywordSettings) {
    if (entry.keyword == keyword) return std::string(entry.setting);
  }
  return "the value";
}

// The failure of a write, with its path and cause: "Can't open <path>: No
// such file or directory" when the file could not be made, "Can't write
// <path>: No space left on device" when its text could not be written whole.
void show_write_error(const AtomicFile& file, bool opened) {
  const std::string lead =
      opened ? getNativeText("ErrorWrite:Can't write") : getNativeText("ErrorOpen:Can't open");
  show_error_text(lead + " " + file.path() + ": " + file.cause(), UF_UI_MSG_POS_CURSOR);
}

}  // namespace

void show_unwritable_value(const UnwritableValue& unwritable) {
  show_error_text(getNativeText("UsrControlChar:A line break or another control character cannot "
                                "be written to the user file, so no file was written. Change") +
                      " " + setting_of(unwritable.keyword) + " (" + unwritable.keyword +
                      "): " + shown_value(unwritable.value),
                  UF_UI_MSG_POS_CURSOR);
}

UsrText format_usr_text(const UsrRun& run) {
  UsrText out;
  write_header_section(out, run);
  write_toolpath_section(out, run);
  write_tool_change_section(out, run);
  write_zephran_section(out, run);
  write_model_section(out, run);
  write_view_section(out, run);
  write_csys_section(out, run);
  write_closing_section(out, run);
  return out;
}

UsrText makeUsrText(tag_t part, int dialog_id, const std::string& tls_path, int units,
                    std::span<const ToolRecord> tools, int in_process) {
  return format_usr_text(gather_usr_run(part, dialog_id, tls_path, units, tools, in_process));
}

bool writeUsrFile(const std::string& usr_path, const UsrText& text) {
  AtomicFile file(usr_path, "user file");
  if (!file.is_open()) {
    show_write_error(file, false);
    return false;
  }
  if (const auto& wcs = text.remembered_wcs()) save_current_wcs(wcs->name, wcs->matrix);
  file.write(text.text());
  if (!file.commit()) {
    show_write_error(file, true);
    return false;
  }
  return true;
}

bool makeUsrFile(tag_t part, int dialog_id, const std::string& usr_path,
                 const std::string& tls_path, int units, std::span<const ToolRecord> tools,
                 int in_process) {
  const UsrText text = makeUsrText(part, dialog_id, tls_path, units, tools, in_process);
  if (text.unwritable()) {
    show_unwritable_value(*text.unwritable());
    return false;
  }
  return writeUsrFile(usr_path, text);
}

}  // namespace hlm
