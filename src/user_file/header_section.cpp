// The head of the user file: format and version, units, status box and the
// tool library.
#include "model/model_file_options.h"
#include "user_file/user_file_run.h"
#include "user_file/user_file_sections.h"

namespace hlm {

// Writes the lines up to and including the toolpath units.
void write_header_section(UsrText& out, const UsrRun& run) {
  out.put("TORVANE-user\n");
  out.put("Version-5.3\n");
  out.put(run.metric() ? "SYSTEM_UNITS\t\t\tSYSUNITS\tmillimeter\n"
                       : "SYSTEM_UNITS\t\t\tSYSUNITS\tinch\n");
  out.put("STATUS_BOX_OP_FEEDRATE\t\tSBOPFEED\ton\n");
  // With the toggle on the verifier takes the tool library of the template.
  if (run.toggle_tls == 0) out.put("TOOL_LIBRARY_FILENAME\t\tTLIBFNAM\t%s\n", {run.tls_path});
  out.put(run.metric() ? "TOOL_PATH_UNITS\t\t\tTPUNITS\t\tmillimeter\n"
                       : "TOOL_PATH_UNITS\t\t\tTPUNITS\t\tinch\n");
}

// Writes the toolpath matrix line and the closing keyword.
void write_closing_section(UsrText& out, const UsrRun& run) {
  out.put(run.output_coordinate == kAbsoluteCoordinates
              ? "PROCESS_TP_MATRIX \t\tTPMAT\t\tprocess\n"
              : "PROCESS_TP_MATRIX \t\tTPMAT\t\tignore\n");
  out.put("END_USER_FILE\n");
}

}  // namespace hlm
