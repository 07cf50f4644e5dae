/*
 * Places model-file geometry into the part: each point gets the file block's rotation and position
 * when the model has a file, then the model entry's own. The placed triangles, or a model's stock
 * box, are reduced to axis-aligned low/high bounds.
 */
#include "export_check/model_placement.h"

#include <algorithm>

#include "common/frames_and_angles.h"

namespace hlm::check {

namespace {

readers::Vec3 rotate_and_move(const readers::Vec3& p, const readers::Vec3& rotation,
                              const readers::Vec3& position) {
  Vec3 v{p[0], p[1], p[2]};
  // An all-zero rotation skips the three rotations; any other rotation applies X first, then Y,
  // then Z, before the move.
  if (rotation != readers::Vec3{0, 0, 0})
    v = zrotate(rotation[2], yrotate(rotation[1], xrotate(rotation[0], v)));
  return {v[0] + position[0], v[1] + position[1], v[2] + position[2]};
}

void extend(Bounds& b, const readers::Vec3& p) {
  for (int k = 0; k < 3; ++k) {
    b.low[k] = std::min(b.low[k], p[k]);
    b.high[k] = std::max(b.high[k], p[k]);
  }
}

}  // namespace

readers::Vec3 place_model_point(const readers::ModelEntry& model, const readers::Vec3& point) {
  readers::Vec3 p = point;
  if (model.file) p = rotate_and_move(p, model.file->rotation, model.file->position);
  return rotate_and_move(p, model.rotation, model.position);
}

std::optional<Bounds> placed_bounds(const readers::ModelEntry& model,
                                    const readers::ModelFile& file) {
  if (file.triangles.empty()) return std::nullopt;
  const readers::Vec3 first = place_model_point(model, file.triangles.front().vertices[0]);
  // Seeding with the first placed vertex, not default zeros, keeps the origin out of the box
  // unless a vertex lies there.
  Bounds b{first, first};
  for (const readers::ModelTriangle& t : file.triangles)
    for (const readers::Vec3& v : t.vertices) extend(b, place_model_point(model, v));
  return b;
}

Bounds stock_box_bounds(const readers::StockBox& box) {
  Bounds b{box.position, box.position};
  extend(b, {box.position[0] + box.size[0], box.position[1] + box.size[1],
             box.position[2] + box.size[2]});
  return b;
}

}  // namespace hlm::check
