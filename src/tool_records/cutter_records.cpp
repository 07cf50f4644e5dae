/*
 * Writes the identification lines that open a TOOLID block, then passes the row to the cutter
 * writer of the kind named by p0. A units code of 1 gives millimetres, and any other code gives
 * inches. The gauge helpers here are shared by the milling and turning cutter writers.
 */
#include <string>

#include "common/string_utils.h"
#include "tool_records/cutter_shapes.h"
#include "tool_records/record_text.h"
#include "tool_records/tool_kinds.h"
#include "tool_records/tool_record.h"

namespace hlm {

namespace {

void write_head(const std::string& name, int units, int teeth, std::string& out) {
  appendf(out, "TOOLID \"%s\" {\n", name.c_str());
  out += units == 1 ? "\tUNITS MILLIMETER\n" : "\tUNITS INCH\n";
  // The description and tooth-count lines are written only for a positive tooth count.
  if (teeth > 0) {
    appendf(out, "\tZEPHRAN_DESCRIPTION %s\n", name.c_str());
    appendf(out, "\tZEPHRAN_TEETH %d\n", teeth);
  }
}

}  // namespace

void write_milling_gauge(double height, double default_length, std::string& out) {
  appendf(out, "\tGAGEPOINT_OFFSET (0, 0, %f)\n", height == kParamNotSet ? default_length : height);
}

void write_turning_gauge(double x, double z, std::string& out) {
  if (x == kParamNotSet || z == kParamNotSet) return;
  appendf(out, "\tGAGEPOINT_OFFSET (%f, 0, %f)\n", x, z);
}

std::string printCutter(const ToolRecord& tool, int units) {
  const ToolKind* kind = find_tool_kind(kind_code(tool.p[0]));
  std::string out;
  write_head(convert_string_out(tool.name), units, tool.teeth, out);
  // An unknown kind code leaves only the head lines.
  if (kind) kind->cutter(tool.p, out);
  return out;
}

}  // namespace hlm
