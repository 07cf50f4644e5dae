// The sections of the user file, in the order makeUsrFile writes them; each
// is a pure function of the gathered run.
#pragma once

#include <optional>

#include "user_file/user_file_lines.h"
#include "user_file/user_file_run.h"

namespace hlm {

// "TORVANE-user" and version, units, status box, tool library, toolpath units.
void write_header_section(UsrText& out, const UsrRun& run);
// The toolpath file list with each file's orientation.
void write_toolpath_section(UsrText& out, const UsrRun& run);
// Toolpath source type, how tool changes are told, and the G-code tool list.
void write_tool_change_section(UsrText& out, const UsrRun& run);
// Zephran feed-rate optimisation settings.
void write_zephran_section(UsrText& out, const UsrRun& run);
// Stock, fixture and design models.
void write_model_section(UsrText& out, const UsrRun& run);
// The stock's box when no stock model file is given; a unit box at the
// origin when the host could not measure the part.
void write_default_stock_block(UsrText& out, const std::optional<StockBox>& box);
// View layout and definitions.
void write_view_section(UsrText& out, const UsrRun& run);
// Coordinate-system tables, when the setup has more than one MCS.
void write_csys_section(UsrText& out, const UsrRun& run);
// The toolpath matrix line and "END_USER_FILE".
void write_closing_section(UsrText& out, const UsrRun& run);

// The part's box as the default stock (getStockData); none, with the failure
// shown, when the host cannot measure it.
std::optional<StockBox> measure_default_stock(tag_t part);

}  // namespace hlm
