// Selecting solids, faceting them and writing a model file.
#pragma once

#include <string>
#include <string_view>

#include "session/model_kinds.h"
#include "uf_ui.h"

namespace hlm {

// Writes the kind's model file in `output_dir` (both it and `base` as typed,
// named by output_file_name); 0 when the selection was dismissed ordinarily
// or the file was written; 1 after an error or a cancel (response 3 or 4).
int selectModel(ModelKind kind, std::string_view output_dir, std::string_view base);
// The model file's name: the base, else "HLM<label>", with the kind's suffix
// as extension, or "_<suffix>.stl" for STL files.
std::string get_model_filename(std::string_view base, ModelKind kind);
// 0 polygon binary, 1 polygon text, 2 STL text, 3 STL binary.
int get_model_file_format();
// The selection dialog's initialiser: only solids can be selected.
int initProc(UF_UI_selection_p_t select, void* user_data);

}  // namespace hlm
