// The Model File Options dialog and its settings: output type (0 polygon
// model, 1 STL), format (0 text, else binary), coordinates (0 absolute, 1 MCS,
// 2 WCS) and one faceting tolerance per model kind (0 or less: not set).
#pragma once

#include "session/model_kinds.h"
#include "uf_styler.h"

namespace hlm {

int create_file_options_cb(int dialog_id, void* client_data,
                           UF_STYLER_item_value_type_p_t callback_data);
int HLMOPTIONS_constructor_cb(int dialog_id, void* client_data,
                              UF_STYLER_item_value_type_p_t callback_data);
int HLMOPTIONS_ok_cb(int dialog_id, void* client_data, UF_STYLER_item_value_type_p_t callback_data);
int HLMOPTIONS_apply_cb(int dialog_id, void* client_data,
                        UF_STYLER_item_value_type_p_t callback_data);

namespace hlmoptions {
// Reads the dialog's six items into the settings.
void setValues(int dialog_id);
}  // namespace hlmoptions

int get_output_file_type();
int get_output_file_format();
int get_output_file_coordinate();
void set_output_file_type(int type);
void set_output_file_format(int format);
void set_output_file_coordinate(int coordinate);
double get_output_file_tolerance(ModelKind kind);
void set_output_file_tolerance(ModelKind kind, double tolerance);
void reset_file_options();

}  // namespace hlm
