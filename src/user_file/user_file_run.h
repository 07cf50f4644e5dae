// What one writing of the user file works from: the arguments of
// makeUsrFile, the two dialog values and the frames read at its start.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/frames_and_angles.h"
#include "tool_records/tool_record.h"
#include "uf.h"

namespace hlm {

struct UsrRun {
  tag_t part = NULL_TAG;
  std::string tls_path;
  int units = 1;                      // 1 millimetre, anything else inch
  std::span<const ToolRecord> tools;  // the tools of the tool library
  bool in_process = false;

  std::vector<std::string> toolpaths;  // the TOOLPATH_LIST strings, in list order
  int toggle_tls = 0;                  // non-zero: the template's tool library is used
  Frame mcs = kIdentityFrame;          // the current machine coordinate system
  Frame wcs = kIdentityFrame;          // the current work coordinate system
  // The stock's machine component, taken once for the models, views and
  // coordinate systems.
  std::optional<std::string> stock_component;

  bool metric() const { return units == 1; }
};

// Reads the main dialog's TOOLPATH_LIST strings and TOGGLE_TLS value; a value
// that cannot be read is reported and taken as empty (list) or 0 (toggle).
std::vector<std::string> read_toolpath_list(int dialog_id);
int read_toggle_tls(int dialog_id);

}  // namespace hlm
