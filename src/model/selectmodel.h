// Selecting solids, faceting them and writing a model file; the WCS and MCS
// frame queries.
#pragma once

#include <string>
#include <string_view>

#include "hlmmath.h"
#include "uf.h"
#include "uf_ui.h"

// 0 when the selection was dismissed ordinarily or the file was written; 1
// after an error or a cancel (response 3 or 4).
int selectModel(std::string_view kind, std::string_view output_dir, std::string_view base,
                std::string_view suffix);
std::string get_model_filename(std::string_view base, std::string_view kind,
                               std::string_view suffix);
// 0 polygon binary, 1 polygon text, 2 STL text, 3 STL binary.
int get_model_file_format();
int initProc(UF_UI_selection_p_t select, void* user_data);
void get_wcs_matrix(Frame& matrix);
// operation NULL_TAG: the operation selected in the operation navigator.
void get_mcs_matrix(Frame& matrix, tag_t operation);
