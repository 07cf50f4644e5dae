// The model list: the stock (always), the fixture and the design, each with
// its model file, or the stock's default box.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "common/paths_and_files.h"
#include "model/model_file_names.h"
#include "model/model_file_options.h"
#include "toolpath/process_options.h"
#include "user_file/user_file_run.h"
#include "user_file/user_file_sections.h"

namespace hlm {

namespace {

// The lines of a model file block; each kind indents them its own way.
struct ModelFileLines {
  // open_stl and open_poly carry a "%s" hole for the model file path; normals is written only
  // after open_stl, and write_model_file picks the units and close lines from the run.
  std::string_view open_stl, normals, open_poly;
  std::string_view units_mm, units_inch;
  std::string_view visible, colour, collision, position, rotation;
  std::string_view close_stl, close_poly;
};

// The user-file block of a model kind: the lines that open and describe the
// model, and its file block.
struct ModelBlock {
  // name carries a "%s" hole for the machine component and is used only when the component is
  // present and non-empty; default_name is the fixed fallback, and file holds the kind's model
  // file block.
  ModelKind kind;
  std::string_view begin, type, name, default_name, visible, colour;
  ModelFileLines file;
};

// Used for the stock's head in every run; its file lines are used only when the stock has a model
// file, otherwise write_stock falls back to the default stock block.
const ModelBlock kStock = {
    ModelKind::kStock,
    "\t\t\t\t\t\t  BEGIN_MODEL\n",
    "\t\t\t\t\t\t    TYPE      = STOCK\n",
    "\t\t\t\t\t\t    NAME      = %s\n",
    "\t\t\t\t\t\t    NAME      = Stock\n",
    "\t\t\t\t\t\t    VISIBLE   = ALL_VISIBLE\n",
    "\t\t\t\t\t\t    COLOR_INDEX = 6\n",
    {"\t\t\t\t\t  BEGIN_STL_FILE (%s)\n", "\t\t\t\t\t\t  NORMALS    = OUTWARD\n",
     "\t\t\t\t\t\tBEGIN_POLY_FILE (%s)\n", "\t\t\t\t\t\t      UNITS     = MILLIMETER\n",
     "\t\t\t\t\t\t      UNITS     = INCH\n", "\t\t\t\t\t\t      VISIBLE_FLAG   = TRUE\n",
     "\t\t\t\t\t\t      COLOR_INDEX    = 0\n", "\t\t\t\t\t\t      COLLISION      = YES\n",
     "\t\t\t\t\t\t      POSITION  = 0 0 0\n", "\t\t\t\t\t\t      ROTATION  = 0 0 0\n",
     "\t\t\t\t\t\tEND_STL_FILE\n", "\t\t\t\t\t\tEND_POLY_FILE\n"},
};

const ModelBlock kFixture = {
    ModelKind::kFixture,
    "\t \t\t\t\t\t  BEGIN_MODEL\n",
    "\t\t\t\t\t\t    TYPE      = FIXTURE\n",
    "\t\t\t\t\t\t    NAME      = %s\n",
    "\t\t\t\t\t\t    NAME      = Fixture\n",
    "\t\t\t\t\t\t    VISIBLE   = ALL_VISIBLE\n",
    "\t\t\t\t\t\t    COLOR_INDEX = 5\n",
    {"\t\t\t\t\t\t\t\tBEGIN_STL_FILE (%s)\n", "\t\t\t\t\t\t\t\t  NORMALS    = OUTWARD\n",
     "\t\t\t\t\t\t\t\tBEGIN_POLY_FILE (%s)\n", "\t\t\t\t\t\t      UNITS     = MILLIMETER\n",
     "\t\t\t\t\t\t      UNITS     = INCH\n", "\t\t\t\t\t\t      VISIBLE_FLAG = TRUE\n",
     "\t\t\t\t\t\t      COLOR_INDEX  = 0\n", "\t\t\t\t\t\t      COLLISION    = YES\n",
     "\t\t\t\t\t\t      POSITION  = 0 0 0\n", "\t\t\t\t\t\t      ROTATION  = 0 0 0\n",
     "\t\t\t\t\t\t\t\tEND_STL_FILE\n", "\t\t\t\t\t\t\t\tEND_POLY_FILE\n"},
};

const ModelBlock kDesign = {
    ModelKind::kDesign,
    "\t\t\t\t\t\t  BEGIN_MODEL\n",
    "\t\t\t\t\t\t    TYPE      = DESIGN\n",
    "\t\t\t\t\t\t    NAME      = %s\n",
    "\t\t\t\t\t\t    NAME      = Design\n",
    "\t\t\t\t\t\t    VISIBLE   = TV_VISIBLE\n",
    "\t\t\t\t\t\t    COLOR_INDEX = 4\n",
    {"\t\t\t\t\t\t    BEGIN_STL_FILE (%s)\n", "\t\t\t\t\t        NORMALS    = OUTWARD\n",
     "\t\t\t\t\t\t    BEGIN_POLY_FILE (%s)\n", "\t\t\t\t\t\t      UNITS     = MILLIMETER\n",
     "\t\t\t\t\t\t      UNITS     = INCH\n", "\t\t\t\t\t\t    VISIBLE_FLAG = TRUE\n",
     "\t\t\t\t  \t\t    COLOR_INDEX  = 0\n", "\t\t\t\t  \t\t    COLLISION    = YES\n",
     "\t\t\t\t\t\t    POSITION  = 0 0 0\n", "\t\t\t\t\t\t    ROTATION  = 0 0 0\n",
     "\t\t\t\t\t\tEND_STL_FILE\n", "\t\t\t\t\t\tEND_POLY_FILE\n"},
};

// write_model_head writes these after the colour line for every kind, so each model sits at the
// origin unrotated; the default stock's measured position and rotation go only inside its
// BEGIN_BLOCK.
constexpr std::array<std::string_view, 3> kModelPlacement = {
    "\t\t\t\t\t\t    DRAW_MODE = SHADED\n",
    "\t\t\t\t\t\t    POSITION  = 0 0 0\n",
    "\t\t\t\t\t\t    ROTATION  = 0 0 0\n",
};

// The remembered model file of the kind, when it still exists.
std::optional<std::string> existing_model_file(ModelKind kind) {
  // A remembered name whose file no longer exists counts as no file: a fixture or design is then
  // left out of the list, and the stock falls back to the default box unless the run is
  // in-process.
  auto path = get_model_file_name(kind);
  if (!path || hlm_file_exists(*path) == 0) return std::nullopt;
  return path;
}

void write_model_head(UsrText& out, const ModelBlock& kind, const ModelEntry& model) {
  out.put(kind.begin);
  out.put(kind.type);
  // An empty component counts as none, so a stock with component "" is written as "NAME      =
  // Stock".
  if (model.component && !model.component->empty())
    out.put(kind.name, {*model.component});
  else
    out.put(kind.default_name);
  out.put(kind.visible);
  out.put(kind.colour);
  out.put_all(kModelPlacement);
}

void write_model_file(UsrText& out, const ModelFileLines& lines, const std::string& path,
                      const UsrRun& run) {
  // The open and close lines follow the same flag, so an STL block always ends with END_STL_FILE
  // and a poly block with END_POLY_FILE; only STL gets the NORMALS line.
  if (run.stl_models) {
    out.put(lines.open_stl, {path});
    out.put(lines.normals);
  } else {
    out.put(lines.open_poly, {path});
  }
  // units 1 gives MILLIMETER, and any other value gives INCH.
  out.put(run.metric() ? lines.units_mm : lines.units_inch);
  out.put_all(
      std::array{lines.visible, lines.colour, lines.collision, lines.position, lines.rotation});
  out.put(run.stl_models ? lines.close_stl : lines.close_poly);
}

void write_stock(UsrText& out, const UsrRun& run) {
  const ModelEntry& stock = run.models.stock;
  write_model_head(out, kStock, stock);
  // The stock model is written in every run. With a model file, that file is written. Otherwise
  // the default stock block is written when gather_models asked for one, and it is a unit box at
  // the origin when the measurement failed. For an in-process run without a file, only the head
  // lines appear.
  if (stock.file)
    write_model_file(out, kStock.file, *stock.file, run);
  else if (run.models.default_stock)
    write_default_stock_block(out, run.models.stock_box);
  out.put("\t\t\t\t\t\t  END_MODEL\n");
}

// Fixture and design appear only with a model file.
void write_optional_model(UsrText& out, const ModelBlock& kind, const ModelEntry& model,
                          const UsrRun& run) {
  if (!model.file) return;
  write_model_head(out, kind, model);
  write_model_file(out, kind.file, *model.file, run);
  out.put("\t\t\t\t\t\t  END_MODEL\n");
}

}  // namespace

ModelList gather_models(const UsrRun& run, tag_t part) {
  ModelList models;
  models.stock = {get_process_stock_name(), existing_model_file(ModelKind::kStock)};
  // The in-process file brings its own stock.
  models.default_stock = !models.stock.file && !run.in_process;
  // The part is measured only when the default block will be written, so the host's box zone and
  // the error message on failure happen only then; a failed measurement leaves stock_box empty.
  if (models.default_stock) models.stock_box = measure_default_stock(part);
  models.fixture = {get_process_fixture_name(), existing_model_file(ModelKind::kFixture)};
  models.design = {get_process_design_name(), existing_model_file(ModelKind::kDesign)};
  return models;
}

// Writes the model list.
void write_model_section(UsrText& out, const UsrRun& run) {
  // Stock comes first, then fixture and design, each of those only when it has a model file.
  out.put("MODEL_LIST\t\t\tMODELLST\tBEGIN_MODEL_LIST\n");
  write_stock(out, run);
  write_optional_model(out, kFixture, run.models.fixture, run);
  write_optional_model(out, kDesign, run.models.design, run);
  out.put("\t\t\t\t\t\tEND_MODEL_LIST\n");
}

}  // namespace hlm
