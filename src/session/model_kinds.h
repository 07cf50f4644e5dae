// The three kinds of model the plug-in exports, and everything that names
// them: the label the user sees, the model file suffix, the tolerance item
// of the Model File Options dialog and the part attributes of the tolerance
// and the model file. One table, so that a kind cannot be half known.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace hlm {

// In the order of the main dialog's geometry icons ("ICONS" 0, 1, 2).
enum class ModelKind { kDesign, kStock, kFixture };

inline constexpr std::array<ModelKind, 3> kModelKinds = {ModelKind::kDesign, ModelKind::kStock,
                                                         ModelKind::kFixture};

struct ModelKindNames {
  std::string_view label;                // "Part": the selection prompt
  std::string_view default_base;         // "HLMPart": the file's base when no base is given
  std::string_view suffix;               // "dsn": the model file's suffix
  const char* tolerance_item;            // the Model File Options item of its tolerance
  std::string_view tolerance_attribute;  // the part attribute of its tolerance
  std::string_view file_attribute;       // the part attribute of its model file
};

// The names of a kind.
constexpr ModelKindNames model_kind_names(ModelKind kind) {
  switch (kind) {
    case ModelKind::kDesign:
      return {"Part", "HLMPart", "dsn", "PART_TOL", "HLMFilePartTol", "HLMPartFilename"};
    case ModelKind::kStock:
      return {"Stock", "HLMStock", "stk", "BLANK_TOL", "HLMFileBlankTol", "HLMStockFilename"};
    case ModelKind::kFixture:
      return {"Fixture",     "HLMFixture",        "fxt",
              "FIXTURE_TOL", "HLMFileFixtureTol", "HLMFixtureFilename"};
  }
  return {};  // not reached: the switch names every kind
}

// The kind of a geometry icon; nullopt for a value that names none.
constexpr std::optional<ModelKind> model_kind_of_icon(int icon) {
  if (icon < 0 || icon >= static_cast<int>(kModelKinds.size())) return std::nullopt;
  return kModelKinds[static_cast<std::size_t>(icon)];
}

// The position of the kind in kModelKinds, for tables indexed by kind.
constexpr std::size_t model_kind_index(ModelKind kind) { return static_cast<std::size_t>(kind); }

}  // namespace hlm
