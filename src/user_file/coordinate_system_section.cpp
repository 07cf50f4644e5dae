// The coordinate-system tables: for G-code in work coordinates, the machine
// setup and the coordinate systems relative to the current WCS; otherwise
// the machine coordinate systems of the setup as they are listed.
#include <optional>
#include <string>
#include <vector>

#include "common/frames_and_angles.h"
#include "model/model_file_options.h"
#include "session/coordinate_systems.h"
#include "session/text_catalogue.h"
#include "toolpath/process_options.h"
#include "uf_ui.h"
#include "user_file/user_file.h"
#include "user_file/user_file_run.h"
#include "user_file/user_file_sections.h"

namespace hlm {

namespace {

constexpr const char* kDefaultComponent = "Stock";

std::string component_or_stock(const UsrRun& run) {
  const auto& component = run.models.stock.component;
  return component && !component->empty() ? *component : kDefaultComponent;
}

// Position (elements 9 to 11) and angles of a frame, at 6 decimals.
void put_position_and_rotation(UsrText& out, const Frame& frame) {
  const RotationAngles angles = get_matrix_angles_in_degrees(frame.data(), 0);
  out.put("\t\t\t\t\t\t    POSITION\t= %s %s %s\n",
          {dfmt6(frame[9]), dfmt6(frame[10]), dfmt6(frame[11])});
  out.put("\t\t\t\t\t\t    ROTATION\t= %s %s %s\n",
          {dfmt6(angles.x), dfmt6(angles.y), dfmt6(angles.z)});
}

void write_machine_setup(UsrText& out, const std::string& mcs_name) {
  out.put("MS_TABLES \t\t\tMSTABLE\t\tBEGIN_MS_TABLE_LIST\n");
  out.put("\t\t\t\t\t\t    BEGIN_MS_TABLE(Input Program Zero)\n");
  // The machine-setup line is indented with 31 blanks, not tabs.
  const std::string setup_line =
      std::string(31, ' ') + R"("1" : 1 : AUTO: 0 : "Tool" 0, 0, 0 : 1 : "%s" 0, 0, 0 : 0, 0, 0)" +
      "\n";
  out.put(setup_line, {mcs_name});
  out.put("\t\t\t\t\t\t    END_MS_TABLE\n");
  out.put("\t\t\t\t\t\tEND_MS_TABLE_LIST\n");
}

// The MCS placed relative to the WCS.
void write_mcs_in_wcs(UsrText& out, const UsrRun& run, const std::string& mcs_name) {
  const Frame relative = matrel(run.mcs, run.wcs);
  out.put("\t\t\t\t\t\t  BEGIN_CSYS\n");
  out.put("\t\t\t\t\t\t    NAME\t\t= %s\n", {mcs_name});
  out.put("\t\t\t\t\t\t    TYPE\t= COMP_CSYS(%s)\n", {component_or_stock(run)});
  out.put("\t\t\t\t\t\t    VISIBLE\t\t= ALL_VISIBLE\n");
  put_position_and_rotation(out, relative);
  out.put("\t\t\t\t\t\t  END_CSYS\n");
}

// A coordinate system saved by an earlier run, seen from the current WCS.
void write_saved_csys(UsrText& out, const UsrRun& run, const WcsEntry& saved) {
  const Frame inverse = mat_inverse(matrel(saved.matrix, run.wcs));
  out.put("\t\t\t\t\t\t  BEGIN_CSYS\n");
  out.put("\t\t\t\t\t\t    NAME\t\t= %s\n", {saved.name});
  out.put("\t\t\t\t\t\t    TYPE\t\t= COMP_CSYS(%s)\n", {component_or_stock(run)});
  out.put("\t\t\t\t\t\t    VISIBLE\t\t= ALL_VISIBLE\n");
  put_position_and_rotation(out, inverse);
  out.put("\t\t\t\t\t\t  END_CSYS\n");
}

void write_current_wcs(UsrText& out, const UsrRun& run, const std::string& wcs_name) {
  out.put("\t\t\t\t\t\t  BEGIN_CSYS\n");
  out.put("\t\t\t\t\t\t    NAME\t\t= %s\n", {wcs_name});
  out.put("\t\t\t\t\t\t    TYPE\t\t= COMP_CSYS(%s)\n", {component_or_stock(run)});
  out.put("\t\t\t\t\t\t    VISIBLE\t\t= ALL_VISIBLE\n");
  out.put("\t\t\t\t\t\t    POSITION\t= 0 0 0\n");
  out.put("\t\t\t\t\t\t    ROTATION\t= 0 0 0\n");
  out.put("\t\t\t\t\t\t  END_CSYS\n");
}

// The current WCS is remembered under "WCS_<program group>" for later runs
// unless the saved list knows it already, under whatever name. It is saved
// with the part only once the user file is open (writeUsrFile): a part never
// remembers a coordinate system of a user file that was not written.
void remember_current_wcs(UsrText& out, const WcsTables& tables, const Frame& wcs) {
  for (const WcsEntry& saved : tables.saved) {
    if (same_matrix(saved.matrix, wcs)) return;
  }
  out.remember_wcs({tables.wcs_name, wcs});
}

// G-code toolpaths in work coordinates: the program's WCS is the reference.
void write_wcs_tables(UsrText& out, const UsrRun& run, const WcsTables& tables) {
  if (tables.mcs_name) write_machine_setup(out, *tables.mcs_name);
  out.put("TOOLPATH_LIST\t\t\tTPLLST\t\tBEGIN_CSYS_LIST\n");
  if (tables.mcs_name) write_mcs_in_wcs(out, run, *tables.mcs_name);
  for (const WcsEntry& saved : tables.saved) {
    // The current WCS is written last under the program's name.
    if (!same_matrix(saved.matrix, run.wcs) && saved.name != tables.wcs_name)
      write_saved_csys(out, run, saved);
  }
  write_current_wcs(out, run, tables.wcs_name);
  out.put("\t\t\t\t\t\tEND_CSYS_LIST\n");
  remember_current_wcs(out, tables, run.wcs);
}

// Every other case: the setup's MCS list by its keys.
void write_mcs_table(UsrText& out, const std::vector<McsEntry>& mcs_list) {
  out.put("TOOLPATH_LIST\t\t\tTPLLST\t\tBEGIN_CSYS_LIST\n");
  for (const McsEntry& mcs : mcs_list) {
    out.put("\t\t\t\t\t\t  BEGIN_CSYS\n");
    out.put("\t\t\t\t\t\t    NAME\t\t= %s\n", {mcs.name});
    out.put("\t\t\t\t\t\t    TYPE\t= COMP_CSYS(BASE)\n");
    out.put("\t\t\t\t\t\t    VISIBLE\t\t= ALL_VISIBLE\n");
    out.put("\t\t\t\t\t\t    POSITION\t= %s\n", {mcs.origin_key});
    out.put("\t\t\t\t\t\t    ROTATION\t= %s\n", {mcs.angle_key});
    out.put("\t\t\t\t\t\t  END_CSYS\n");
  }
  out.put("\t\t\t\t\t\tEND_CSYS_LIST\n");
}

}  // namespace

CsysTables gather_csys_tables(const UsrRun& run) {
  CsysTables tables;
  if (get_mcs_list().size() <= 1) return tables;
  tables.mcs_list = get_mcs_list();
  if (!run.gcode_in_wcs()) return tables;
  const std::string program = get_current_program_attributes();
  if (program.empty()) {
    uc1601(getNativeText("NoOperationSelected:No operation is selected.").c_str(), 1);
    return tables;
  }
  tables.wcs = WcsTables{get_mcs_name(run.mcs), "WCS_" + program, get_wcs_list()};
  return tables;
}

// Writes the tables when the setup has more than one machine coordinate system.
void write_csys_section(UsrText& out, const UsrRun& run) {
  if (run.csys.mcs_list.size() <= 1) return;
  if (!run.gcode_in_wcs())
    write_mcs_table(out, run.csys.mcs_list);
  else if (run.csys.wcs)
    write_wcs_tables(out, run, *run.csys.wcs);
}

}  // namespace hlm
