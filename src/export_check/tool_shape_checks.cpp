// Tool shapes: the numbers of each record are plausible and its outline is
// one simple closed outline (for a milling profile: once turned about the
// axis). Values the tool-describing program left unset arrive as -939.
#include <algorithm>
#include <cmath>
#include <string>

#include "export_check/check_steps.h"
#include "export_check/tool_outline.h"

namespace hlm::check {

namespace {

using readers::quoted;

// Values are compared to it exactly, so only a value equal to -939 counts as unset.
constexpr double kNotSet = -939.0;

// The names of the STANDARD values, by position.
constexpr const char* kStandardNames[] = {
    "diameter D",    "corner radius R1", "corner centre E1", "corner centre F1", "tip angle A",
    "taper angle B", "length H",         "upper radius R2",  "upper centre E2",  "upper centre F2"};

// Checks one tool record and reports each finding under the tool's name; run() calls the steps in
// order, and errors_ and unset_, carried between them, decide whether the outline tests run.
class ShapeChecker {
 public:
  ShapeChecker(const std::string& file, const readers::ToolEntry& tool, FindingSink& sink)
      : file_(file), tool_(tool), sink_(sink) {}

  void run();

 private:
  std::string named(const std::string& text) const {
    return "tool " + quoted(tool_.name) + ": " + text;
  }
  void error(std::uint64_t line, const std::string& text) {
    // Only errors count; warnings never hold back the outline test.
    ++errors_;
    sink_.error(file_, line, named(text));
  }
  void warning(std::uint64_t line, const std::string& text) {
    sink_.warning(file_, line, named(text));
  }
  void unset(std::uint64_t line, const std::string& what) {
    error(line, what + " is not set (-939 written into the record)");
  }

  void check_unset_values();
  void check_milling_standard(const readers::StandardShape& s, std::optional<double> flute);
  void check_turning_standard(const readers::CutterShape& c, const readers::StandardShape& s);
  void check_profile(const readers::Profile& profile, std::optional<double> flute);
  void check_outline(const ToolOutline& outline, std::uint64_t line, bool revolved);
  void check_holder(const readers::HolderBlock& holder);

