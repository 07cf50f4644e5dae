// The geometry icons and buttons of the main dialog: which model kind is
// chosen, selecting its solids into a model file, and removing it.
#include <array>
#include <optional>
#include <string>

#include "dialog_values.h"
#include "hlmoptions.h"
#include "hlmverify.h"
#include "maketpfile.h"
#include "model_files.h"
#include "part_attributes.h"
#include "selectmodel.h"
#include "uf_part.h"

namespace {

constexpr const char* kSource = "hlmverify";

hlm::DialogRef main_dialog(int dialog_id) { return {dialog_id, kSource}; }

struct model_kind {
  const char* label;
  const char* code;  // model file suffix
};

// Indexed by the "ICONS" value.
constexpr std::array<model_kind, 3> kModelKinds = {{
    {"Part", "dsn"},
    {"Stock", "stk"},
    {"Fixture", "fxt"},
}};

std::optional<model_kind> kind_of_icon(int icon) {
  if (icon < 0 || icon >= static_cast<int>(kModelKinds.size())) return std::nullopt;
  return kModelKinds[icon];
}

struct button_pattern {
  std::array<int, 3> buttons;  // select, select, remove
  int file_options;
};

// A kind with a model can only be removed, and its file options are settled.
constexpr button_pattern kModelPresent = {{0, 1, 1}, 0};
constexpr button_pattern kNoModel = {{1, 0, 0}, 1};

// The sensitivities are set without reports.
void show_pattern(int dialog_id, const button_pattern& pattern) {
  const hlm::DialogRef dialog = unreported(main_dialog(dialog_id));
  for (int button = 0; button < static_cast<int>(pattern.buttons.size()); ++button) {
    set_subitem_sensitivity(dialog, "GEOMETRYBUTTONS", button, pattern.buttons[button] != 0);
  }
  set_sensitivity(dialog, "FILE_OPTIONS", pattern.file_options != 0);
}

void select_geometry(int dialog_id, const model_kind& kind, int button) {
  std::string directory = ask_string(main_dialog(dialog_id), "OUTPUT_DIR").value_or("");
  std::string base = ask_string(unreported(main_dialog(dialog_id)), "FILE_NAME").value_or("");
  // Models written in a machine coordinate system need the active group.
  if (get_output_file_coordinate() > 0) display_current_op_group(dialog_id);
  if (selectModel(kind.label, directory, base, kind.code) == 0) {
    show_pattern(dialog_id, kModelPresent);
  } else if (button == 0) {
    set_sensitivity(unreported(main_dialog(dialog_id)), "FILE_OPTIONS", true);
  }
}

void remove_geometry(int dialog_id, const model_kind& kind) {
  show_pattern(dialog_id, kNoModel);
  set_model_file_name(kind.label, nullptr);
  hlm::delete_string_attribute({UF_ASSEM_ask_work_part(), kSource},
                               std::string("HLM") + kind.label + "Filename");
}

}  // namespace

int HLMVERIFY_ClickedOnIcon_cb(int dialog_id, void* /*client_data*/,
                               UF_STYLER_item_value_type_p_t callback_data) {
  if (UF_initialize() != 0) return 0;
  auto kind = kind_of_icon(callback_data ? callback_data->value.integer : -1);
  bool has_model = kind && get_model_file_name(kind->label).has_value();
  show_pattern(dialog_id, has_model ? kModelPresent : kNoModel);
  UF_terminate();
  return 0;
}

int HLMVERIFY_GeometryButtonClicked_cb(int dialog_id, void* /*client_data*/,
                                       UF_STYLER_item_value_type_p_t callback_data) {
  if (UF_initialize() != 0) return 0;
  auto icon = ask_integer(main_dialog(dialog_id), "ICONS");
  // Only three icons exist; any other value names no model kind and does nothing.
  auto kind = icon ? kind_of_icon(*icon) : std::nullopt;
  int button = callback_data ? callback_data->value.integer : -1;
  if (kind && (button == 0 || button == 1)) select_geometry(dialog_id, *kind, button);
  if (kind && button == 2) remove_geometry(dialog_id, *kind);
  UF_terminate();
  return 0;
}
