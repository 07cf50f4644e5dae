// The verifier's user file (NAME.usr) as plain values: its keyword lines,
// the toolpath file list with orientations, the tool-change list, the model
// list with its file blocks, the views and the coordinate-system tables; and
// the reader that gives them back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "readers/length_units.h"
#include "readers/read_problem.h"
#include "readers/vec3.h"

namespace hlm::readers {

// A value and the line it was read from.
template <class T>
struct AtLine {
  T value{};
  std::uint64_t line = 0;
};

struct ToolpathFileEntry {
  std::string file;
  std::string orient;  // a coordinate system's name, or "Current"
  std::string tool_id;
  int tool_filter_flag = 0;
  int use_flag = 1;
  std::uint64_t line = 0;         // BEGIN_TOOL_PATH_FILE
  std::uint64_t file_line = 0;    // FILE
  std::uint64_t orient_line = 0;  // ORIENT
};

enum class ToolpathSource { kApt, kGcode };

struct ToolChangeItem {
  int index = 0;
  std::string cutter_description;     // the tool number as the writer formats it
  std::optional<double> tool_number;  // the description read as a number
  std::string cutter_id;              // the tool's name
  std::string holder_id;              // the name, or "none"
  std::string tool_description;       // the name, or "none"
  int teeth = 0;
  int tool_use = 1;
  int filter_flag = 1;
  std::uint64_t line = 0;
};

struct ToolChangeList {
  int declared_count = 0;  // BEGIN_TC_LIST's count, compared with the items read
  std::vector<ToolChangeItem> items;
  std::uint64_t line = 0;
};

struct Zephran {
  std::string file_pattern;
  std::string library;
  std::string stock_material;
  std::string machine;
  std::optional<int> override_feedrate;
};

enum class ModelRole { kStock, kFixture, kDesign };

// "stock", "fixture" or "design".
constexpr std::string_view model_role_name(ModelRole role) {
  switch (role) {
    case ModelRole::kStock:
      return "stock";
    case ModelRole::kFixture:
      return "fixture";
    case ModelRole::kDesign:
      return "design";
  }
  return "model";
}
enum class ModelFileKind { kPolygon, kStl };

// The BEGIN_POLY_FILE / BEGIN_STL_FILE block of a model.
struct ModelFileRef {
  ModelFileKind kind = ModelFileKind::kPolygon;
  std::string path;
  std::optional<std::string> normals;  // STL only: "OUTWARD"
  LengthUnits units = LengthUnits::kMillimetre;
  bool visible = true;
  int colour = 0;
  bool collision = true;
  Vec3 position{};
  Vec3 rotation{};
  std::uint64_t line = 0;
};

// The default stock box written when no stock model file is given.
struct StockBox {
  Vec3 size{};
  Vec3 position{};
  Vec3 rotation{};
  std::uint64_t line = 0;
};

struct ModelEntry {
  ModelRole role = ModelRole::kStock;
  std::string name;
  std::string visible;
  int colour = 0;
  std::string draw_mode;
  Vec3 position{};
  Vec3 rotation{};
  std::optional<ModelFileRef> file;
  std::optional<StockBox> box;
  std::uint64_t line = 0;
};

struct ViewEntry {
  std::string type;
  std::string name;
  Vec3 light{};
  std::string draw;
  std::string background;
  std::string attach;
  int clip = 0;
  Vec3 rotation{};
  std::vector<double> viewport;  // 6 numbers
  std::vector<double> location;  // 5 numbers
  std::string translucent;
  std::string open_gl;
  std::uint64_t line = 0;
};

// One machine-setup table: the coordinate system the program zero is in.
struct MachineSetup {
  std::string table;  // "Input Program Zero"
  std::string coordinate_system;
  std::uint64_t line = 0;
};

struct CsysEntry {
  std::string name;
  std::string type;  // "COMP_CSYS(BASE)", "COMP_CSYS(<component>)"
  std::string visible;
  Vec3 position{};
  Vec3 rotation{};  // degrees
  std::uint64_t line = 0;
};

struct UserFile {
  std::string version;  // "5.3"
  std::optional<AtLine<LengthUnits>> system_units;
  std::optional<AtLine<std::string>> status_box;
  std::optional<AtLine<std::string>> tool_library;
  std::optional<AtLine<LengthUnits>> toolpath_units;
  std::vector<ToolpathFileEntry> toolpaths;
  std::optional<AtLine<ToolpathSource>> toolpath_source;
  std::optional<AtLine<std::string>> tool_change_by;    // tool_name, list, tool_num
  std::optional<AtLine<std::string>> tool_change_list;  // cutter_desc, tool_num
  std::optional<ToolChangeList> tool_changes;
  Zephran zephran;
  std::vector<ModelEntry> models;
  std::optional<AtLine<std::string>> view_layout;
  std::vector<ViewEntry> views;
  std::vector<MachineSetup> machine_setups;
  std::optional<std::vector<CsysEntry>> coordinate_systems;  // the TOOLPATH_LIST table
  std::optional<AtLine<std::string>> toolpath_matrix;        // process, ignore
  bool complete = false;                                     // END_USER_FILE read
};

// Reads a user file's bytes; `file` names it in the problems.
ReadResult<UserFile> read_user_file(std::string_view bytes, const std::string& file);

}  // namespace hlm::readers
