// The verifier's user file: units, tool library, toolpath list, tool changes,
// Zephran settings, models, views and coordinate systems.
#pragma once

#include <span>
#include <string>

#include "common/frames_and_angles.h"
#include "tool_records/tool_record.h"
#include "uf.h"
#include "user_file/user_file_lines.h"
#include "user_file/user_file_run.h"

namespace hlm {

// The user file's text for a gathered run: a pure function of it.
UsrText format_usr_text(const UsrRun& run);
// The user file's text for this run, gathered from the dialog and the host
// (gather_usr_run) and then formatted; check unwritable() before writing it.
UsrText makeUsrText(tag_t part, int dialog_id, const std::string& tls_path, int units,
                    std::span<const ToolRecord> tools, int in_process);
// Says which setting holds a value the user file cannot carry.
void show_unwritable_value(const UnwritableValue& unwritable);
// Writes the text as the user file; true when it is in place. A failure is
// shown with its path and cause, and an earlier file stays as it was. The
// current WCS the text names is saved with the part once the file is open,
// as the design orders it.
bool writeUsrFile(const std::string& usr_path, const UsrText& text);
// makeUsrText, then writeUsrFile unless a value cannot be written (that is
// shown instead); true when this call wrote the file.
bool makeUsrFile(tag_t part, int dialog_id, const std::string& usr_path,
                 const std::string& tls_path, int units, std::span<const ToolRecord> tools,
                 int in_process);

// The default stock box around the part: 0 when found, 1 on failure.
int getStockData(tag_t part, Vec3& size, Vec3& position, Vec3& rotation);
// 1 when every element pair differs by less than 1e-06.
int same_matrix(const Frame& a, const Frame& b);

}  // namespace hlm
