/*
 * Draws one setup view as an SVG. A first pass over every model and path point finds each axis's
 * range, and one scale is chosen from those ranges. Each of the two panels then maps points with
 * that scale and draws the stock, fixture and design triangles, followed by the feed and rapid
 * moves and each path's start. A legend of roles, move kinds and toolpath file names closes the
 * picture, and finish() returns the text.
 */
#include "export_preview/setup_picture.h"

#include <algorithm>
#include <array>
#include <limits>

#include "export_check/findings.h"
#include "export_preview/svg_document.h"

namespace hlm::preview {

namespace {

constexpr double kPanelWidth = 460.0;
constexpr double kPanelHeight = 380.0;
constexpr double kMargin = 40.0;
constexpr double kTop = 70.0;  // room for the caption

const char* colour_of(readers::ModelRole role) {
  switch (role) {
    case readers::ModelRole::kStock:
      return kStockColour;
    case readers::ModelRole::kFixture:
      return kFixtureColour;
    case readers::ModelRole::kDesign:
      return kDesignColour;
  }
  // Reached only for a role value outside the three cases above.
  return kStockColour;
}

// The two coordinates a panel shows: top (x, y), front (x, z).
struct Panel {
  const char* title;
  // across and up index a point's coordinates: 0 is x, 1 is y and 2 is z.
  int across;
  int up;
  double left;  // pixel column of the panel's left edge
};

struct Range {
  // Starts with low above high, so the first add() sets both ends.
  double low = std::numeric_limits<double>::max();
  double high = std::numeric_limits<double>::lowest();
  void add(double v) {
    low = std::min(low, v);
    high = std::max(high, v);
  }
  // An empty or flat range counts as 1, so the scale below never divides by zero.
  double size() const { return high > low ? high - low : 1.0; }
};

}  // namespace

std::string setup_picture_svg(const SetupView& view, const std::string& units) {
  std::array<Range, 3> range;
  for (const ModelTriangles& model : view.models)
    for (const auto& t : model.triangles)
      for (const Vec3& p : t)
        for (int k = 0; k < 3; ++k) range[k].add(p[k]);
  for (const MotionPath& path : view.paths)
    for (const MotionSegment& segment : path.segments)
      for (const Vec3& p : segment.points)
        for (int k = 0; k < 3; ++k) range[k].add(p[k]);
  // An axis with no points gets 0 for both ends. The scale below is the smallest fit of x across
  // and of y and z upward: ranges of 200, 100 and 50 give min(460/200, 380/100, 380/50) = 2.3 px
  // per unit.
  for (Range& r : range)
    if (r.low > r.high) r.low = r.high = 0;
  // One scale for both panels, so that they can be compared.
  const double scale = std::min({kPanelWidth / range[0].size(), kPanelHeight / range[1].size(),
                                 kPanelHeight / range[2].size()});

  // The picture is two panels and three margins wide, 2 * 460 + 3 * 40 = 1040, and 70 + 380 + 40 +
  // 40 = 530 high, with the last 40 holding the legend.
  const double width = 2 * kPanelWidth + 3 * kMargin;
  const double height = kTop + kPanelHeight + kMargin + 40;
  SvgDocument svg(width, height, "Setup in " + view.name);
  svg.text({12, 22}, "Setup in " + view.name, "start", 16, "fill:#222;font-weight:bold");
  svg.text({12, 40},
           "origin (" + check::number_text(view.frame.origin[0]) + ", " +
               check::number_text(view.frame.origin[1]) + ", " +
               check::number_text(view.frame.origin[2]) + "), " + units + ", scale " +
               check::number_text(scale) + " px per " + units,
           "start", 11, "fill:#555");

  // The front panel starts after the first panel and a second margin, at 2 * 40 + 460 = 540.
  const Panel panels[] = {{"top view (X right, Y up)", 0, 1, kMargin},
                          {"front view (X right, Z up)", 0, 2, 2 * kMargin + kPanelWidth}};
  for (const Panel& panel : panels) {
    // SVG y grows downward, so the up coordinate is subtracted from the panel's bottom edge; a
    // point at both ranges' low ends lands on the panel's bottom-left corner.
    auto at = [&](const Vec3& p) -> Point2 {
      return {panel.left + (p[panel.across] - range[panel.across].low) * scale,
              kTop + kPanelHeight - (p[panel.up] - range[panel.up].low) * scale};
    };
    svg.text({panel.left, kTop - 8}, panel.title, "start", 12);
    svg.rectangle({panel.left - 4, kTop - 4},
                  {panel.left + kPanelWidth + 4, kTop + kPanelHeight + 4},
                  "fill:none;stroke:#ddd;stroke-width:1");
    // Stock first, then fixture, then design, so that the design shows on top.
    for (readers::ModelRole role :
         {readers::ModelRole::kStock, readers::ModelRole::kFixture, readers::ModelRole::kDesign}) {
      for (const ModelTriangles& model : view.models) {
        if (model.role != role) continue;
        // Each model gets its own group, named after its role.
        svg.open_group(readers::model_role_name(role));
        const std::string style = std::string("fill:") + colour_of(role) +
                                  ";fill-opacity:0.12;stroke:" + colour_of(role) +
                                  ";stroke-opacity:0.35;stroke-width:0.5";
        for (const auto& t : model.triangles) svg.polygon({at(t[0]), at(t[1]), at(t[2])}, style);
        svg.close_group();
      }
    }
    svg.open_group("motion");
    const std::string rapid =
        std::string("stroke:") + kRapidColour + ";stroke-width:1.2;stroke-dasharray:5,3";
    const std::string feed = std::string("stroke:") + kFeedColour + ";stroke-width:1.6";
    for (const MotionPath& path : view.paths) {
      for (const MotionSegment& segment : path.segments) {
        if (segment.kind == readers::MoveKind::kArc) {
          // The arc's own curve, not its chord.
          std::vector<Point2> points;
          for (const Vec3& p : segment.points) points.push_back(at(p));
          svg.polygon(points, "fill:none;" + feed, false);
        } else {
          // Other segments are drawn straight from their first point to their last, so each
          // segment needs at least one point.
          svg.line(at(segment.points.front()), at(segment.points.back()),
                   segment.kind == readers::MoveKind::kRapid ? rapid : feed);
        }
      }
      // A path's start, when it has one, is marked with a dot of radius 3.
      if (path.start) svg.circle(at(*path.start), 3, std::string("fill:") + kFeedColour);
    }
    svg.close_group();
  }
  // Legend.
  double x = kMargin;
  // The legend row sits one margin below the panels; each role sample takes 90 px and each move
  // sample 80.
  const double y = kTop + kPanelHeight + kMargin;
  for (readers::ModelRole role :
       {readers::ModelRole::kStock, readers::ModelRole::kFixture, readers::ModelRole::kDesign}) {
    svg.rectangle({x, y - 10}, {x + 14, y + 2},
                  std::string("fill:") + colour_of(role) + ";fill-opacity:0.5");
    svg.text({x + 20, y}, readers::model_role_name(role), "start", 12);
    x += 90;
  }
  svg.line({x, y - 4}, {x + 24, y - 4}, std::string("stroke:") + kFeedColour + ";stroke-width:2");
  svg.text({x + 30, y}, "feed", "start", 12);
  x += 80;
  svg.line({x, y - 4}, {x + 24, y - 4},
           std::string("stroke:") + kRapidColour + ";stroke-width:2;stroke-dasharray:5,3");
  svg.text({x + 30, y}, "rapid", "start", 12);
  x += 80;
  std::string files;
  for (const MotionPath& path : view.paths)
    if (files.find(path.file) == std::string::npos)
      files += (files.empty() ? "" : ", ") + path.file;
  svg.text({x, y}, files.empty() ? "no toolpath" : files, "start", 11, "fill:#555");
  return svg.finish();
}

}  // namespace hlm::preview
