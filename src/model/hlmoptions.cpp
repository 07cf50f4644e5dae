/*
 * Keeps the model file options in one stored FileOptions value and lets a styler dialog show and
 * change them. create_file_options_cb opens the dialog. Its constructor fills labels from
 * getNativeText and items from the stored value. OK and Apply read the items back through
 * hlmoptions::setValues; OK then closes the dialog and Apply keeps it open. The get_ and set_
 * functions read and change the same value directly, and reset_file_options restores the all-zero
 * defaults.
 */
#include "hlmoptions.h"

#include <cstdio>
#include <optional>
#include <string>

#include "dialog_values.h"
#include "language.h"
#include "uf.h"
#include "uf_part.h"
#include "uf_ui.h"

namespace {

constexpr const char* kSource = "hlmoptions";
constexpr const char* kDialogFile = "hlmoptions.dlg";
// The tolerance the dialog shows while a stored tolerance is 0 or less. Which of the two is used
// depends on the work part's units.
constexpr double kMetricDefaultTolerance = 0.1;
constexpr double kInchDefaultTolerance = 0.005;

struct FileOptions {
  int type = 0;        // 0 TORVANE polygon model, 1 STL
  int format = 0;      // 0 text, non-zero binary
  int coordinate = 0;  // 0 absolute, 1 MCS of the navigator's operation, 2 WCS
  double part_tol = 0.0;
  double blank_tol = 0.0;
  double fixture_tol = 0.0;
};

// A tolerance of 0 means none was stored yet. The constructor then shows the unit default, and OK
// or Apply stores that shown value.
FileOptions options;

// The tolerance of each model kind, by its exact label.
struct ToleranceSlot {
  const char* kind;
  const char* item;
  double FileOptions::*tolerance;
};
// get_output_file_tolerance and set_output_file_tolerance compare `kind` exactly against these
// labels, so "part" matches no slot.
constexpr ToleranceSlot kToleranceSlots[] = {
    {"Part", "PART_TOL", &FileOptions::part_tol},
    {"Stock", "BLANK_TOL", &FileOptions::blank_tol},
    {"Fixture", "FIXTURE_TOL", &FileOptions::fixture_tol},
};

// The int settings and the items that show them.
struct ChoiceSlot {
  const char* item;
  int FileOptions::*setting;
};
constexpr ChoiceSlot kChoiceSlots[] = {
    {"OUTPUT_TYPE", &FileOptions::type},
    {"OUTPUT_FORMAT", &FileOptions::format},
    {"OUTPUT_COORDS", &FileOptions::coordinate},
};

// Labels set from the text catalogue when the dialog opens.
struct LabelText {
  const char* item;
  const char* text;
};
constexpr LabelText kLabels[] = {
    {UF_STYLER_DIALOG_INDEX, "ModelOptionsdialogTitle:Model File Options"},
    {"OUTPUT_TYPE", "ModelOptionsOutputType:Output File Type"},
    {"OUTPUT_FORMAT", "ModelOptionOutputFormat:Output File Format"},
    {"OUTPUT_COORDS", "ModelOptionOutputCoords:Output Coordinate"},
    {"TOL", "ModelOptionsTol:Tolerance"},
};

// Left non-const because UF_STYLER_create_dialog takes a non-const table. It must end with the
// null-object, no-reason entry.
UF_STYLER_callback_info_t kCallbacks[] = {
    {UF_STYLER_DIALOG_INDEX, UF_STYLER_CONSTRUCTOR_CB, 0, HLMOPTIONS_constructor_cb},
    {UF_STYLER_DIALOG_INDEX, UF_STYLER_OK_CB, 0, HLMOPTIONS_ok_cb},
    {UF_STYLER_DIALOG_INDEX, UF_STYLER_APPLY_CB, 0, HLMOPTIONS_apply_cb},
    {UF_STYLER_NULL_OBJECT, UF_STYLER_NO_CB, 0, nullptr},
};
// Counts the terminator too, as UF_STYLER_create_dialog expects: 4 here.
constexpr int kCallbackCount = sizeof kCallbacks / sizeof kCallbacks[0];

hlm::DialogRef options_dialog(int dialog_id) { return {dialog_id, kSource}; }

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

// If UF_PART_ask_units fails, `units` keeps its starting value and the metric default 0.1 is used.
double default_tolerance() {
  int units = UF_PART_METRIC;
  UF_PART_ask_units(UF_ASSEM_ask_work_part(), &units);
  return units == UF_PART_METRIC ? kMetricDefaultTolerance : kInchDefaultTolerance;
}

// OK and Apply: store the dialog's values, then close or keep it open.
int store_dialog_values(int dialog_id, int result) {
  // If the session cannot open, nothing is stored and the dialog stays open, even for OK.
  if (UF_initialize() != 0) return UF_UI_CB_CONTINUE_DIALOG;
  hlmoptions::setValues(dialog_id);
  UF_terminate();
  return result;
}

}  // namespace

