// The current program group's name, the machine coordinate systems of the
// CAM setup (named by their orientation and origin) and the saved
// coordinate-system list that outlives dialogs and parts.
#include "session/coordinate_systems.h"

#include <optional>
#include <string>

#include "common/frames_and_angles.h"
#include "common/number_text.h"
#include "common/string_utils.h"
#include "session/dialog_values.h"
#include "uf_cam.h"
#include "uf_csys.h"
#include "uf_part.h"

namespace hlm {
namespace {

constexpr const char* kSource = "hlmverify";
constexpr const char* kActiveGroupLabel = "LABEL_ACTIVE_GRP";
constexpr const char* kUnnamedGroup = "NONE";
constexpr int kKeyDecimals = 6;

std::optional<std::string>& program_name() {
  static std::optional<std::string> name;
  return name;
}

std::vector<McsEntry>& mcs_list() {
  static std::vector<McsEntry> list;
  return list;
}

std::vector<WcsEntry>& wcs_list() {
  static std::vector<WcsEntry> list;
  return list;
}

// "x y z" with six decimals and no trailing zeros: the precision at which two
// coordinate systems count as the same.
std::string key_of(double x, double y, double z) {
  return dfmt(x, kKeyDecimals) + " " + dfmt(y, kKeyDecimals) + " " + dfmt(z, kKeyDecimals);
}

std::string angle_key_of(const Frame& matrix) {
  const RotationAngles angles = get_matrix_angles_in_degrees(matrix.data(), 0);
  return key_of(angles.x, angles.y, angles.z);
}

std::string origin_key_of(const Frame& matrix) { return key_of(matrix[9], matrix[10], matrix[11]); }

const McsEntry* find_mcs(const std::string& angle_key, const std::string& origin_key) {
  for (const McsEntry& entry : mcs_list()) {
    if (entry.angle_key == angle_key && entry.origin_key == origin_key) return &entry;
  }
  return nullptr;
}

WcsEntry* find_wcs(std::string_view name) {
  for (WcsEntry& entry : wcs_list()) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

// The MCS of a group (its parameter 59) as a frame; nullopt when
// any query fails.
std::optional<Frame> group_mcs_frame(tag_t group) {
  tag_t csys = NULL_TAG;
  tag_t matrix_tag = NULL_TAG;
  double origin[3] = {};
  Rotation9 axes{};
  if (UF_PARAM_ask_tag_value(group, UF_PARAM_MCS, &csys) != 0) return std::nullopt;
  if (UF_CSYS_ask_csys_info(csys, &matrix_tag, origin) != 0) return std::nullopt;
  if (UF_CSYS_ask_matrix_values(matrix_tag, axes.data()) != 0) return std::nullopt;
  Frame frame = mat_convert(axes);
  frame[9] = origin[0];
  frame[10] = origin[1];
  frame[11] = origin[2];
  return frame;
}

bool is_group(tag_t member) {
  logical group = FALSE;
  return UF_NCGROUP_is_group(member, &group) == 0 && group;
}

std::optional<std::string> object_name(tag_t object) {
  char name[UF_MAX_NAME_BUFSIZE] = {};
  if (UF_OBJ_ask_name(object, name) != 0) return std::nullopt;
  name[UF_MAX_NAME_BUFSIZE - 1] = '\0';
  return std::string(name);
}

void show_active_group(int dialog_id, const char* name) {
  set_label({dialog_id, kSource}, kActiveGroupLabel, name);
}

}  // namespace

// Remembers a new program-group name and shows it; 1 when it changed.
int set_current_program_attributes(const char* name, int dialog_id) {
  if (name == nullptr) return 0;
  auto& remembered = program_name();
  if (remembered && *remembered == name) return 0;
  remembered = std::string(name);
  show_active_group(dialog_id, name);
  return 1;
}

// The remembered program-group name without surrounding white space.
std::string get_current_program_attributes() {
  const auto& remembered = program_name();
  return remembered ? strip_whitespace(*remembered) : std::string();
}

// Forgets the remembered program-group name.
void release_current_program_attributes() { program_name().reset(); }

// Appends the named machine coordinate systems of the setup's geometry groups.
void build_mcs_list() {
  tag_t setup = NULL_TAG;
  tag_t geometry_root = NULL_TAG;
  if (UF_SETUP_ask_setup(&setup) != 0) return;
  if (UF_SETUP_ask_geom_root(setup, &geometry_root) != 0) return;
  UF_NCGROUP_cycle_members(geometry_root, lookupMCS, nullptr);
}

// Cycle callback: lists one geometry group's MCS unless an equal one is
// listed already; always goes on cycling.
logical lookupMCS(tag_t member, void* /*user_data*/) {
  if (!is_group(member)) return TRUE;
  const auto frame = group_mcs_frame(member);
  if (!frame) return TRUE;
  std::string angle_key = angle_key_of(*frame);
  std::string origin_key = origin_key_of(*frame);
  if (find_mcs(angle_key, origin_key)) return TRUE;
  auto name = object_name(member);
  if (!name || *name == kUnnamedGroup) return TRUE;
  mcs_list().push_back({std::move(*name), std::move(angle_key), std::move(origin_key)});
  return TRUE;
}

const std::vector<McsEntry>& get_mcs_list() { return mcs_list(); }

const std::vector<WcsEntry>& get_wcs_list() { return wcs_list(); }

// The name of the first listed MCS with the matrix's angle and origin keys.
std::optional<std::string> get_mcs_name(const Frame& matrix) {
  if (const McsEntry* entry = find_mcs(angle_key_of(matrix), origin_key_of(matrix)))
    return entry->name;
  return std::nullopt;
}

// Records the named coordinate system, replacing the matrix of an entry with
// the same name.
void save_current_wcs(std::string_view name, const Frame& matrix) {
  if (name.empty()) return;
  if (WcsEntry* existing = find_wcs(name)) {
    existing->matrix = matrix;
    return;
  }
  wcs_list().push_back({std::string(name), matrix});
}

// Empties the MCS list.
void free_mcs_list() { mcs_list().clear(); }

// Empties the saved coordinate-system list.
void free_wcs_list() { wcs_list().clear(); }

// Empties the program-group name and both lists.
void reset_coordinate_systems() {
  release_current_program_attributes();
  free_mcs_list();
  free_wcs_list();
}

}  // namespace hlm
