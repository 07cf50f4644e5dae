// Toolpaths: every feed move has a rate above zero, arcs keep their radius,
// tool axes are unit vectors, and no rapid move ends inside the stock.
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "export_check/check_steps.h"
#include "export_check/model_placement.h"
#include "readers/toolpath_placement.h"

namespace hlm::check {

namespace {

using readers::MoveKind;
using readers::ToolpathMove;
using readers::Vec3;

// The files hold four decimals: a radius measured from written numbers may
// differ from the written one by a few of the last digit.
constexpr double kWrittenDigits = 2e-4;
// Share of the arc's radius allowed as error, added to kWrittenDigits in arc(): a radius of 10
// allows 1e-5 + 2e-4 = 2.1e-4.
constexpr double kRadiusShare = 1e-6;
// How far a tool axis's length may stray from 1 before the move is reported.
constexpr double kUnitAgreement = 1e-5;

double norm(const Vec3& v) { return std::sqrt(dot(v, v)); }

// The distance of `p` from the arc's axis through its centre.
double radius_at(const Vec3& p, const readers::ArcPath& arc) {
  // A zero-length axis falls back to Z instead of dividing by zero. For example, p = (3, 4, 5)
  // with the centre at the origin and axis (0, 0, 2) normalises the axis to (0, 0, 1). The part
  // along the axis is 5 and the rest is (3, 4, 0), so the radius is 5.
  const double length = norm(arc.axis);
  const Vec3 axis = length > 0
                        ? Vec3{arc.axis[0] / length, arc.axis[1] / length, arc.axis[2] / length}
                        : Vec3{0, 0, 1};
  const Vec3 d = minus(p, arc.centre);
  const double along = dot(d, axis);
  return norm(minus(d, {axis[0] * along, axis[1] * along, axis[2] * along}));
}

// The stock's points in the part: its model files' triangles and its
// default box.
std::vector<Vec3> stock_points(const ExportRead& read) {
  std::vector<Vec3> points;
  for (const ModelRead& model : read.models) {
    // Only stock models whose file was read contribute, and each triangle vertex is placed into
    // the part by its own entry.
    if (!model.content || model.entry->role != readers::ModelRole::kStock) continue;
    for (const readers::ModelTriangle& t : model.content->triangles)
      for (const Vec3& v : t.vertices) points.push_back(place_model_point(*model.entry, v));
  }
  if (read.user) {
    for (const readers::ModelEntry& entry : read.user->models) {
      if (!entry.box || entry.role != readers::ModelRole::kStock) continue;
      const Bounds b = stock_box_bounds(*entry.box);
      // Bit 0 of i picks the x side, bit 1 the y side and bit 2 the z side, so the eight values
      // give the box's eight corners; i = 5 is (high x, low y, high z).
      for (int i = 0; i < 8; ++i)
        points.push_back({i & 1 ? b.high[0] : b.low[0], i & 2 ? b.high[1] : b.low[1],
                          i & 4 ? b.high[2] : b.low[2]});
    }
  }
  return points;
}

// One instance checks every toolpath in turn. The stock points are gathered once at construction
// and shared by every file, while the counters and the last position belong to one file at a time.
class ToolpathChecker {
 public:
  ToolpathChecker(const ExportRead& read, FindingSink& sink)
      : read_(read), sink_(sink), stock_(stock_points(read)) {}

  void check(const ToolpathRead& toolpath) {
    // position_ is cleared once per file, not per operation, so an arc that opens an operation is
    // measured from the previous operation's last point.
    file_ = &toolpath.entry->file;
    position_.reset();
    // Without a user file or a resolved orientation there is no placement, and the
    // rapid-into-stock test is skipped for the whole file.
    const std::optional<readers::Placement> orient =
        read_.user ? readers::orient_placement(toolpath.entry->orient, *read_.user) : std::nullopt;
    std::vector<const std::vector<ToolpathMove>*> operations;
    if (const auto* cls = std::get_if<readers::ClsFile>(&toolpath.content)) {
      for (const readers::ClsOperation& op : cls->operations) {
        std::optional<readers::Placement> placement;
        // In a CLS file, each operation's machine system is placed within the file's orientation.
        if (orient) placement = readers::msys_placement(op.msys).within(*orient);
        operation(op.moves, placement);
      }
    } else if (const auto* nc = std::get_if<readers::NcProgram>(&toolpath.content)) {
      for (const readers::NcOperation& op : nc->operations) operation(op.moves, orient);
    } else {
      return;
    }
    // A file that has feed moves but no rate anywhere gets this one warning instead of one error
    // per move.
    if (feed_moves_ > 0 && rated_moves_ == 0)
      sink_.warning(*file_, 0,
                    "the toolpath gives no feed rates: the verifier cannot time its cuts or "
                    "optimise its feeds");
    // Moves without a rate become errors only when some other move in the file did give a rate.
    for (const std::uint64_t line : unrated_lines_)
      if (rated_moves_ > 0) sink_.error(*file_, line, "a feed move with no feed rate in effect");
    feed_moves_ = rated_moves_ = 0;
    unrated_lines_.clear();
    last_bad_rate_.reset();
  }

