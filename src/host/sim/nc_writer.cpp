// The G-code program: absolute positions in each operation's MCS, feed
// rates modal within an operation, arcs in a principal plane as G2/G3 and
// any other arc as lines within the part's chord tolerance.
#include <cmath>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "arc_geometry.h"
#include "toolpath_text.h"
#include "toolpath_writers.h"
#include "uf_part.h"

namespace hlm::sim {

namespace {

// The chord tolerance of a part that gives none, in its units.
constexpr double kMetricChordTolerance = 0.01;
constexpr double kInchChordTolerance = 0.0005;
constexpr double kPlaneAgreement = 1e-9;

std::string fixed4(double value) { return toolpath_decimal(value, 4); }

std::string axis_words(const Vec3& p) {
  return "X" + fixed4(p[0]) + " Y" + fixed4(p[1]) + " Z" + fixed4(p[2]);
}

double chord_tolerance() {
  const Part& part = *session().part;
  if (part.chord_tolerance > 0) return part.chord_tolerance;
  return part.units == UF_PART_METRIC ? kMetricChordTolerance : kInchChordTolerance;
}

// A principal plane: its word, the index of its normal axis and the two
// offset words that place the centre.
struct Plane {
  const char* word;
  int normal_axis;
  std::array<int, 2> offsets;
};

constexpr Plane kPlanes[] = {{"G17", 2, {0, 1}}, {"G18", 1, {0, 2}}, {"G19", 0, {1, 2}}};
constexpr char kOffsetLetters[] = {'I', 'J', 'K'};

const Plane* principal_plane(const Vec3& normal) {
  for (const Plane& plane : kPlanes) {
    bool along = true;
    for (int i = 0; i < 3; ++i) {
      if (i != plane.normal_axis && std::abs(normal[i]) > kPlaneAgreement) along = false;
    }
    if (along) return &plane;
  }
  return nullptr;
}

class OperationWriter {
 public:
  OperationWriter(const Node& operation, const OutputScale& scale, double tolerance,
                  std::string& out)
      : operation_(operation), scale_(scale), tolerance_(tolerance), out_(out) {}

  void write() {
    for (const MotionRecord& record : operation_.motion.records) {
      if (const Move* move = std::get_if<Move>(&record)) {
        this->move(*move);
      } else if (const Spindle* spindle = std::get_if<Spindle>(&record)) {
        out_ += "S" + fixed4(spindle->speed) + (spindle->clockwise ? " M3\n" : " M4\n");
      } else if (const Coolant* coolant = std::get_if<Coolant>(&record)) {
        out_ += coolant->on ? "M8\n" : "M9\n";
      }
    }
  }

 private:
  void move(const Move& move) {
    switch (move.kind) {
      case MoveKind::kPoint:
        line(position_ ? "G1 " : "G0 ", move.end, "");
        break;
      case MoveKind::kRapid:
        line("G0 ", move.end, "");
        break;
      case MoveKind::kFeed:
        line("G1 ", move.end, rate_word(move.rate));
        break;
      case MoveKind::kArc:
        arc(move);
        break;
    }
    position_ = move.end;
  }

  void line(const char* word, const Vec3& end, const std::string& rate) {
    out_ += word + axis_words(scale_.apply(end)) + rate + "\n";
  }

  // " F<rate>" when the rate differs from the one in effect.
  std::string rate_word(double rate) {
    const double written = rate * scale_.factor;
    if (rate_ == written) return "";
    rate_ = written;
    return " F" + fixed4(written);
  }

  void arc(const Move& move) {
    const Vec3 start = position_.value_or(move.end);
    const auto geometry = measure_arc(start, move);
    const Plane* plane = principal_plane(move.arc.normal);
    if (!geometry || plane == nullptr) {
      // A plane G-code cannot name: lines within the chord tolerance.
      const std::vector<Vec3> points =
          geometry ? arc_chord_points(move, *geometry, tolerance_) : std::vector<Vec3>{move.end};
      for (const Vec3& point : points) line("G1 ", point, rate_word(move.rate));
      return;
    }
    // G3 turns counterclockwise looking down the plane's positive axis.
    const double sense =
        (move.arc.clockwise ? -1.0 : 1.0) * (move.arc.normal[plane->normal_axis] > 0 ? 1 : -1);
    const Vec3 offset = scale_.apply({move.arc.centre[0] - start[0], move.arc.centre[1] - start[1],
                                      move.arc.centre[2] - start[2]});
    std::string words = std::string(plane->word) + (sense > 0 ? " G3 " : " G2 ") +
                        axis_words(scale_.apply(move.end));
    for (int axis : plane->offsets) {
      words += std::string(" ") + kOffsetLetters[axis] + fixed4(offset[axis] + 0.0);
    }
    out_ += words + rate_word(move.rate) + "\n";
  }

  const Node& operation_;
  const OutputScale& scale_;
  const double tolerance_;
  std::string& out_;
  std::optional<double> rate_;  // as last written in this operation
  std::optional<Vec3> position_;
};

}  // namespace

std::string nc_text(const std::vector<const Node*>& operations, const std::string& post,
                    OutputUnits units) {
  const OutputScale scale = scale_for(units);
  const double tolerance = chord_tolerance();
  std::string out = "%\n(POST " + gcode_comment_name(post) + ")\n";
  out += units == OutputUnits::kMetric ? "G90 G21\n" : "G90 G20\n";
  std::optional<std::string> loaded;
  for (const Node* operation : operations) {
    out += "(OPERATION " + gcode_comment_name(operation->name) + ")\n";
    if (const Tool* tool = tool_of(*operation)) {
      const std::string number = toolpath_whole_number(tool_number(*tool));
      if (loaded != number) out += "T" + number + " M6\n";
      loaded = number;
    }
    OperationWriter(*operation, scale, tolerance, out).write();
  }
  out += "M30\n%\n";
  return out;
}

}  // namespace hlm::sim
