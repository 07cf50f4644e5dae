// Where a model file's triangles stand in the part: the file block's
// ROTATION and POSITION, then the model's own, each rotation taken as the
// user file writes its angles (about X, then Y, then Z, in degrees).
#pragma once

#include <optional>

#include "readers/model_file.h"
#include "readers/user_file_reader.h"

namespace hlm::check {

// A model file's point placed in the part.
readers::Vec3 place_model_point(const readers::ModelEntry& model, const readers::Vec3& point);

struct Bounds {
  readers::Vec3 low{};
  readers::Vec3 high{};
};

// The box around the placed triangles; nullopt without triangles.
std::optional<Bounds> placed_bounds(const readers::ModelEntry& model,
                                    const readers::ModelFile& file);
// The default stock box of a model without a file.
Bounds stock_box_bounds(const readers::StockBox& box);

}  // namespace hlm::check
