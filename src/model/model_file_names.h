// The remembered model file of each kind: design, stock and fixture.
#pragma once

#include <optional>
#include <string>

#include "session/model_kinds.h"

namespace hlm {

// A non-empty path is remembered for the kind; an empty one forgets it.
void set_model_file_name(ModelKind kind, const std::string& path);
std::optional<std::string> get_model_file_name(ModelKind kind);
void reset_model_file_names();

}  // namespace hlm
