// The Model File Options dialog and the model file settings it edits.
#include "model/model_file_options.h"

#include <array>
#include <optional>
#include <string>

#include "session/dialog_values.h"
#include "session/host_bracket.h"
#include "session/text_catalogue.h"
#include "uf.h"
#include "uf_part.h"
#include "uf_ui.h"

namespace hlm {
namespace {

constexpr const char* kSource = "hlmoptions";
constexpr const char* kDialogFile = "hlmoptions.dlg";
constexpr double kMetricDefaultTolerance = 0.1;
constexpr double kInchDefaultTolerance = 0.005;

// The one set of settings lives in this static struct; each tolerance starts at 0, which means not
// set, so faceting keeps the host's default and the dialog shows the part's unit default instead.
struct FileOptions {
  int type = 0;        // 0 TORVANE polygon model, 1 STL
  int format = 0;      // 0 text, non-zero binary
  int coordinate = 0;  // 0 absolute, 1 MCS of the navigator's operation, 2 WCS
  std::array<double, kModelKinds.size()> tolerance{};  // by model kind
};

FileOptions options;

// The int settings and the items that show them.
struct ChoiceSlot {
  const char* item;
  // A pointer to an int member, so one loop over kChoiceSlots can show or read each setting
  // through options.*setting.
  int FileOptions::*setting;
};
constexpr ChoiceSlot kChoiceSlots[] = {
    {"OUTPUT_TYPE", &FileOptions::type},
    {"OUTPUT_FORMAT", &FileOptions::format},
    {"OUTPUT_COORDS", &FileOptions::coordinate},
};

// Labels set from the text catalogue when the dialog opens.
constexpr ItemLabel kLabels[] = {
    {UF_STYLER_DIALOG_INDEX, "ModelOptionsdialogTitle:Model File Options"},
    {"OUTPUT_TYPE", "ModelOptionsOutputType:Output File Type"},
    {"OUTPUT_FORMAT", "ModelOptionOutputFormat:Output File Format"},
    {"OUTPUT_COORDS", "ModelOptionOutputCoords:Output Coordinate"},
    {"TOL", "ModelOptionsTol:Tolerance"},
};

// The constructor fills the items, and OK and Apply both store them; the last, empty entry closes
// the list.
std::array<UF_STYLER_callback_info_t, 4> kCallbacks = {{
    {UF_STYLER_DIALOG_INDEX, UF_STYLER_CONSTRUCTOR_CB, 0, HLMOPTIONS_constructor_cb},
    {UF_STYLER_DIALOG_INDEX, UF_STYLER_OK_CB, 0, HLMOPTIONS_ok_cb},
    {UF_STYLER_DIALOG_INDEX, UF_STYLER_APPLY_CB, 0, HLMOPTIONS_apply_cb},
    {UF_STYLER_NULL_OBJECT, UF_STYLER_NO_CB, 0, nullptr},
}};

DialogRef options_dialog(int dialog_id) { return {dialog_id, kSource}; }

// A value the host refuses to tell leaves the setting as it was.
void read_integer(int dialog_id, const char* item, int& setting) {
  if (const std::optional<int> value = ask_integer(options_dialog(dialog_id), item)) {
    setting = *value;
  }
}

void read_real(int dialog_id, const char* item, double& setting) {
  if (const std::optional<double> value = ask_real(options_dialog(dialog_id), item)) {
    setting = *value;
  }
}

double default_tolerance() {
  int units = UF_PART_METRIC;
  // Any units answer other than metric gives the inch default, so a metric part gets 0.1 and every
  // other part 0.005.
  UF_PART_ask_units(UF_ASSEM_ask_work_part(), &units);
  return units == UF_PART_METRIC ? kMetricDefaultTolerance : kInchDefaultTolerance;
}

// OK and Apply: store the dialog's values, then close or keep it open.
int store_dialog_values(int dialog_id, int result) {
  // Apply stores the values at once, just as OK does, so they are kept even if the dialog is later
  // closed without OK.
  return with_host(UF_UI_CB_CONTINUE_DIALOG, [&] {
    hlmoptions::setValues(dialog_id);
    return result;
  });
}

}  // namespace

int create_file_options_cb(int, void*, UF_STYLER_item_value_type_p_t) {
  // The options dialog opens with the callback table above and no client data.
  return with_host(0, [] { return open_sub_dialog(kDialogFile, kCallbacks, nullptr); });
}

int HLMOPTIONS_constructor_cb(int dialog_id, void*, UF_STYLER_item_value_type_p_t) {
  return with_host(0, [&] {
    const DialogRef dialog = options_dialog(dialog_id);
    set_labels(dialog, kLabels);
    for (const auto& choice : kChoiceSlots) {
      set_integer(dialog, choice.item, options.*choice.setting);
    }
    // Asked once for all kinds; a kind whose tolerance is 0 or less shows this default, but its
    // stored value stays 0 until OK or Apply reads the shown number back into it.
    const double shown_default = default_tolerance();
    for (const ModelKind kind : kModelKinds) {
      const double tolerance = options.tolerance[model_kind_index(kind)];
      set_real(dialog, model_kind_names(kind).tolerance_item,
               tolerance > 0.0 ? tolerance : shown_default);
    }
    return 0;
  });
}

int HLMOPTIONS_ok_cb(int dialog_id, void*, UF_STYLER_item_value_type_p_t) {
  return store_dialog_values(dialog_id, UF_UI_CB_EXIT_DIALOG);
}

int HLMOPTIONS_apply_cb(int dialog_id, void*, UF_STYLER_item_value_type_p_t) {
  return store_dialog_values(dialog_id, UF_UI_CB_CONTINUE_DIALOG);
}

void hlmoptions::setValues(int dialog_id) {
  // A choice the host cannot give keeps its earlier value, so a partly failed read changes only
  // the items that were read.
  for (const auto& choice : kChoiceSlots)
    read_integer(dialog_id, choice.item, options.*choice.setting);
  // After this, a tolerance that was only shown as the unit default is stored, so it then sets the
  // faceting tolerance.
  for (const ModelKind kind : kModelKinds) {
    read_real(dialog_id, model_kind_names(kind).tolerance_item,
              options.tolerance[model_kind_index(kind)]);
  }
}

int get_output_file_type() { return options.type; }
int get_output_file_format() { return options.format; }
int get_output_file_coordinate() { return options.coordinate; }
// The setters store any int unchecked; get_model_file_format reads any format other than 0 as
// binary and any type other than 1 as polygon.
void set_output_file_type(int type) { options.type = type; }
void set_output_file_format(int format) { options.format = format; }
void set_output_file_coordinate(int coordinate) { options.coordinate = coordinate; }

// The kind's index is used without a bounds check.
double get_output_file_tolerance(ModelKind kind) {
  return options.tolerance[model_kind_index(kind)];
}

void set_output_file_tolerance(ModelKind kind, double tolerance) {
  options.tolerance[model_kind_index(kind)] = tolerance;
}

// Back to polygon, text and absolute coordinates, with every tolerance 0.
void reset_file_options() { options = FileOptions{}; }

}  // namespace hlm
