// The current program group's name, the machine coordinate systems of the
// CAM setup (named by their orientation and origin) and the saved
// coordinate-system list that outlives dialogs and parts.
#include "coordinate_systems.h"

#include <memory>
#include <optional>
#include <string>

#include "dialog_values.h"
#include "geolib4.h"
#include "str.h"
#include "uf_cam.h"
#include "uf_csys.h"
#include "uf_part.h"

namespace {

constexpr const char* kSource = "hlmverify";
constexpr const char* kActiveGroupLabel = "LABEL_ACTIVE_GRP";
constexpr const char* kUnnamedGroup = "NONE";
constexpr int kKeyDecimals = 6;

// A list head that is initialised before its first use.
struct ListHead {
  ListHead() { init_list_head(&head); }
  dl_head head;
};

std::optional<std::string>& program_name() {
  static std::optional<std::string> name;
  return name;
}

dl_head* mcs_list() {
  static ListHead list;
  return &list.head;
}

dl_head* wcs_list() {
  static ListHead list;
  return &list.head;
}

void release_mcs_entry(dl_element* element) { delete static_cast<mcs_entry*>(element); }
void release_wcs_entry(dl_element* element) { delete static_cast<wcs_entry*>(element); }

// "x y z" with six decimals and no trailing zeros: the precision at which two
// coordinate systems count as the same.
std::string key_of(double x, double y, double z) {
  return dfmt(x, kKeyDecimals) + " " + dfmt(y, kKeyDecimals) + " " + dfmt(z, kKeyDecimals);
}

std::string angle_key_of(const Frame& matrix) {
  double x = 0.0, y = 0.0, z = 0.0;
  get_matrix_angles_in_degrees(matrix.data(), 0, &x, &y, &z);
  return key_of(x, y, z);
}

std::string origin_key_of(const Frame& matrix) { return key_of(matrix[9], matrix[10], matrix[11]); }

mcs_entry* find_mcs(const std::string& angle_key, const std::string& origin_key) {
  for (dl_element* e = first_element(mcs_list()); e; e = next_element(e)) {
    auto* entry = static_cast<mcs_entry*>(e);
    if (entry->angle_key == angle_key && entry->origin_key == origin_key) return entry;
  }
  return nullptr;
}

wcs_entry* find_wcs(std::string_view name) {
  for (dl_element* e = first_element(wcs_list()); e; e = next_element(e)) {
    auto* entry = static_cast<wcs_entry*>(e);
    if (entry->name == name) return entry;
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
  Frame frame{};
  mat_convert(axes, frame);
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
  hlm::set_label({dialog_id, kSource}, kActiveGroupLabel, name);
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
  auto entry = std::make_unique<mcs_entry>();
  entry->name = std::move(*name);
  entry->angle_key = std::move(angle_key);
  entry->origin_key = std::move(origin_key);
  insert_tail(mcs_list(), entry.release());  // the list owns it until free_mcs_list
  return TRUE;
}

// The MCS list head.
dl_head* get_mcs_list() { return mcs_list(); }

// The saved coordinate-system list head.
dl_head* get_wcs_list() { return wcs_list(); }

// The name of the first listed MCS with the matrix's angle and origin keys.
std::optional<std::string> get_mcs_name(const Frame& matrix) {
  if (const mcs_entry* entry = find_mcs(angle_key_of(matrix), origin_key_of(matrix)))
    return entry->name;
  return std::nullopt;
}

// Records the named coordinate system, replacing the matrix of an entry with
// the same name.
void save_current_wcs(std::string_view name, const Frame& matrix) {
  if (name.empty()) return;
  if (wcs_entry* existing = find_wcs(name)) {
    existing->matrix = matrix;
    return;
  }
  auto entry = std::make_unique<wcs_entry>();
  entry->name = std::string(name);
  entry->matrix = matrix;
  insert_tail(wcs_list(), entry.release());  // the list owns it until free_wcs_list
}

// Empties the MCS list.
void free_mcs_list() { free_list(mcs_list(), release_mcs_entry); }

// Empties the saved coordinate-system list.
void free_wcs_list() { free_list(wcs_list(), release_wcs_entry); }

// Empties the program-group name and both lists.
void reset_coordinate_systems() {
  release_current_program_attributes();
  free_mcs_list();
  free_wcs_list();
}
