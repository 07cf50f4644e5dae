// The current program group's name, the list of the setup's machine
// coordinate systems (MCS) and the saved coordinate-system list.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/frames_and_angles.h"
#include "uf.h"

namespace hlm {

struct McsEntry {
  std::string name;
  std::string angle_key;   // "x y z" angles, dfmt 6 decimals
  std::string origin_key;  // "x y z" origin, dfmt 6 decimals
};

struct WcsEntry {
  std::string name;
  Frame matrix{};
};

// Replaces the remembered program-group name and shows it in the main
// dialog's "LABEL_ACTIVE_GRP"; 1 when it changed, 0 otherwise.
int set_current_program_attributes(const char* name, int dialog_id);
// The remembered name without surrounding white space, "" when none.
std::string get_current_program_attributes();
// Forgets the remembered name (the main dialog's destructor).
void release_current_program_attributes();

// Appends an entry for every geometry group with its own MCS.
void build_mcs_list();
// Member callback of build_mcs_list: lists one geometry group's MCS.
logical lookupMCS(tag_t member, void* user_data);
// The setup's MCS, in the order the geometry groups were met.
const std::vector<McsEntry>& get_mcs_list();
// The saved coordinate systems, in the order they were first saved.
const std::vector<WcsEntry>& get_wcs_list();
// The name of the first MCS whose angle and origin keys equal the matrix's.
std::optional<std::string> get_mcs_name(const Frame& matrix);
// Records (or updates) a named coordinate system in the saved list.
void save_current_wcs(std::string_view name, const Frame& matrix);
void free_mcs_list();
void free_wcs_list();
// Empties all three pieces of state (tests, and the stand-in host between runs).
void reset_coordinate_systems();

}  // namespace hlm
