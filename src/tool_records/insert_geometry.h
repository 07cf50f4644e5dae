// Geometry that a turning tool's cutter and holder records share, computed in
// one place so the insert and its holder can never disagree.
#pragma once

#include "tool_records/tool_kinds.h"

namespace hlm {

// The standard insert (kinds 3 and 302): nose radius r, size R, the angles
// a = rad(p6) and b = rad(p5), the insert angles h and s (radians) and the
// reach K.
struct StandardInsert {
  double r = 0.0;
  double size = 0.0;
  double a = 0.0;
  double b = 0.0;
  double h = 0.0;  // rad((90 - p6 - p5) / 2)
  double s = 0.0;  // h + rad(p6)
  double K = 0.0;  // size + r * cos(s) / sin(h)
};

// The insert angles h and s from the row's angles in degrees.
void standard_insert_angles(double p5_degrees, double p6_degrees, double& h, double& s);
// The standard insert of a kind-3 or kind-302 row (302 sizes it from p14 and p3).
StandardInsert standard_insert(const ToolParams& p);

// The groove insert (kinds 4 and 401): width W, length L, angle theta
// (radians), the corner radii r1, r2 chosen by the side selector p3, and the
// profile points (z, x) of the outline.
struct GrooveProfile {
  double W = 0.0;
  double L = 0.0;
  double theta = 0.0;
  double r1 = 0.0;
  double r2 = 0.0;
  double x1 = 0.0, z1 = 0.0;
  double x2 = 0.0;
  double x3 = 0.0;
  double x4 = 0.0, z4 = 0.0;
};

GrooveProfile groove_profile(const ToolParams& p);

}  // namespace hlm
