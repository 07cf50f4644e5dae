// The settings that travel with the part as its string attributes: read into
// the dialog and the option modules when the main dialog opens, written back
// at the end of every run.
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "coordinate_systems.h"
#include "dialog_values.h"
#include "dllist.h"
#include "hlmoptions.h"
#include "hlmprocess.h"
#include "hlmverify.h"
#include "maketpfile.h"
#include "model_files.h"
#include "part_attributes.h"
#include "str.h"
#include "uf_part.h"

using hlm::parse_double;
using hlm::parse_int;

namespace {

constexpr const char* kSource = "hlmverify";

hlm::DialogRef main_dialog(int dialog_id) { return {dialog_id, kSource}; }

struct int_setting {
  const char* title;
  int (*get)();
  void (*set)(int);
};

// Written with "%d" and read with "%d", in this order.
constexpr std::array<int_setting, 8> kIntSettings = {{
    {"HLMFileType", get_output_file_type, set_output_file_type},
    {"HLMFileFormat", get_output_file_format, set_output_file_format},
    {"HLMFileCoordinate", get_output_file_coordinate, set_output_file_coordinate},
    {"HLMProcessMode", get_process_mode, set_process_mode},
    {"HLMProcessCutMode", get_process_cut_mode, set_process_cut_mode},
    {"HLMProcessToolpathType", get_process_tp_type, set_process_tp_type},
    {"HLMProcessMachineType", get_process_machine_type, set_process_machine_type},
    {"HLMProcessOpMode", get_process_op_mode, set_process_op_mode},
}};

struct text_setting {
  const char* title;
  std::optional<std::string> (*get)();
  void (*set)(const char*);  // null: written, never read back
};

// Assigned when the getter has a text, deleted otherwise; in the order they
// are written. Those with a setter are read back in the same order.
constexpr std::array<text_setting, 7> kTextSettings = {{
    {"HLMProcessOpLibname", get_process_op_lib, set_process_op_lib},
    {"HLMProcessStockName", get_process_stock_name, nullptr},
    {"HLMProcessFixtureName", get_process_fixture_name, nullptr},
    {"HLMProcessDesignName", get_process_design_name, nullptr},
    {"HLMPartFilename", [] { return get_model_file_name("Part"); },
     [](const char* path) { set_model_file_name("Part", path); }},
    {"HLMStockFilename", [] { return get_model_file_name("Stock"); },
     [](const char* path) { set_model_file_name("Stock", path); }},
    {"HLMFixtureFilename", [] { return get_model_file_name("Fixture"); },
     [](const char* path) { set_model_file_name("Fixture", path); }},
}};

struct tolerance_setting {
  const char* title;
  const char* kind;
};

constexpr std::array<tolerance_setting, 3> kToleranceSettings = {{
    {"HLMFilePartTol", "Part"},
    {"HLMFileBlankTol", "Stock"},
    {"HLMFileFixtureTol", "Fixture"},
}};

constexpr const char* kWcsCount = "HLMWcsNum";
constexpr int kWcsRows = 4;  // rows 1-3 the rotation, row 4 the origin
constexpr int kGeometryButtons = 3;

std::string wcs_title(int entry, int row) {
  return "HLMWcsValue" + std::to_string(entry) + "_" + std::to_string(row);
}

// Settings are written with every status reported at the writer's line, and
// read judged by the result alone.
void assign(tag_t part, const std::string& title, const std::string& value,
            hlm::Where where = hlm::Where::current()) {
  hlm::assign_string_attribute({part, kSource}, title, value, where);
}

void delete_attribute(tag_t part, const std::string& title,
                      hlm::Where where = hlm::Where::current()) {
  hlm::delete_string_attribute({part, kSource}, title, where);
}

std::optional<std::string> read_part_attribute(tag_t part, const std::string& title) {
  return hlm::read_string_attribute({part, kSource, false}, title);
}

// --- reading ----------------------------------------------------------------

void read_text_into_dialog(int dialog_id, tag_t part) {
  std::optional<std::string> directory = read_part_attribute(part, "HLMOutputDir");
  set_string(main_dialog(dialog_id), "OUTPUT_DIR", directory ? *directory : get_output_dir(part));
  std::optional<std::string> base = read_part_attribute(part, "HLMBaseFileName");
  set_string(main_dialog(dialog_id), "FILE_NAME", base ? *base : default_base_name(part));
}

void read_option_settings(tag_t part) {
  for (const text_setting& setting : kTextSettings) {
    if (setting.set == nullptr) continue;
    if (auto text = read_part_attribute(part, setting.title)) setting.set(text->c_str());
  }
  for (const int_setting& setting : kIntSettings) {
    auto text = read_part_attribute(part, setting.title);
    if (auto value = text ? parse_int(*text) : std::nullopt) setting.set(*value);
  }
}

void read_template_toggle(int dialog_id, tag_t part) {
  auto text = read_part_attribute(part, "HLMUserTemplateTls");
  if (auto value = text ? parse_int(*text) : std::nullopt) {
    set_integer(main_dialog(dialog_id), "TOGGLE_TLS", *value);
  }
}

void read_tolerances(tag_t part) {
  for (const tolerance_setting& setting : kToleranceSettings) {
    auto text = read_part_attribute(part, setting.title);
    if (auto value = text ? parse_double(*text) : std::nullopt) {
      set_output_file_tolerance(setting.kind, *value);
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

void read_saved_coordinate_systems(tag_t part) {
  auto text = read_part_attribute(part, kWcsCount);
  std::optional<int> count = text ? parse_int(*text) : std::nullopt;
  if (!count || *count <= 0) return;
  free_wcs_list();
  dl_head* list = get_wcs_list();
  for (int entry = 0; entry < *count; ++entry) {
    auto name = read_part_attribute(part, wcs_title(entry, 0));
    if (!name || name->empty()) continue;
    auto saved = std::make_unique<wcs_entry>();
    saved->name = *name;
    for (int row = 1; row <= kWcsRows; ++row) {
      if (auto values = read_part_attribute(part, wcs_title(entry, row))) {
        read_wcs_row(*values, &saved->matrix[(row - 1) * 3]);
      }
    }
    insert_tail(list, saved.release());
  }
}

void show_no_geometry_yet(int dialog_id) {
  // The sensitivities are set without reports.
  const hlm::DialogRef dialog = unreported(main_dialog(dialog_id));
  for (int button = 0; button < kGeometryButtons; ++button) {
    set_subitem_sensitivity(dialog, "GEOMETRYBUTTONS", button, false);
  }
  set_sensitivity(dialog, "FILE_OPTIONS", true);
}

// --- writing ----------------------------------------------------------------

void write_option_settings(int dialog_id, tag_t part) {
  for (const int_setting& setting : kIntSettings) {
    assign(part, setting.title, std::to_string(setting.get()));
  }
  if (auto toggle = ask_integer(main_dialog(dialog_id), "TOGGLE_TLS")) {
    assign(part, "HLMUserTemplateTls", std::to_string(*toggle));
  }
  for (const tolerance_setting& setting : kToleranceSettings) {
    assign(part, setting.title, dfmt(get_output_file_tolerance(setting.kind), 6));
  }
  for (const text_setting& setting : kTextSettings) {
    if (auto text = setting.get()) {
      assign(part, setting.title, *text);
    } else {
      delete_attribute(part, setting.title);
    }
  }
}

void delete_old_coordinate_systems(tag_t part) {
  auto text = read_part_attribute(part, kWcsCount);
  if (!text) return;
  int old_count = parse_int(*text).value_or(0);
  delete_attribute(part, kWcsCount);
  for (int entry = 0; entry < old_count; ++entry) {
    for (int row = 0; row <= kWcsRows; ++row) delete_attribute(part, wcs_title(entry, row));
  }
}

void write_saved_coordinate_systems(tag_t part) {
  delete_old_coordinate_systems(part);
  const dl_head* list = get_wcs_list();
  int count = element_count(list);
  if (count <= 0) return;
  assign(part, kWcsCount, std::to_string(count));
  int entry = 0;
  for (dl_element* e = first_element(list); e != nullptr; e = next_element(e), ++entry) {
    const wcs_entry& saved = *static_cast<const wcs_entry*>(e);
    assign(part, wcs_title(entry, 0), saved.name);
    for (int row = 1; row <= kWcsRows; ++row) {
      const double* values = &saved.matrix[(row - 1) * 3];
      assign(part, wcs_title(entry, row),
             dfmt(values[0], 6) + "," + dfmt(values[1], 6) + "," + dfmt(values[2], 6));
    }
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
