// The model list of the user file: the stock, fixture and design models,
// each with its model file block, or the stock's default box.
#include <string>

#include "readers/number_fields.h"
#include "readers/user_file_reader_state.h"

namespace hlm::readers {

namespace {

struct RoleName {
  std::string_view type;
  ModelRole role;
};

// Pairs each TYPE word with its role; role_type and read_model both walk this table.
constexpr RoleName kRoles[] = {
    {"STOCK", ModelRole::kStock},
    {"FIXTURE", ModelRole::kFixture},
    {"DESIGN", ModelRole::kDesign},
};

std::string_view role_type(ModelRole role) {
  for (const RoleName& r : kRoles)
    if (r.role == role) return r.type;
  // Empty for a role not in kRoles.
  return "";
}

// A nested block that opens inside a model: its kind and the text in its
// parentheses.
struct NestedBlock {
  enum class Kind { kPolygonFile, kStlFile, kStockBox };
  Kind kind;
  std::string_view inside;
};

// The three openings are tried in order, and the first match wins; inside is the text
// parenthesised_after returns.
std::optional<NestedBlock> nested_block(std::string_view line) {
  if (auto path = parenthesised_after(line, "BEGIN_POLY_FILE"))
    return NestedBlock{NestedBlock::Kind::kPolygonFile, *path};
  if (auto path = parenthesised_after(line, "BEGIN_STL_FILE"))
    return NestedBlock{NestedBlock::Kind::kStlFile, *path};
  if (auto size = parenthesised_after(line, "BEGIN_BLOCK"))
    return NestedBlock{NestedBlock::Kind::kStockBox, *size};
  return std::nullopt;
}

}  // namespace

// The closing keyword follows the file kind. NORMALS is read only for STL blocks. UNITS maps INCH
// to inch and MILLIMETER to millimetre, and stays unset when absent. Visibility and collision
// default to true, and the colour to 0.
void UserFileReader::read_model_file_block(const TextLine& begin, ModelFileKind kind,
                                           std::string_view path, ModelEntry& model) {
  const bool stl = kind == ModelFileKind::kStl;
  auto block = read_settings(stl ? "END_STL_FILE" : "END_POLY_FILE", begin, "the model file block");
  if (!block) return;
  ModelFileRef ref;
  ref.kind = kind;
  ref.path = std::string(path);
  ref.line = begin.number;
  if (ref.path.empty()) log_.at_line(begin.number, "the model file block names no file");
  if (stl) ref.normals = block->choice("NORMALS", {"OUTWARD"});
  if (auto units = block->choice("UNITS", {"MILLIMETER", "INCH"}))
    ref.units = *units == "INCH" ? LengthUnits::kInch : LengthUnits::kMillimetre;
  ref.visible = block->flag("VISIBLE_FLAG", "TRUE", "FALSE").value_or(true);
  ref.colour = block->integer("COLOR_INDEX").value_or(0);
  ref.collision = block->flag("COLLISION", "YES", "NO").value_or(true);
  ref.position = block->vector("POSITION").value_or(Vec3{});
  ref.rotation = block->vector("ROTATION").value_or(Vec3{});
  block->finish();
  // Replaces any file that an earlier block set.
  model.file = std::move(ref);
}

void UserFileReader::read_stock_box(const TextLine& begin, std::string_view size,
                                    ModelEntry& model) {
  auto block = read_settings("END_BLOCK", begin, "the stock block");
  if (!block) return;
  StockBox box;
  box.line = begin.number;
  // On a bad size the box keeps its default size.
  if (const std::optional<Vec3> v = parse_vec3_words(size))
    box.size = *v;
  else
    log_.at_line(begin.number, "BEGIN_BLOCK needs the box's three sizes");
  // These are read and discarded, since StockBox has no fields for them.
  block->flag("VISIBLE_FLAG", "TRUE", "FALSE");
  block->integer("COLOR_INDEX");
  block->flag("COLLISION", "YES", "NO");
  box.position = block->vector("POSITION").value_or(Vec3{});
  box.rotation = block->vector("ROTATION").value_or(Vec3{});
  block->finish();
  model.box = box;
}

// Nested geometry blocks are read on the spot by their own readers, while plain settings are only
// collected, and are read once END_MODEL has been found.
void UserFileReader::read_model(const TextLine& begin) {
  ModelEntry model;
  model.line = begin.number;
  SettingBlock settings(log_, "the model", begin.number);
  const bool closed = read_until("END_MODEL", begin, [&](const TextLine& line) {
    if (const std::optional<NestedBlock> nested = nested_block(line.text)) {
      // A second geometry block is logged yet still read: a second file or box replaces the first
      // of its kind, while a file and a box stay set together.
      if (model.file || model.box) {
        log_.at_line(line.number, "the model already has its geometry");
      }
      if (nested->kind == NestedBlock::Kind::kStockBox)
        read_stock_box(line, nested->inside, model);
      else
        read_model_file_block(line,
                              nested->kind == NestedBlock::Kind::kStlFile ? ModelFileKind::kStl
                                                                          : ModelFileKind::kPolygon,
                              nested->inside, model);
    } else if (const std::optional<Setting> s = setting_line(line)) {
      settings.add(*s);
    } else {
      log_.at_line(line.number, "expected \"KEY = value\" or a model file block");
    }
  });
  // An unclosed model is dropped.
  if (!closed) return;
  // TYPE is nullopt when it is missing or not one of the three words; the loop then leaves the
  // role as it was.
  std::optional<std::string> type = settings.choice("TYPE", {"STOCK", "FIXTURE", "DESIGN"});
  for (const RoleName& r : kRoles)
    if (type == r.type) model.role = r.role;
  model.name = settings.text("NAME").value_or("");
  model.visible = settings.text("VISIBLE").value_or("");
  model.colour = settings.integer("COLOR_INDEX").value_or(0);
  model.draw_mode = settings.text("DRAW_MODE").value_or("");
  model.position = settings.vector("POSITION").value_or(Vec3{});
  model.rotation = settings.vector("ROTATION").value_or(Vec3{});
  settings.finish();
  // Without a valid TYPE the model is dropped, after its other settings have been read.
  if (!type) return;
  // Only the stock goes without a model file: it may have its box or, with
  // an in-process file, nothing at all.
  if (model.role != ModelRole::kStock && !model.file)
    log_.at_line(begin.number,
                 "the " + std::string(role_type(model.role)) + " model has no model file block");
  if (model.role != ModelRole::kStock && model.box)
    log_.at_line(model.box->line, "only the stock has a BEGIN_BLOCK box");
  // A repeated role is logged, but the model is still added, so the list can hold two models of
  // one role.
  for (const ModelEntry& other : file_.models)
    if (other.role == model.role)
      log_.at_line(begin.number, "a second " + std::string(role_type(model.role)) + " model");
  file_.models.push_back(std::move(model));
}

void UserFileReader::read_model_list(const KeywordLine& k) {
  if (!opens_list(k, "BEGIN_MODEL_LIST")) return;
  const TextLine open{{}, k.line};
  read_until("END_MODEL_LIST", open, [&](const TextLine& line) {
    // Trimmed, so indented BEGIN_MODEL lines count, and blank lines are passed over.
    const std::string_view text = trim_blanks(line.text);
    if (text == "BEGIN_MODEL")
      read_model(line);
    else if (!text.empty())
      log_.at_line(line.number, quoted(text) + " does not belong in the model list");
  });
}

}  // namespace hlm::readers
