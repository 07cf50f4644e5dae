/*
 * Maps points and directions between a frame and the part, and builds frames from an MSYS, a
 * coordinate-system table entry or an ORIENT name. A Placement's axes act as the columns of a
 * rotation. point_in_part adds their weighted sum to the origin, and point_in_frame projects the
 * offset onto each axis, which undoes it when the axes are orthonormal. within chains frames, such
 * as an MSYS frame inside an ORIENT frame.
 */
#include "readers/toolpath_placement.h"

#include "common/frames_and_angles.h"

namespace hlm::readers {

namespace {

Vec3 sum(const Vec3& a, const Vec3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
Vec3 times(const Vec3& a, double s) { return {a[0] * s, a[1] * s, a[2] * s}; }

}  // namespace

Vec3 Placement::point_in_part(const Vec3& local) const {
  return sum(origin, direction_in_part(local));
}

Vec3 Placement::direction_in_part(const Vec3& local) const {
  return sum(sum(times(x, local[0]), times(y, local[1])), times(z, local[2]));
}

Vec3 Placement::point_in_frame(const Vec3& part) const {
  const Vec3 d = minus(part, origin);
  return {dot(d, x), dot(d, y), dot(d, z)};
}

Placement Placement::within(const Placement& outer) const {
  return {outer.point_in_part(origin), outer.direction_in_part(x), outer.direction_in_part(y),
          outer.direction_in_part(z)};
}

Placement msys_placement(const MachineSystem& msys) {
  return {msys.origin, msys.x_axis, msys.y_axis, cross(msys.x_axis, msys.y_axis)};
}

Placement csys_placement(const CsysEntry& csys) {
  auto turn = [&](const Vec3& v) {
    return zrotate(csys.rotation[2], yrotate(csys.rotation[1], xrotate(csys.rotation[0], v)));
  };
  return {csys.position, turn({1, 0, 0}), turn({0, 1, 0}), turn({0, 0, 1})};
}

std::optional<Placement> orient_placement(const std::string& orient, const UserFile& user) {
  // Checked before the table, so "Current" works even when the user file has no coordinate-system
  // list.
  if (orient == "Current") return Placement{};
  if (!user.coordinate_systems) return std::nullopt;
  for (const CsysEntry& csys : *user.coordinate_systems) {
    if (csys.name == orient) return csys_placement(csys);
  }
  return std::nullopt;
}

}  // namespace hlm::readers
