// The settings that travel with the part as its string attributes: read into
// the dialog and the option modules when the main dialog opens, written back
// at the end of every run.
#include <array>
#include <optional>
#include <string>

#include "common/number_text.h"
#include "common/string_utils.h"
#include "model/model_file_names.h"
#include "model/model_file_options.h"
#include "session/attribute_titles.h"
#include "session/coordinate_systems.h"
#include "session/dialog_values.h"
#include "session/model_kinds.h"
#include "session/part_attributes.h"
#include "toolpath/process_options.h"
#include "toolpath/toolpath.h"
#include "uf_part.h"
#include "verify/part_names.h"
#include "verify/settings.h"

namespace hlm {

namespace {

constexpr const char* kSource = "hlmverify";

DialogRef main_dialog(int dialog_id) { return {dialog_id, kSource}; }

struct IntSetting {
  std::string_view title;
  int (*get)();
  void (*set)(int);
};

// Written with "%d" and read with "%d", in this order.
constexpr std::array<IntSetting, 8> kIntSettings = {{
    {titles::kFileType, get_output_file_type, set_output_file_type},
    {titles::kFileFormat, get_output_file_format, set_output_file_format},
    {titles::kFileCoordinate, get_output_file_coordinate, set_output_file_coordinate},
    {titles::kProcessMode, get_process_mode, set_process_mode},
    {titles::kProcessCutMode, get_process_cut_mode, set_process_cut_mode},
    {titles::kProcessToolpathType, get_process_tp_type, set_process_tp_type},
    {titles::kProcessMachineType, get_process_machine_type, set_process_machine_type},
    {titles::kProcessOpMode, get_process_op_mode, set_process_op_mode},
}};

struct TextSetting {
  std::string_view title;
  std::optional<std::string> (*get)();
  void (*set)(const char*);  // null: written, never read back
};

// Assigned when the getter has a text, deleted otherwise; in the order they
// are written. Those with a setter are read back in the same order.
// The model files of the three kinds follow these, in the order of
// kModelKinds.
constexpr std::array<TextSetting, 4> kTextSettings = {{
    {titles::kProcessOpLibname, get_process_op_lib, set_process_op_lib},
    {titles::kProcessStockName, get_process_stock_name, nullptr},
    {titles::kProcessFixtureName, get_process_fixture_name, nullptr},
    {titles::kProcessDesignName, get_process_design_name, nullptr},
}};

constexpr int kWcsRows = 4;  // rows 1-3 the rotation, row 4 the origin
constexpr int kGeometryButtons = 3;

// Settings are written with every status reported at the writer's line, and
// read judged by the result alone.
void assign(tag_t part, std::string_view title, const std::string& value,
            Where where = Where::current()) {
  assign_string_attribute({part, kSource}, title, value, where);
}

void delete_attribute(tag_t part, std::string_view title, Where where = Where::current()) {
  delete_string_attribute({part, kSource}, title, where);
}

std::optional<std::string> read_part_attribute(tag_t part, std::string_view title) {
  return read_string_attribute({part, kSource, false}, title);
}

// --- reading ----------------------------------------------------------------

void read_text_into_dialog(int dialog_id, tag_t part) {
  std::optional<std::string> directory = read_part_attribute(part, titles::kOutputDir);
  set_string(main_dialog(dialog_id), "OUTPUT_DIR", directory ? *directory : get_output_dir(part));
  std::optional<std::string> base = read_part_attribute(part, titles::kBaseFileName);
  set_string(main_dialog(dialog_id), "FILE_NAME", base ? *base : default_base_name(part));
}

void read_option_settings(tag_t part) {
  for (const TextSetting& setting : kTextSettings) {
    if (setting.set == nullptr) continue;
    if (auto text = read_part_attribute(part, setting.title)) setting.set(text->c_str());
  }
  for (const ModelKind kind : kModelKinds) {
    if (auto path = read_part_attribute(part, model_kind_names(kind).file_attribute)) {
      set_model_file_name(kind, *path);
    }
  }
  for (const IntSetting& setting : kIntSettings) {
    auto text = read_part_attribute(part, setting.title);
    if (auto value = text ? parse_int(*text) : std::nullopt) setting.set(*value);
  }
}

void read_template_toggle(int dialog_id, tag_t part) {
  auto text = read_part_attribute(part, titles::kUserTemplateTls);
  if (auto value = text ? parse_int(*text) : std::nullopt) {
    set_integer(main_dialog(dialog_id), "TOGGLE_TLS", *value);
  }
}

void read_tolerances(tag_t part) {
  for (const ModelKind kind : kModelKinds) {
    auto text = read_part_attribute(part, model_kind_names(kind).tolerance_attribute);
    if (auto value = text ? parse_double(*text) : std::nullopt) {
      set_output_file_tolerance(kind, *value);
    }
  }
}

// "x,y,z": up to three numbers, each field that does not parse left zero.
void read_wcs_row(const std::string& text, double* row) {
  std::size_t start = 0;
  for (int column = 0; column < 3 && start <= text.size(); ++column) {
    std::size_t comma = text.find(',', start);
    std::string field = text.substr(start, comma == std::string::npos ? comma : comma - start);
    if (auto value = parse_double(field)) row[column] = *value;
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
}

// The stored number of saved coordinate systems, no more than the part's
// attributes could hold (said when it is more, if `say`).
int saved_wcs_count(tag_t part, bool say) {
  auto text = read_part_attribute(part, titles::kWcsCount);
  std::optional<int> count = text ? parse_int(*text) : std::nullopt;
  if (!count || *count <= 0) return 0;
  return bounded_entry_count({part, kSource}, titles::kWcsCount, *count, say);
}

void read_saved_coordinate_systems(tag_t part) {
  const int count = saved_wcs_count(part, true);
  if (count <= 0) return;
  free_wcs_list();
  for (int entry = 0; entry < count; ++entry) {
    auto name = read_part_attribute(part, titles::wcs_value(entry, 0));
    if (!name || name->empty()) continue;
    Frame matrix{};
    for (int row = 1; row <= kWcsRows; ++row) {
      if (auto values = read_part_attribute(part, titles::wcs_value(entry, row))) {
        read_wcs_row(*values, &matrix[(row - 1) * 3]);
      }
    }
    save_current_wcs(*name, matrix);
  }
}

void show_no_geometry_yet(int dialog_id) {
  // The sensitivities are set without reports.
  const DialogRef dialog = unreported(main_dialog(dialog_id));
  for (int button = 0; button < kGeometryButtons; ++button) {
    set_subitem_sensitivity(dialog, "GEOMETRYBUTTONS", button, false);
  }
  set_sensitivity(dialog, "FILE_OPTIONS", true);
}

// --- writing ----------------------------------------------------------------

// Assigned when there is a text, deleted otherwise.
void write_or_delete(tag_t part, std::string_view title, const std::optional<std::string>& text,
                     Where where = Where::current()) {
  if (text) {
    assign(part, title, *text, where);
  } else {
    delete_attribute(part, title, where);
  }
}

void write_option_settings(int dialog_id, tag_t part) {
  for (const IntSetting& setting : kIntSettings) {
    assign(part, setting.title, std::to_string(setting.get()));
  }
  if (auto toggle = ask_integer(main_dialog(dialog_id), "TOGGLE_TLS")) {
    assign(part, titles::kUserTemplateTls, std::to_string(*toggle));
  }
  for (const ModelKind kind : kModelKinds) {
    assign(part, model_kind_names(kind).tolerance_attribute,
           dfmt(get_output_file_tolerance(kind), 6));
  }
  for (const TextSetting& setting : kTextSettings) {
    write_or_delete(part, setting.title, setting.get());
  }
  for (const ModelKind kind : kModelKinds) {
    write_or_delete(part, model_kind_names(kind).file_attribute, get_model_file_name(kind));
  }
}

void delete_old_coordinate_systems(tag_t part) {
  if (!read_part_attribute(part, titles::kWcsCount)) return;
  const int old_count = saved_wcs_count(part, false);
  delete_attribute(part, titles::kWcsCount);
  for (int entry = 0; entry < old_count; ++entry) {
    for (int row = 0; row <= kWcsRows; ++row) {
      delete_attribute(part, titles::wcs_value(entry, row));
    }
  }
}

void write_saved_coordinate_systems(tag_t part) {
  delete_old_coordinate_systems(part);
  const std::vector<WcsEntry>& saved_list = get_wcs_list();
  if (saved_list.empty()) return;
  assign(part, titles::kWcsCount, std::to_string(saved_list.size()));
  int entry = 0;
  for (const WcsEntry& saved : saved_list) {
    assign(part, titles::wcs_value(entry, 0), saved.name);
    for (int row = 1; row <= kWcsRows; ++row) {
      const double* values = &saved.matrix[(row - 1) * 3];
      assign(part, titles::wcs_value(entry, row),
             dfmt(values[0], 6) + "," + dfmt(values[1], 6) + "," + dfmt(values[2], 6));
    }
    ++entry;
  }
}

}  // namespace

void initValues(int dialog_id) {
  tag_t part = UF_ASSEM_ask_work_part();
  read_text_into_dialog(dialog_id, part);
  read_option_settings(part);
  read_template_toggle(dialog_id, part);
  read_tolerances(part);
  display_current_op_group(dialog_id);
  show_no_geometry_yet(dialog_id);
  read_saved_coordinate_systems(part);
}

void saveValues(int dialog_id) {
  tag_t part = UF_ASSEM_ask_work_part();
  write_option_settings(dialog_id, part);
  write_saved_coordinate_systems(part);
}

}  // namespace hlm
