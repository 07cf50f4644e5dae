// Coordinate systems: a toolpath's ORIENT names a coordinate system of the
// user file's tables, or "Current", the one the verifier always knows.
#include <set>
#include <string>

#include "export_check/check_steps.h"

namespace hlm::check {

void check_coordinate_systems(const ExportRead& read, CheckReport& report) {
  if (!read.user) return;
  const readers::UserFile& u = *read.user;
  FindingSink sink(report.findings, Group::kCoordinateSystems);
  std::set<std::string, std::less<>> known{"Current"};
  if (u.coordinate_systems)
    for (const readers::CsysEntry& csys : *u.coordinate_systems) known.insert(csys.name);
  for (const readers::MachineSetup& setup : u.machine_setups) known.insert(setup.coordinate_system);
  for (const readers::ToolpathFileEntry& toolpath : u.toolpaths) {
    if (known.contains(toolpath.orient)) continue;
    sink.warning(read.user_file_path, toolpath.orient_line,
                 "the toolpath " + readers::quoted(toolpath.file) + " is oriented by " +
                     readers::quoted(toolpath.orient) +
                     ", which no coordinate-system table defines and the verifier does not know");
  }
}

}  // namespace hlm::check
