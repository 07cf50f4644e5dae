/*
 * Draws one tool to scale as SVG. outline_of turns the record into a ToolOutline, and silhouette
 * flattens it, mirroring a revolved profile about the axis. A Box of everything drawn then sets
 * the Mapping from tool units to pixels. The holder is clipped to a window around the cutter
 * before it joins that box, so a long shank cannot shrink the scale. Elements are drawn holder,
 * cutter, axis, dimensions, radius labels, gauge point, and later ones paint over earlier ones. A
 * record without an outline gets a small fixed picture with its name instead.
 */
#include "export_preview/tool_picture.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "export_check/findings.h"
#include "export_check/tool_outline.h"
#include "export_preview/svg_document.h"

namespace hlm::preview {

namespace {

using check::number_text;
using check::ToolOutline;

constexpr const char* kDimensionStyle = "stroke:#222;stroke-width:1;fill:none";
constexpr const char* kAxisStyle = "stroke:#888;stroke-width:1;stroke-dasharray:8,3,2,3;fill:none";
constexpr const char* kGaugeStyle = "stroke:#d62728;stroke-width:2;fill:none";

// Starts empty; the first point sets both corners, and each later point widens them.
struct Box {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty = true;
  void add(Point2 p) {
    if (empty) {
      x0 = x1 = p.first;
      y0 = y1 = p.second;
      empty = false;
      return;
    }
    x0 = std::min(x0, p.first);
    x1 = std::max(x1, p.first);
    y0 = std::min(y0, p.second);
    y1 = std::max(y1, p.second);
  }
};

// Tool coordinates (y up) to picture pixels (y down).
struct Mapping {
  Box box;
  double scale = 1.0;
  // Moves box.x0 to the left margin and box.y1 to the top margin, flipping y: with x0=-5, y1=20
  // and scale 10, the point (0,0) maps to (170,320).
  Point2 operator()(Point2 p) const {
    return {kToolPictureMargin + (p.first - box.x0) * scale,
            kToolPictureMargin + (box.y1 - p.second) * scale};
  }
};

std::string shape_name(const readers::ToolEntry& tool) {
  // Dereferences the cutter without a check; it is only called after outline_of has found one.
  const readers::CutterShape& c = *tool.cutter;
  if (c.profile)
    return c.profile->kind == readers::Profile::Kind::kSor ? "SOR profile" : "SWEEP insert outline";
  if (c.cutter_type == "BUTTON INSERT") return "button insert";
  if (c.standard)
    return "STANDARD list of " + std::to_string(c.standard->values.size()) + " values";
  return "no shape";
}

std::optional<ToolOutline> outline_of(const readers::ToolEntry& tool) {
  if (!tool.cutter) return std::nullopt;
  // A profile takes precedence; otherwise the standard outline is built, treating a tool without a
  // type as milling.
  if (tool.cutter->profile) return check::profile_outline(*tool.cutter->profile);
  return check::standard_outline(*tool.cutter, tool.type.value_or(readers::ToolType::kMilling));
}

// The drawn silhouette: a milling profile with its mirror image.
std::vector<Point2> silhouette(const ToolOutline& outline) {
  std::vector<Point2> points = check::flatten(outline, 1.0);
  // Only revolved outlines are mirrored; turning outlines are drawn as flattened.
  if (outline.kind != ToolOutline::Kind::kRevolved) return points;
  const std::size_t half = points.size();
  // Appends the mirror image in reverse order, so the polygon runs out along one side and back
  // along the other: (0,0),(5,0),(5,10) gains (-5,10),(-5,0),(-0,0).
  for (std::size_t i = half; i-- > 0;) points.push_back({-points[i].first, points[i].second});
  return points;
}

// The radii of the outline's arcs with the point each ends at.
std::vector<std::pair<double, Point2>> arc_labels(const ToolOutline& outline) {
  std::vector<std::pair<double, Point2>> labels;
  // A circular outline gets no arc labels; its radius is written at its centre instead.
  if (outline.circle_radius) return labels;
  for (const check::OutlineStep& step : outline.steps)
    if (step.arc) labels.emplace_back(step.arc->radius, step.to);
  return labels;
}

std::string unit_word(const readers::ToolEntry& tool) {
  return tool.units == readers::LengthUnits::kInch ? "inch" : "mm";
}

void draw_unavailable(SvgDocument& svg, const readers::ToolEntry& tool) {
  svg.text({20, 30}, tool.name, "start", 16, "fill:#222;font-weight:bold");
  svg.text({20, 60}, "The record's shape cannot be drawn: its values are unset or do not", "start");
  svg.text({20, 78}, "form an outline (hlmhost check says which).", "start");
}

// A horizontal dimension between x0 and x1 (tool units) at pixel height y.
void horizontal_dimension(SvgDocument& svg, const Mapping& m, double x0, double x1, double y,
                          const std::string& label) {
  // Only the x of the mapped points is used, so the y passed in does not matter.
  const double a = m({x0, 0}).first, b = m({x1, 0}).first;
  svg.line({a, y}, {b, y}, kDimensionStyle);
  svg.line({a, y - 5}, {a, y + 5}, kDimensionStyle);
  svg.line({b, y - 5}, {b, y + 5}, kDimensionStyle);
  svg.text({(a + b) / 2, y + 17}, label);
}

// A vertical dimension between y0 and y1 (tool units) at pixel column x.
void vertical_dimension(SvgDocument& svg, const Mapping& m, double y0, double y1, double x,
                        const std::string& label, std::string_view anchor) {
  // Only the y of the mapped points is used; the label sits 8 px toward the anchored side, about
  // centred on the span.
  const double a = m({0, y0}).second, b = m({0, y1}).second;
  svg.line({x, a}, {x, b}, kDimensionStyle);
  svg.line({x - 5, a}, {x + 5, a}, kDimensionStyle);
  svg.line({x - 5, b}, {x + 5, b}, kDimensionStyle);
  svg.text({anchor == "start" ? x + 8 : x - 8, (a + b) / 2 + 4}, label, anchor);
}

}  // namespace

std::string tool_picture_svg(const readers::ToolEntry& tool, const ToolPictureOptions& options) {
  const std::optional<ToolOutline> outline = outline_of(tool);
  // An outline with no steps and no circle radius cannot be drawn either.
  if (!outline || (outline->steps.empty() && !outline->circle_radius)) {
    SvgDocument svg(520, 110, "Tool " + tool.name);
    draw_unavailable(svg, tool);
    return svg.finish();
  }
  const bool milling = outline->kind == ToolOutline::Kind::kRevolved;
  const std::vector<Point2> cutter = silhouette(*outline);
  Box cutter_box;
  for (const Point2& p : cutter) cutter_box.add(p);
  Box box = cutter_box;
  // The holder is drawn as far as it stays near the insert: a long shank
  // would shrink the insert to a speck.
  std::optional<check::HolderRectangle> holder;
  bool holder_cut = false;
  if (tool.holder) {
    holder = check::holder_rectangle(*tool.holder);
    // reach is the cutter's larger extent, and the window grows the cutter box by it on every
    // side: a 10 by 4 cutter keeps 10 units of holder around it.
    const double reach = std::max(cutter_box.x1 - cutter_box.x0, cutter_box.y1 - cutter_box.y0);
    const check::HolderRectangle window{{cutter_box.x0 - reach, cutter_box.y0 - reach},
                                        {cutter_box.x1 + reach, cutter_box.y1 + reach}};
    const check::HolderRectangle whole = *holder;
    holder->low = {std::max(whole.low.first, window.low.first),
                   std::max(whole.low.second, window.low.second)};
    holder->high = {std::min(whole.high.first, window.high.first),
                    std::min(whole.high.second, window.high.second)};
    // True when clipping moved any corner of the holder.
    holder_cut = !(holder->low == whole.low && holder->high == whole.high);
    // A clipped rectangle with no positive width or height means the holder lies wholly outside
    // the window.
    if (holder->low.first < holder->high.first && holder->low.second < holder->high.second) {
      box.add(holder->low);
      box.add(holder->high);
    } else {
      holder.reset();  // wholly outside the window
    }
  }
  std::optional<Point2> gauge;
  if (tool.gauge_point)
    gauge = Point2{milling ? 0.0 : (*tool.gauge_point)[0], (*tool.gauge_point)[2]};
  if (gauge) box.add(*gauge);

  Mapping m;
  m.box = box;
  // The floor of 1e-9 keeps a flat box from dividing by zero.
  const double w = std::max(box.x1 - box.x0, 1e-9), h = std::max(box.y1 - box.y0, 1e-9);
  // The fitted scale is the smaller of 420/w and 480/h: w=10, h=40 gives min(42, 12) = 12 px per
  // unit.
  m.scale = options.pixels_per_unit.value_or(std::min(420.0 / w, 480.0 / h));
  // The picture is never narrower than 460 px, even when the drawing is.
  SvgDocument svg(std::max(w * m.scale + 2 * kToolPictureMargin, 460.0),
                  h * m.scale + 2 * kToolPictureMargin, "Tool " + tool.name);

  svg.text({12, 22}, tool.name, "start", 16, "fill:#222;font-weight:bold");
  svg.text({12, 40},
           std::string(milling ? "milling" : "turning") + ", " + shape_name(tool) + ", " +
               unit_word(tool) + ", scale " + number_text(m.scale) + " px per " + unit_word(tool),
           "start", 11, "fill:#555");

  if (holder) {
    svg.open_group("holder");
    // Passes (low x, high y) and (high x, low y) because the mapping flips y, so the high y lands
    // at the rectangle's top.
    svg.rectangle(m({holder->low.first, holder->high.second}),
                  m({holder->high.first, holder->low.second}),
                  std::string("fill:") + kHolderColour + ";stroke:none");
    svg.close_group();
    svg.text(m({holder->low.first, holder->high.second}),
             holder_cut ? "holder (cut short)" : "holder", "start", 11, "fill:#555");
  }
  std::vector<Point2> pixels;
  for (const Point2& p : cutter) pixels.push_back(m(p));
  svg.open_group("cutter");
  svg.polygon(pixels, std::string("fill:") + kCutterColour + ";stroke:none");
  svg.close_group();
  // The axis spans the whole box height, holder and gauge point included.
  if (milling) svg.line(m({0, box.y0}), m({0, box.y1}), kAxisStyle);

  // Dimensions: the cutter's width and height, the flute length, the radii.
  const double below = m({0, box.y0}).second + 28;
  const double right = m({box.x1, 0}).first + 24;
  const double left = m({box.x0, 0}).first - 24;
  const double width = cutter_box.x1 - cutter_box.x0, height = cutter_box.y1 - cutter_box.y0;
  horizontal_dimension(svg, m, cutter_box.x0, cutter_box.x1, below,
                       (milling ? "diameter " : "width ") + number_text(width));
  vertical_dimension(svg, m, cutter_box.y0, cutter_box.y1, right,
                     (milling ? "length " : "height ") + number_text(height), "start");
  // The flute length is dimensioned from y = 0 on the left, and only for milling tools with a
  // positive length.
  if (tool.cutter->flute_length && *tool.cutter->flute_length > 0 && milling)
    vertical_dimension(svg, m, 0, *tool.cutter->flute_length, left,
                       "flute " + number_text(*tool.cutter->flute_length), "end");
  if (outline->circle_radius)
    svg.text(m({0, 0}), "R " + number_text(*outline->circle_radius), "middle", 12, "fill:#ffffff");
  for (const auto& [radius, at] : arc_labels(*outline)) {
    const Point2 p = m(at);
    // Each radius gets a short leader up and to the right of the arc's end point.
    svg.line(p, {p.first + 14, p.second - 10}, kDimensionStyle);
    svg.text({p.first + 16, p.second - 12}, "R " + number_text(radius), "start", 11);
  }
  if (gauge) {
    const Point2 g = m(*gauge);
    svg.open_group("gauge-point");
    svg.circle(g, 6, kGaugeStyle);
    svg.line({g.first - 10, g.second}, {g.first + 10, g.second}, kGaugeStyle);
    svg.line({g.first, g.second - 10}, {g.first, g.second + 10}, kGaugeStyle);
    // The label gives the gauge point in tool units, not pixels.
    svg.text({g.first + 12, g.second - 8},
             "gauge point (" + number_text(gauge->first) + ", " + number_text(gauge->second) + ")",
             "start", 11, "fill:#d62728");
    svg.close_group();
  }
  return svg.finish();
}

}  // namespace hlm::preview