 private:
  void operation(const std::vector<ToolpathMove>& moves,
                 const std::optional<readers::Placement>& placement) {
    std::optional<Bounds> stock;
    if (placement) stock = stock_in(*placement);
    for (const ToolpathMove& move : moves) {
      // Only rapids take part in the stock test; every other kind, arcs included, counts as a feed
      // move.
      if (move.kind == MoveKind::kRapid) {
        if (stock) rapid(move, *stock);
      } else {
        rate(move);
      }
      // An arc needs the previous end point to measure its start radius, so an arc that is a
      // file's first move is not checked.
      if (move.kind == MoveKind::kArc && move.arc && position_) arc(move);
      // The tool axis is checked on every move, rapids included.
      if (std::abs(norm(move.tool_axis) - 1) > kUnitAgreement)
        sink_.error(*file_, move.line,
                    "the tool axis (" + number_text(move.tool_axis[0]) + ", " +
                        number_text(move.tool_axis[1]) + ", " + number_text(move.tool_axis[2]) +
                        ") is not a unit vector");
      // This is set after the checks so that the next arc sees this end as its start.
      position_ = move.position;
    }
  }

  void rate(const ToolpathMove& move) {
    ++feed_moves_;
    if (!move.rate) {
      unrated_lines_.push_back(move.line);
      return;
    }
    ++rated_moves_;
    // A rate at or below zero that equals the last one reported is not reported again, even when
    // good rates came between, so a run of one bad rate gives one error.
    if (*move.rate > 0 || last_bad_rate_ == *move.rate) return;
    last_bad_rate_ = *move.rate;
    sink_.error(*file_, move.line,
                "the feed rate " + number_text(*move.rate) + " is not above zero");
  }

  void arc(const ToolpathMove& move) {
    const readers::ArcPath& arc = *move.arc;
    const double start = radius_at(*position_, arc);
    const double end = radius_at(move.position, arc);
    // Both ends must lie within this tolerance of the written radius, measured about the arc's
    // axis rather than as a plain distance from the centre.
    const double allowed = kRadiusShare * arc.radius + kWrittenDigits;
    if (std::abs(start - arc.radius) > allowed || std::abs(end - arc.radius) > allowed)
      sink_.error(*file_, arc.line,
                  "the arc's radius " + number_text(arc.radius) + " disagrees with its start (" +
                      number_text(start) + " from the centre) or its end (" + number_text(end) +
                      ")");
  }

  // Inside the stock's box seen from the toolpath's frame, below its top.
  void rapid(const ToolpathMove& move, const Bounds& stock) {
    const Vec3& p = move.position;
    // A point must be more than the written precision inside every face, so a rapid that ends on
    // the stock's surface is not reported.
    const double slack = kWrittenDigits;
    const bool inside = p[0] > stock.low[0] + slack && p[0] < stock.high[0] - slack &&
                        p[1] > stock.low[1] + slack && p[1] < stock.high[1] - slack &&
                        p[2] > stock.low[2] + slack && p[2] < stock.high[2] - slack;
    if (inside)
      sink_.warning(*file_, move.line,
                    "a rapid move ends inside the stock, " + number_text(stock.high[2] - p[2]) +
                        " below its top");
  }

  std::optional<Bounds> stock_in(const readers::Placement& placement) const {
    // With no stock points there is no box, and rapids are then not tested.
    if (stock_.empty()) return std::nullopt;
    constexpr double kBig = std::numeric_limits<double>::max();
    // Starting from the extreme values lets the first point set both bounds. The result is the
    // axis-aligned box of the stock's points in the toolpath frame, which is larger than the stock
    // when that frame is turned.
    Bounds b{{kBig, kBig, kBig}, {-kBig, -kBig, -kBig}};
    for (const Vec3& point : stock_) {
      const Vec3 p = placement.point_in_frame(point);
      for (int k = 0; k < 3; ++k) {
        b.low[k] = std::min(b.low[k], p[k]);
        b.high[k] = std::max(b.high[k], p[k]);
      }
    }
    return b;
  }

  const ExportRead& read_;
  FindingSink& sink_;
  const std::vector<Vec3> stock_;
  const std::string* file_ = nullptr;
  std::optional<Vec3> position_;
  std::size_t feed_moves_ = 0, rated_moves_ = 0;
  std::vector<std::uint64_t> unrated_lines_;
  std::optional<double> last_bad_rate_;
};

}  // namespace

void check_toolpaths(const ExportRead& read, CheckReport& report) {
  FindingSink sink(report.findings, Group::kToolpaths);
  ToolpathChecker checker(read, sink);
  for (const ToolpathRead& toolpath : read.toolpaths) checker.check(toolpath);
}

}  // namespace hlm::check
