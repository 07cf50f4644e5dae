/*
 * Computes the standard and groove insert geometry from a tool row in one place, so the cutter and
 * holder writers read the same numbers. Angles come from the row in degrees and are stored in
 * radians.
 */
#include "tool_records/insert_geometry.h"

#include <cmath>

#include "tool_records/record_text.h"

namespace hlm {

void standard_insert_angles(double p5_degrees, double p6_degrees, double& h, double& s) {
  // Both angles are taken in degrees and converted once.
  h = rad((90.0 - p6_degrees - p5_degrees) / 2.0);
  s = h + rad(p6_degrees);
}

StandardInsert standard_insert(const ToolParams& p) {
  StandardInsert insert;
  insert.r = p[1];
  // Kind 302 takes the size as p14 less half of p3; the other kinds take p3 directly.
  insert.size = kind_code(p[0]) == 302 ? p[14] - p[3] / 2.0 : p[3];
  insert.a = rad(p[6]);
  insert.b = rad(p[5]);
  standard_insert_angles(p[5], p[6], insert.h, insert.s);
  insert.K = insert.size + insert.r * std::cos(insert.s) / std::sin(insert.h);
  return insert;
}

GrooveProfile groove_profile(const ToolParams& p) {
  GrooveProfile g;
  g.W = p[1];
  g.L = p[2];
  g.theta = rad(p[8]);
  // The side selector swaps the corner radii: p3 = 1 puts p5 at the first corner and p4 at the
  // second, and any other value does the reverse.
  const bool first_side = p[3] == 1.0;
  g.r1 = first_side ? p[5] : p[4];
  g.r2 = first_side ? p[4] : p[5];
  const double half = g.W / 2.0;
  g.x1 = (half - g.r1) + g.r1 * std::cos(g.theta);
  g.z1 = g.r1 + g.r1 * std::sin(g.theta);
  g.x4 = -((half - g.r2) + g.r2 * std::cos(g.theta));
  g.z4 = g.r2 + g.r2 * std::sin(g.theta);
  g.x2 = g.x1 - (g.L - g.z1) * std::tan(g.theta);
  g.x3 = g.x4 + (g.L - g.z4) * std::tan(g.theta);
  return g;
}

}  // namespace hlm
