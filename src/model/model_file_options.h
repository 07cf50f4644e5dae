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

// The settings' codes, as the dialog items and the part's attributes hold them.
enum ModelFileType : int { kPolygonModelFile = 0, kStlModelFile = 1 };
enum ModelFileEncoding : int { kTextModelFile = 0 };  // any other value: binary
// The frame the model files are written in.
enum OutputCoordinate : int { kAbsoluteCoordinates = 0, kMcsCoordinates = 1, kWcsCoordinates = 2 };

int get_output_file_type();        // a ModelFileType
int get_output_file_format();      // a ModelFileEncoding
int get_output_file_coordinate();  // an OutputCoordinate
void set_output_file_type(int type);
void set_output_file_format(int format);
void set_output_file_coordinate(int coordinate);
double get_output_file_tolerance(ModelKind kind);
void set_output_file_tolerance(ModelKind kind, double tolerance);
void reset_file_options();

}  // namespace hlm
