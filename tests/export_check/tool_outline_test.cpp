// Tool outlines as the records describe them: the extent of each shape, the
// arcs turning the shorter way, a SWEEP turned by its axes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "export_check/tool_outline.h"

namespace {

using hlm::check::flatten;
using hlm::check::ToolOutline;
using hlm::readers::CutterShape;
using hlm::readers::Point2;
using hlm::readers::Profile;
using hlm::readers::ProfileStep;
using hlm::readers::StandardShape;
using hlm::readers::ToolType;

struct Extent {
  double x0, x1, y0, y1;
};

Extent extent_of(const ToolOutline& outline) {
  const std::vector<Point2> points = flatten(outline, 0.5);
  Extent e{points[0].first, points[0].first, points[0].second, points[0].second};
  for (const Point2& p : points) {
    e.x0 = std::min(e.x0, p.first);
    e.x1 = std::max(e.x1, p.first);
    e.y0 = std::min(e.y0, p.second);
    e.y1 = std::max(e.y1, p.second);
  }
  return e;
}

CutterShape standard(std::vector<double> values, const char* type = nullptr) {
  CutterShape c;
  c.standard = StandardShape{std::move(values), std::nullopt, 7};
  if (type) c.cutter_type = type;
  return c;
}

TEST(ToolOutline, StandardListsGiveTheirShapes) {
  // A bull-nose end mill: radius 6, corner 2, length 75, flat bottom.
  const auto bull =
      hlm::check::standard_outline(standard({12, 2, 0, 0, 0, 0, 75, 0, 0, 0}), ToolType::kMilling);
  ASSERT_TRUE(bull);
  const Extent b = extent_of(*bull);
  EXPECT_DOUBLE_EQ(b.x1, 6.0);
  EXPECT_DOUBLE_EQ(b.y1, 75.0);
  EXPECT_DOUBLE_EQ(b.y0, 0.0);
  ASSERT_EQ(bull->steps.size(), 4u);  // corner start, corner arc, top corner, axis
  ASSERT_TRUE(bull->steps[1].arc);
  EXPECT_DOUBLE_EQ(bull->steps[1].arc->centre.first, 4.0);
  EXPECT_DOUBLE_EQ(bull->steps[1].arc->centre.second, 2.0);
  EXPECT_TRUE(bull->steps[1].arc->counter_clockwise);

  // A drill: point angle 118 gives the tip angle 31; its corner sits at
  // radius 4 and height 4 tan 31.
  const auto drill =
      hlm::check::standard_outline(standard({8, 0, 0, 4, 31, 0, 50}), ToolType::kMilling);
  ASSERT_TRUE(drill);
  EXPECT_NEAR(drill->steps[0].to.second, 4.0 * std::tan(31.0 * std::numbers::pi / 180.0), 1e-12);
  EXPECT_DOUBLE_EQ(extent_of(*drill).x1, 4.0);

  // A 90 degree bottom and a bottom above the length give no outline.
  EXPECT_FALSE(hlm::check::standard_outline(standard({8, 0, 0, 4, 90, 0, 50}), ToolType::kMilling));
  EXPECT_FALSE(
      hlm::check::standard_outline(standard({80, 0, 0, 4, 60, 0, 50}), ToolType::kMilling));

  // A button insert is its circle; a standard insert has its edges of length
  // H in the directions B and A.
  const auto button = hlm::check::standard_outline(
      standard({6, 0, 0, 0, 0, -90, 0}, "BUTTON INSERT"), ToolType::kTurning);
  ASSERT_TRUE(button && button->circle_radius);
  EXPECT_DOUBLE_EQ(*button->circle_radius, 3.0);
  const auto insert =
      hlm::check::standard_outline(standard({0, 0, 0, 0, 90, 0, 10}), ToolType::kTurning);
  ASSERT_TRUE(insert);
  const Extent i = extent_of(*insert);
  EXPECT_NEAR(i.x1, 10.0, 1e-12);
  EXPECT_NEAR(i.y1, 10.0, 1e-12);
  EXPECT_NEAR(i.x0, 0.0, 1e-12);
}

TEST(ToolOutline, ProfilesFollowTheirPointsAndShorterArcs) {
  Profile sor;
  sor.steps = {{ProfileStep::Kind::kPoints, {{0, 0}, {4, 0}}, {}, 0, 1},
               {ProfileStep::Kind::kArc, {}, {4, 1}, 1, 2},
               {ProfileStep::Kind::kPoints, {{5, 1}, {5, 60}, {0, 60}}, {}, 0, 3}};
  const ToolOutline outline = hlm::check::profile_outline(sor);
  ASSERT_EQ(outline.steps.size(), 4u);
  ASSERT_TRUE(outline.steps[1].arc);
  EXPECT_TRUE(outline.steps[1].arc->counter_clockwise);
  const Extent e = extent_of(outline);
  EXPECT_DOUBLE_EQ(e.x1, 5.0);
  EXPECT_DOUBLE_EQ(e.y1, 60.0);
  EXPECT_GE(e.y0, 0.0);  // the corner arc stays above the bottom

  // A SWEEP turned by XAXIS (0,0,1) and ZAXIS (-1,0,0): (z, x) = (8, 1.5)
  // lies at X -1.5, Z 8.
  Profile sweep;
  sweep.kind = Profile::Kind::kSweep;
  sweep.steps = {{ProfileStep::Kind::kPoints, {{0, 0}, {8, 1.5}, {8, -1.5}, {0, 0}}, {}, 0, 1}};
  sweep.x_axis = hlm::readers::Vec3{0, 0, 1};
  sweep.z_axis = hlm::readers::Vec3{-1, 0, 0};
  const ToolOutline turned = hlm::check::profile_outline(sweep);
  EXPECT_DOUBLE_EQ(turned.steps[0].to.first, -1.5);
  EXPECT_DOUBLE_EQ(turned.steps[0].to.second, 8.0);
}

}  // namespace
