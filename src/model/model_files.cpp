/*
 * Keeps one remembered model file path for each of three fixed labels, found by exact,
 * case-sensitive match. A non-empty path is stored and a null or empty one clears the slot. An
 * unknown label changes nothing on set and gives no path on get. Reset clears every slot.
 */
#include "model_files.h"

#include <array>

namespace {

struct ModelFileSlot {
  std::string_view kind;
  std::optional<std::string> path;
};

// One slot per model kind, addressed by its exact label.
std::array<ModelFileSlot, 3> slots = {{{"Part", {}}, {"Stock", {}}, {"Fixture", {}}}};

ModelFileSlot* find_slot(std::string_view kind) {
  for (auto& slot : slots) {
    if (slot.kind == kind) return &slot;
  }
  return nullptr;
}

}  // namespace

void set_model_file_name(std::string_view kind, const char* path) {
  ModelFileSlot* slot = find_slot(kind);
  if (!slot) return;
  if (path && *path) {
    slot->path = path;
  } else {
    slot->path.reset();
  }
}

std::optional<std::string> get_model_file_name(std::string_view kind) {
  const ModelFileSlot* slot = find_slot(kind);
  return slot ? slot->path : std::nullopt;
}

void reset_model_file_names() {
  for (auto& slot : slots) slot.path.reset();
}