  const std::string& file_;
  const readers::ToolEntry& tool_;
  FindingSink& sink_;
  bool unset_ = false;  // a value is -939: the outline is not tested
  int errors_ = 0;      // errors found so far: the outline is tested only without
};

void ShapeChecker::check_unset_values() {
  auto vec_unset = [](const readers::Vec3& v) {
    return std::find(v.begin(), v.end(), kNotSet) != v.end();
  };
  // The gauge point, flute length and holder only produce findings here; unlike the STANDARD and
  // profile values they do not set unset_, but their errors still count in errors_.
  if (tool_.gauge_point && vec_unset(*tool_.gauge_point))
    unset(tool_.gauge_line, "the gauge point");
  if (!tool_.cutter) return;
  const readers::CutterShape& c = *tool_.cutter;
  if (c.flute_length == kNotSet) unset(c.line, "the flute length");
  if (c.standard) {
    // One finding for the line, naming every value that is not set.
    std::string names;
    std::size_t count = 0;
    for (std::size_t i = 0; i < c.standard->values.size(); ++i) {
      if (c.standard->values[i] != kNotSet) continue;
      // Positions are one-based in the message, and positions past the tenth reuse the last name:
      // with values 3 and 7 unset the finding reads STANDARD values 3 (corner centre E1), 7
      // (length H) are not set.
      names += std::string(names.empty() ? "" : ", ") + std::to_string(i + 1) + " (" +
               kStandardNames[std::min<std::size_t>(i, 9)] + ")";
      ++count;
    }
    if (c.standard->thickness == kNotSet) {
      names += std::string(names.empty() ? "" : ", ") + "the THICKNESS";
      ++count;
    }
    if (count > 0) {
      unset_ = true;
      error(c.standard->line, std::string("STANDARD ") + (count == 1 ? "value " : "values ") +
                                  names + (count == 1 ? " is" : " are") +
                                  " not set (-939 written into the record)");
    }
  }
  if (c.profile) {
    for (const readers::ProfileStep& step : c.profile->steps) {
      // One finding per step, even when several of its values are unset.
      bool found =
          step.radius == kNotSet || step.centre.first == kNotSet || step.centre.second == kNotSet;
      for (const readers::Point2& p : step.points)
        found = found || p.first == kNotSet || p.second == kNotSet;
      if (!found) continue;
      unset_ = true;
      unset(step.line,
            step.kind == readers::ProfileStep::Kind::kArc ? "an ARC value" : "a profile point");
    }
  }
  if (tool_.holder && (vec_unset(tool_.holder->lengths) || vec_unset(tool_.holder->origin)))
    unset(tool_.holder->line, "a holder value");
}

void ShapeChecker::check_milling_standard(const readers::StandardShape& s,
                                          std::optional<double> flute) {
  const StandardValues v = standard_values(s);
  const std::uint64_t line = s.line;
  const double half = v.diameter / 2.0;
  // These checks do not stop at the first failure, so one STANDARD line can give several errors.
  if (v.diameter <= 0) error(line, "the diameter D is " + number_text(v.diameter));
  if (v.length <= 0) error(line, "the length H is " + number_text(v.length));
  if (v.corner_radius < 0) error(line, "the corner radius R1 is " + number_text(v.corner_radius));
  if (v.upper_radius < 0) error(line, "the upper radius R2 is " + number_text(v.upper_radius));
  // A corner radius beyond half the diameter cannot fit the bottom; the comparison is skipped when
  // D itself is already wrong.
  if (v.diameter > 0 && v.corner_radius > half)
    error(line, "the corner radius R1 " + number_text(v.corner_radius) +
                    " is larger than the radius " + number_text(half));
  if (v.diameter > 0 && v.upper_radius > half)
    error(line, "the upper radius R2 " + number_text(v.upper_radius) +
                    " is larger than the radius " + number_text(half));
  if (v.tip_angle >= 90)
    error(line, "the tip angle A is " + number_text(v.tip_angle) +
                    " degrees: the bottom stands upright and the tool has no end (a point angle "
                    "of 0 written for a flat end?)");
  else if (v.tip_angle < 0)
    error(line, "the tip angle A is " + number_text(v.tip_angle) + " degrees, below 0");
  if (std::abs(v.taper_angle) >= 90)
    error(line, "the taper angle B is " + number_text(v.taper_angle) + " degrees");
  // A warning, not an error, and placed on the cutter line rather than the STANDARD line.
  if (flute && v.length > 0 && *flute > v.length)
    warning(tool_.cutter->line, "the flute length " + number_text(*flute) +
                                    " is longer than the tool (" + number_text(v.length) + ")");
  // errors_ covers every error of this tool so far, gauge, flute and holder ones included, so any
  // of them skips the outline test.
  if (errors_ == 0) {
    // With the values above in range, no outline remains for two reasons: the bottom corner
    // reaches H (D = 10, A = 45, H = 4 puts it at height 5), or the taper closes the side before
    // H.
    if (const auto outline = standard_outline(*tool_.cutter, readers::ToolType::kMilling))
      check_outline(*outline, line, true);
    else
      error(line,
            "the STANDARD values give no outline: the bottom rises above the length H or "
            "the taper closes the side");
  }
}

void ShapeChecker::check_turning_standard(const readers::CutterShape& c,
                                          const readers::StandardShape& s) {
  const StandardValues v = standard_values(s);
  const std::uint64_t line = s.line;
  if (s.thickness && *s.thickness <= 0)
    error(line, "the insert thickness is " + number_text(*s.thickness));
  // A button is a circle, so only its diameter matters; its angles and length are not checked.
  if (c.cutter_type == "BUTTON INSERT") {
    if (v.diameter <= 0) error(line, "the button diameter is " + number_text(v.diameter));
    return;
  }
  // A zero nose diameter is allowed and gives a sharp nose.
  if (v.diameter < 0) error(line, "the nose diameter is " + number_text(v.diameter));
  if (v.length <= 0) error(line, "the edge length H is " + number_text(v.length));
  // For A = 80 and B = -5 the nose angle is 85 degrees; the edges must open between 0 and 180
  // degrees to form a triangle.
  const double nose = v.tip_angle - v.taper_angle;
  if (nose <= 0 || nose >= 180) {
    error(line, "the insert's angles A " + number_text(v.tip_angle) + " and B " +
                    number_text(v.taper_angle) + " give no triangle (nose angle " +
                    number_text(nose) + " degrees)");
    return;
  }
  if (errors_ == 0) {
    // A nullopt here adds no further finding.
    if (const auto outline = standard_outline(c, readers::ToolType::kTurning))
      check_outline(*outline, line, false);
  }
}

void ShapeChecker::check_profile(const readers::Profile& profile, std::optional<double> flute) {
  // Only a SOR is turned about the axis; a SWEEP is tested as a flat closed insert.
  const bool revolved = profile.kind == readers::Profile::Kind::kSor;
  for (const readers::ProfileStep& step : profile.steps) {
    if (step.kind == readers::ProfileStep::Kind::kArc && step.radius <= 0)
      error(step.line, "the ARC radius is " + number_text(step.radius));
  }
  const ToolOutline outline = profile_outline(profile);
  // A profile with at most one point has no steps and gets no further checks.
  if (outline.steps.empty()) return;
  // Each arc must pass through the points it joins.
  readers::Point2 from = outline.start;
  for (const OutlineStep& step : outline.steps) {
    if (step.arc && step.arc->radius > 0) {
      const OutlineArc& arc = *step.arc;
      // The tolerance grows with the radius: 1e-4 up to radius 1, 2e-3 at radius 20.
      const double tolerance = 1e-4 * std::max(1.0, arc.radius);
      for (const readers::Point2& p : {from, step.to}) {
        const double distance =
            std::hypot(p.first - arc.centre.first, p.second - arc.centre.second);
        if (std::abs(distance - arc.radius) > tolerance) {
          error(step.line, "the ARC about (" + number_text(arc.centre.first) + "," +
                               number_text(arc.centre.second) + ") with radius " +
                               number_text(arc.radius) + " does not pass through (" +
                               number_text(p.first) + "," + number_text(p.second) + ")");
          // One finding per arc: once one end misses, the other is not tested.
          break;
        }
      }
    }
    // from follows the outline even past a failed arc, so later arcs are tested against their own
    // start.
    from = step.to;
  }
  if (revolved) {
    double radius = 0, height = 0;
    // Arcs are flattened first, so a bulge beyond the listed points counts toward the diameter and
    // the length.
    for (const readers::Point2& p : flatten(outline)) {
      radius = std::max(radius, p.first);
      height = std::max(height, p.second);
    }
    if (radius <= 0) error(profile.line, "the profile's diameter is " + number_text(2 * radius));
    if (height <= 0) error(profile.line, "the profile's length is " + number_text(height));
    if (flute && height > 0 && *flute > height)
      warning(tool_.cutter->line, "the flute length " + number_text(*flute) +
                                      " is longer than the tool (" + number_text(height) + ")");
  }
  // Runs only when this tool has no errors so far, the ARC and size errors just above included.
  if (errors_ == 0) check_outline(outline, profile.line, revolved);
}

// Segments ab and cd cross or touch.
bool segments_meet(readers::Point2 a, readers::Point2 b, readers::Point2 c, readers::Point2 d) {
  auto orient = [](readers::Point2 p, readers::Point2 q, readers::Point2 r) {
    const double v =
        (q.first - p.first) * (r.second - p.second) - (q.second - p.second) * (r.first - p.first);
    // The sign of the cross product: 1 for a left turn, -1 for a right turn, 0 for collinear,
    // tested exactly without tolerance.
    return (v > 0) - (v < 0);
  };
  auto within = [](readers::Point2 p, readers::Point2 q, readers::Point2 r) {
    return std::min(p.first, q.first) <= r.first && r.first <= std::max(p.first, q.first) &&
           std::min(p.second, q.second) <= r.second && r.second <= std::max(p.second, q.second);
  };
  const int o1 = orient(a, b, c), o2 = orient(a, b, d), o3 = orient(c, d, a), o4 = orient(c, d, b);
  // Each segment's ends lie on opposite sides of the other segment: a proper crossing.
  if (o1 != o2 && o3 != o4) return true;
  // Collinear cases: an end point lying on the other segment means the two touch.
  return (o1 == 0 && within(a, b, c)) || (o2 == 0 && within(a, b, d)) ||
         (o3 == 0 && within(c, d, a)) || (o4 == 0 && within(c, d, b));
}

void ShapeChecker::check_outline(const ToolOutline& outline, std::uint64_t line, bool revolved) {
  if (outline.circle_radius) return;
  std::vector<readers::Point2> points;
  // Consecutive points closer than 1e-9 are merged, so zero-length chords do not count as points
  // or segments.
  for (const readers::Point2& p : flatten(outline)) {
    if (points.empty() ||
        std::hypot(p.first - points.back().first, p.second - points.back().second) > 1e-9)
      points.push_back(p);
  }
  if (points.size() < 3) {
    error(line, "the outline has fewer than three distinct points");
    return;
  }
  const readers::Point2 first = points.front(), last = points.back();
  if (revolved) {
    for (const readers::Point2& p : points) {
      // A point more than 1e-9 left of the axis would sweep through the axis when revolved.
      if (p.first < -1e-9) {
        error(line, "the profile crosses the tool axis at (" + number_text(p.first) + "," +
                        number_text(p.second) + ")");
        return;
      }
    }
    if (std::abs(first.first) > 1e-9 || std::abs(last.first) > 1e-9) {
      error(line,
            "the profile does not start and end on the tool axis, so it is not a closed "
            "outline when revolved");
      return;
    }
    points.push_back(first);  // closed along the axis
  } else if (std::hypot(first.first - last.first, first.second - last.second) > 1e-6) {
    error(line, "the insert outline is not closed: it ends at (" + number_text(last.first) + "," +
                    number_text(last.second) + "), not at its start");
    return;
  } else {
    // The last point is set to the start exactly, so the outline closes without the gap of up to
    // 1e-6 allowed above.
    points.back() = first;
  }
  const std::size_t n = points.size() - 1;  // segments i: points[i] - points[i + 1]
  for (std::size_t i = 0; i < n; ++i) {
    // j starts at i + 2 because neighbouring segments share a point and would always meet.
    for (std::size_t j = i + 2; j < n; ++j) {
      // With four segments (a square) the pairs 0-2 and 1-3 are tested and 0-3 is skipped, as
      // those two share the start point.
      if (i == 0 && j == n - 1) continue;  // neighbours across the start
      if (segments_meet(points[i], points[i + 1], points[j], points[j + 1])) {
        error(line, std::string(revolved ? "the profile" : "the insert outline") +
                        " crosses itself near (" + number_text(points[j].first) + "," +
                        number_text(points[j].second) + ")");
        return;
      }
    }
  }
}

void ShapeChecker::check_holder(const readers::HolderBlock& holder) {
  for (std::size_t i = 0; i < 3; ++i) {
    // -939 lengths are left to check_unset_values, which already reports them.
    if (holder.lengths[i] <= 0 && holder.lengths[i] != kNotSet)
      error(holder.line,
            "holder length " + std::to_string(i + 1) + " is " + number_text(holder.lengths[i]));
  }
}

void ShapeChecker::run() {
  check_unset_values();
  if (tool_.holder) check_holder(*tool_.holder);
  // An unset STANDARD or profile value stops here, so no outline or size checks run on -939
  // numbers.
  if (!tool_.cutter || unset_) return;
  const readers::CutterShape& c = *tool_.cutter;
  // Every type other than turning is checked as milling.
  const bool milling = tool_.type != readers::ToolType::kTurning;
  if (c.standard) {
    if (milling)
      check_milling_standard(*c.standard, c.flute_length);
    else
      check_turning_standard(c, *c.standard);
  }
  // A cutter with both a STANDARD and a profile gets both checked with one errors_, so an error
  // from the STANDARD skips the profile's outline test.
  if (c.profile) check_profile(*c.profile, c.flute_length);
}

}  // namespace

void check_tool_shapes(const ExportRead& read, CheckReport& report) {
  if (!read.tools) return;
  FindingSink sink(report.findings, Group::kToolShapes);
  // A fresh checker per tool keeps errors_ and unset_ from carrying over between tools; every
  // finding is filed against the tool library.
  for (const readers::ToolEntry& tool : read.tools->tools)
    ShapeChecker(read.tool_library_name, tool, sink).run();
}

}  // namespace hlm::check
