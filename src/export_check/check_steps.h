// The steps of the export check, one per group of the report; each adds its
// findings to the report.
#pragma once

#include "export_check/export_files.h"
#include "export_check/findings.h"

namespace hlm::check {

// The user file's system and toolpath units, the tool library's, the
// toolpath files' and the model blocks' agree.
void check_units(const ExportRead& read, CheckReport& report);
// Every tool a toolpath file loads has a record; every tool-change item has
// one; no TOOLID is repeated.
void check_tools(const ExportRead& read, CheckReport& report);
// Each tool's shape is plausible.
void check_tool_shapes(const ExportRead& read, CheckReport& report);
// Each model is closed, consistently oriented, outward and without
// degenerate triangles; the design lies in the stock, the fixture clear of it.
void check_models(const ExportRead& read, CheckReport& report);
// Every ORIENT names a coordinate system the user file defines or the
// verifier knows.
void check_coordinate_systems(const ExportRead& read, CheckReport& report);
// Every feed move has a rate above zero (a file without any rate: one
// warning), arcs keep their radius, tool axes are unit vectors, no rapid
// move ends inside the stock's box below its top (a warning).
void check_toolpaths(const ExportRead& read, CheckReport& report);

}  // namespace hlm::check
