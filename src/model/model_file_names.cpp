// The remembered model file of each kind.
#include "model/model_file_names.h"

#include <array>

namespace hlm {
namespace {

// One optional per kind, indexed by model_kind_index; an empty optional means no file is
// remembered, which is the state both an empty path and reset_model_file_names leave.
std::array<std::optional<std::string>, kModelKinds.size()> model_files;

}  // namespace

void set_model_file_name(ModelKind kind, const std::string& path) {
  auto& slot = model_files[model_kind_index(kind)];
  if (path.empty()) {
    slot.reset();
  } else {
    slot = path;
  }
}

std::optional<std::string> get_model_file_name(ModelKind kind) {
  return model_files[model_kind_index(kind)];
}

void reset_model_file_names() {
  for (auto& slot : model_files) slot.reset();
}

}  // namespace hlm
