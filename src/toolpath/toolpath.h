// Toolpath files generated from the operation navigator's selection through a
// temporary program group, and the per-program-group toolpath list.
#pragma once

#include <string>
#include <string_view>

#include "uf.h"

namespace hlm {

// 1 when the file was generated, 0 otherwise.
int makeTpFile(const std::string& file_name);

void tp_file_list_insert(int dialog_id);
void tp_file_list_remove_selected(int dialog_id);
// Stores the dialog's toolpath list as the program group's attributes.
void update_tp_attributes(tag_t part, int dialog_id, std::string_view program_name);
// Shows the active program group and, when it changed, loads its settings.
void display_current_op_group(int dialog_id);

}  // namespace hlm
