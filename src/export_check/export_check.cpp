/*
 * Runs the whole export check: reads the export once into the report, then calls every check step
 * in the report's group order, each adding findings to that same report.
 */
#include "export_check/export_check.h"

#include "export_check/check_steps.h"
#include "export_check/export_files.h"

namespace hlm::check {

CheckReport check_export(const std::string& path) {
  CheckReport report;
  const ExportRead read = read_export(path, report);
  check_units(read, report);
  check_tools(read, report);
  check_tool_shapes(read, report);
  check_models(read, report);
  check_coordinate_systems(read, report);
  check_toolpaths(read, report);
  return report;
}

}  // namespace hlm::check