int create_file_options_cb(int, void*, UF_STYLER_item_value_type_p_t) {
  // Returns 0 when the session cannot open. Otherwise it returns the dialog's status; `response`
  // is not looked at.
  if (UF_initialize() != 0) return 0;
  int response = 0;
  const int status =
      UF_STYLER_create_dialog(kDialogFile, kCallbacks, kCallbackCount, nullptr, &response);
  // A failure text goes both to the host's status line and to standard output.
  if (status != 0) {
    char message[UF_FAIL_MESSAGE_BUFSIZE] = "";
    UF_get_fail_message(status, message);
    UF_UI_set_status(message);
    std::printf("%s\n", message);
  }
  UF_terminate();
  return status;
}

int HLMOPTIONS_constructor_cb(int dialog_id, void*, UF_STYLER_item_value_type_p_t) {
  if (UF_initialize() != 0) return 0;
  const hlm::DialogRef dialog = options_dialog(dialog_id);
  for (const auto& label : kLabels) set_label(dialog, label.item, getNativeText(label.text));
  for (const auto& choice : kChoiceSlots) set_integer(dialog, choice.item, options.*choice.setting);
  const double shown_default = default_tolerance();
  for (const auto& slot : kToleranceSlots) {
    const double tolerance = options.*slot.tolerance;
    // Example: a stored part_tol of 0 on an inch part shows 0.005 in PART_TOL.
    set_real(dialog, slot.item, tolerance > 0.0 ? tolerance : shown_default);
  }
  UF_terminate();
  return 0;
}

int HLMOPTIONS_ok_cb(int dialog_id, void*, UF_STYLER_item_value_type_p_t) {
  return store_dialog_values(dialog_id, UF_UI_CB_EXIT_DIALOG);
}

int HLMOPTIONS_apply_cb(int dialog_id, void*, UF_STYLER_item_value_type_p_t) {
  return store_dialog_values(dialog_id, UF_UI_CB_CONTINUE_DIALOG);
}

// Each item is read on its own, so one refused item does not stop the rest from being stored.
void hlmoptions::setValues(int dialog_id) {
  for (const auto& choice : kChoiceSlots)
    read_integer(dialog_id, choice.item, options.*choice.setting);
  for (const auto& slot : kToleranceSlots) read_real(dialog_id, slot.item, options.*slot.tolerance);
}

int get_output_file_type() { return options.type; }
int get_output_file_format() { return options.format; }
int get_output_file_coordinate() { return options.coordinate; }
void set_output_file_type(int type) { options.type = type; }
void set_output_file_format(int format) { options.format = format; }
void set_output_file_coordinate(int coordinate) { options.coordinate = coordinate; }

double get_output_file_tolerance(std::string_view kind) {
  for (const auto& slot : kToleranceSlots) {
    if (kind == slot.kind) return options.*slot.tolerance;
  }
  return 0.0;
}

void set_output_file_tolerance(std::string_view kind, double tolerance) {
  for (const auto& slot : kToleranceSlots) {
    // Every slot is checked without stopping early; a kind with no matching label changes nothing.
    if (kind == slot.kind) options.*slot.tolerance = tolerance;
  }
}

// Puts back type, format and coordinate 0 and all tolerances 0, so the next dialog shows the unit
// defaults again.
void reset_file_options() { options = FileOptions{}; }
