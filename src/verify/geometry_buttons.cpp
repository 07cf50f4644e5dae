// The geometry icons and buttons of the main dialog: which model kind is
// chosen, selecting its solids into a model file, and removing it.
#include <array>
#include <optional>
#include <string>

#include "model/model_export.h"
#include "model/model_file_names.h"
#include "model/model_file_options.h"
#include "session/dialog_values.h"
#include "session/host_bracket.h"
#include "session/model_kinds.h"
#include "session/output_names.h"
#include "session/part_attributes.h"
#include "toolpath/toolpath.h"
#include "uf_part.h"
#include "verify/main_dialog.h"

namespace hlm {
namespace {

constexpr const char* kSource = "hlmverify";

DialogRef main_dialog(int dialog_id) { return {dialog_id, kSource}; }

struct ButtonPattern {
  std::array<int, 3> buttons;  // select, select, remove
  int file_options;
};

// A kind with a model can only be removed, and its file options are settled.
constexpr ButtonPattern kModelPresent = {{0, 1, 1}, 0};
constexpr ButtonPattern kNoModel = {{1, 0, 0}, 1};

// The sensitivities are set without reports.
void show_pattern(int dialog_id, const ButtonPattern& pattern) {
  const DialogRef dialog = unreported(main_dialog(dialog_id));
  for (int button = 0; button < static_cast<int>(pattern.buttons.size()); ++button) {
    set_subitem_sensitivity(dialog, "GEOMETRYBUTTONS", button, pattern.buttons[button] != 0);
  }
  set_sensitivity(dialog, "FILE_OPTIONS", pattern.file_options != 0);
}

void select_geometry(int dialog_id, ModelKind kind, int button) {
  const OutputNames names =
      read_output_names(main_dialog(dialog_id), unreported(main_dialog(dialog_id)));
  // Models written in a machine coordinate system need the active group.
  if (get_output_file_coordinate() > kAbsoluteCoordinates) display_current_op_group(dialog_id);
  if (selectModel(kind, names.directory, names.base) == 0) {
    show_pattern(dialog_id, kModelPresent);
  } else if (button == 0) {
    set_sensitivity(unreported(main_dialog(dialog_id)), "FILE_OPTIONS", true);
  }
}

void remove_geometry(int dialog_id, ModelKind kind) {
  show_pattern(dialog_id, kNoModel);
  set_model_file_name(kind, "");
  delete_string_attribute({UF_ASSEM_ask_work_part(), kSource},
                          model_kind_names(kind).file_attribute);
}

}  // namespace

int HLMVERIFY_ClickedOnIcon_cb(int dialog_id, void* /*client_data*/,
                               UF_STYLER_item_value_type_p_t callback_data) {
  return with_host(0, 0, [&] {
    const auto kind = model_kind_of_icon(callback_data ? callback_data->value.integer : -1);
    const bool has_model = kind && get_model_file_name(*kind).has_value();
    show_pattern(dialog_id, has_model ? kModelPresent : kNoModel);
  });
}

int HLMVERIFY_GeometryButtonClicked_cb(int dialog_id, void* /*client_data*/,
                                       UF_STYLER_item_value_type_p_t callback_data) {
  return with_host(0, 0, [&] {
    const auto icon = ask_integer(main_dialog(dialog_id), "ICONS");
    // Only three icons exist; any other value names no model kind and does nothing.
    const auto kind = icon ? model_kind_of_icon(*icon) : std::nullopt;
    const int button = callback_data ? callback_data->value.integer : -1;
    if (kind && (button == 0 || button == 1)) select_geometry(dialog_id, *kind, button);
    if (kind && button == 2) remove_geometry(dialog_id, *kind);
  });
}

}  // namespace hlm
