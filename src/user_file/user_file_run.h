// Everything one user file is made from, gathered from the dialog, the option
// modules and the host before any line is formatted: the sections are pure
// functions of this value, so the order in which files are written cannot
// change the user file's text.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/frames_and_angles.h"
#include "session/coordinate_systems.h"
#include "tool_records/tool_record.h"
#include "uf.h"

namespace hlm {

// One file of the toolpath list and the coordinate system it is given in.
struct ToolpathEntry {
  std::string file;  // the list string, unchanged
  std::string orientation;
};

// The feed-rate optimisation settings, when it is on.
struct ZephranSettings {
  std::string library;  // "none" when on without one
  std::string machine;  // the program group's machine text, else "Default"
};

// A model of the model list: its machine component and its model file, when
// one is remembered and still exists.
struct ModelEntry {
  std::optional<std::string> component;
  std::optional<std::string> file;
};

// The part's box as the default stock: full extents, the corner and the
// rotation in degrees, in the frame the model files are written in.
struct StockBox {
  Vec3 size{};
  Vec3 position{};
  Vec3 rotation{};
};

// The model list: stock, fixture and design. The default stock block is
// written when the stock has no model file and no in-process file brings one;
// a box the host could not measure is none.
struct ModelList {
  ModelEntry stock, fixture, design;
  bool default_stock = false;
  std::optional<StockBox> stock_box;
};

// The coordinate-system tables of G-code in work coordinates.
struct WcsTables {
  std::optional<std::string> mcs_name;  // the current MCS's name, when listed
  std::string wcs_name;                 // "WCS_<program group>"
  std::vector<WcsEntry> saved;          // the saved list as it was before this run
};

// The coordinate-system tables, written when the setup has more than one MCS.
struct CsysTables {
  std::vector<McsEntry> mcs_list;  // the setup's MCS list
  // G-code in work coordinates: the tables relative to the WCS, none when no
  // program group is known (then no table is written).
  std::optional<WcsTables> wcs;
};

struct UsrRun {
  // The driver's arguments.
  std::string tls_path;
  int units = 1;                      // 1 millimetre, anything else inch
  std::span<const ToolRecord> tools;  // the tools of the tool library
  bool in_process = false;

  // The settings, as they stood when the run began.
  int toolpath_type = 0;      // a ToolpathType
  int output_coordinate = 0;  // an OutputCoordinate
  bool stl_models = false;
  int toggle_tls = 0;          // non-zero: the template's tool library is used
  Frame mcs = kIdentityFrame;  // the current machine coordinate system
  Frame wcs = kIdentityFrame;  // the current work coordinate system

  std::vector<ToolpathEntry> toolpaths;    // the TOOLPATH_LIST, in list order
  std::optional<ZephranSettings> zephran;  // none when it is off
  ModelList models;
  Vec3 view_angles{};  // the work view in the models' frame
  CsysTables csys;

  bool metric() const { return units == 1; }
  bool gcode() const;
  // G-code toolpaths with the models in work coordinates: the verifier gets a
  // combined view and the coordinate systems relative to the WCS.
  bool gcode_in_wcs() const;
};

// Gathers the run from the dialog, the option modules and the host, making
// the host calls in the order the file's sections use them: the toolpath
// list, the frames, the toggle, the orientation attributes, the program
// group's machine text, the default stock's zone, the work view and the
// current WCS (saved under the program group's name when it is new).
UsrRun gather_usr_run(tag_t part, int dialog_id, const std::string& tls_path, int units,
                      std::span<const ToolRecord> tools, int in_process);

// Reads the main dialog's TOOLPATH_LIST strings and TOGGLE_TLS value; a value
// that cannot be read is reported and taken as empty (list) or 0 (toggle).
std::vector<std::string> read_toolpath_list(int dialog_id);
int read_toggle_tls(int dialog_id);

// The gathering steps of the sections, each in its section's file.
std::vector<ToolpathEntry> gather_toolpaths(const UsrRun& run, tag_t part,
                                            const std::vector<std::string>& files);
std::optional<ZephranSettings> gather_zephran();
ModelList gather_models(const UsrRun& run, tag_t part);
Vec3 gather_view_angles(const UsrRun& run);
CsysTables gather_csys_tables(const UsrRun& run);

}  // namespace hlm
