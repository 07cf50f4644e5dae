// The Zephran feed-rate optimisation settings.
#include <optional>
#include <string>

#include "session/host_state.h"
#include "toolpath/process_options.h"
#include "toolpath/toolpath.h"
#include "uf_cam.h"
#include "user_file/user_file_run.h"
#include "user_file/user_file_sections.h"

namespace hlm {

namespace {

constexpr const char* kDefault = "Default";
constexpr const char* kNone = "none";

// The library file; "none" when Zephran is on without one (a state that
// part attributes can restore), so the keyword never goes without a value.
std::string zephran_library() {
  const auto library = get_process_op_lib();
  return library && !library->empty() ? *library : kNone;
}

// The machine text of the active program group; "Default" without a group
// or when the host cannot tell it.
std::string zephran_machine() {
  const tag_t group = get_active_program_group();
  if (group == NULL_TAG) return kDefault;
  char text[UF_PARAM_STR_BUFSIZE] = {};
  if (UF_PARAM_ask_str_value(group, UF_PARAM_MACHINE_TEXT, text) != 0) return kDefault;
  text[UF_PARAM_STR_BUFSIZE - 1] = '\0';
  return text;
}

}  // namespace

std::optional<ZephranSettings> gather_zephran() {
  if (get_process_op_mode() == 0) return std::nullopt;
  return ZephranSettings{zephran_library(), zephran_machine()};
}

// Writes the Zephran lines for the process options of the run.
void write_zephran_section(UsrText& out, const UsrRun& run) {
  out.put("ZEPHRAN_FILENAME\t\tZEPHFNAME\t*.zeph\n");
  if (run.zephran) {
    out.put("ZEPHRAN_LIB_FILENAME\t\tZEPHLBNM\t%s\n", {run.zephran->library});
    out.put("ZEPHRAN_STOCK_MATERIAL\t\tZEPHSTKM\t%s\n", {kDefault});
    out.put("ZEPHRAN_MACHINE\t\tZEPHMACH\t%s\n", {run.zephran->machine});
  } else {
    out.put("ZEPHRAN_LIB_FILENAME\t\tZEPHLBNM\tnone\n");
    out.put("ZEPHRAN_STOCK_MATERIAL\t\tZEPHSTKM\tDefault\n");
    out.put("ZEPHRAN_MACHINE\t\tZEPHMACH\tDefault\n");
  }
  out.put("ZEPHRAN_OVERRIDE_FEEDRATE\tZEPHORFR\t100\n");
}

}  // namespace hlm
