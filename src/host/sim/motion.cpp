/*
 * Converts between a motion and a list of points, and reports whether any move tilts the tool.
 * Spindle and coolant records are skipped by both ends and tilted.
 */
#include "motion.h"

namespace hlm::sim {

Motion Motion::from_points(const std::vector<MotionVec>& points) {
  Motion motion;
  motion.records.reserve(points.size());
  for (const MotionVec& point : points) {
    Move move;
    move.end = point;
    motion.records.emplace_back(move);
  }
  return motion;
}

std::vector<MotionVec> Motion::ends() const {
  std::vector<MotionVec> points;
  for (const MotionRecord& record : records) {
    if (const Move* move = std::get_if<Move>(&record)) points.push_back(move->end);
  }
  return points;
}

bool Motion::tilted() const {
  for (const MotionRecord& record : records) {
    // The axis is compared to +Z exactly, component by component.
    if (const Move* move = std::get_if<Move>(&record); move && move->axis != kToolAxisZ) {
      return true;
    }
  }
  return false;
}

}  // namespace hlm::sim
