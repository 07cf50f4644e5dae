// The cutter-location source file: per operation its tool, its MCS and its
// records in order, positions in the MCS and the output units.
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "arc_geometry.h"
#include "toolpath_text.h"
#include "toolpath_writers.h"

namespace hlm::sim {

namespace {

// Positions, rates and radii are written with fixed4; direction components (MSYS axes, arc normals
// and tool axes) with fixed7.
std::string fixed4(double value) { return toolpath_decimal(value, 4); }
std::string fixed7(double value) { return toolpath_decimal(value, 7); }

// Commas go between items and never at either end, so {"1","2"} gives 1,2 and an empty vector
// gives an empty string.
std::string join(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) {
    if (!text.empty()) text += ',';
    text += item;
  }
  return text;
}

// Writes one operation into the shared output string; since clsf_text builds a fresh writer per
// operation, the remembered feed rate and position start empty for each operation.
class OperationWriter {
 public:
  OperationWriter(const Node& operation, const OutputScale& scale, OutputUnits units,
                  std::string& out)
      : operation_(operation),
        scale_(scale),
        rate_word_(units == OutputUnits::kMetric ? "FEDRAT/MMPM," : "FEDRAT/IPM,"),
        with_axis_(operation.motion.tilted()),
        out_(out) {}

  void write() {
    header();
    for (const MotionRecord& record : operation_.motion.records) {
      if (const Move* move = std::get_if<Move>(&record)) {
        this->move(*move);
      } else if (const Spindle* spindle = std::get_if<Spindle>(&record)) {
        out_ +=
            "SPINDL/RPM," + fixed4(spindle->speed) + (spindle->clockwise ? ",CLW\n" : ",CCLW\n");
      } else if (const Coolant* coolant = std::get_if<Coolant>(&record)) {
        out_ += coolant->on ? "COOLNT/ON\n" : "COOLNT/OFF\n";
      }
    }
    out_ += "END-OF-PATH\n";
  }

 private:
  void header() {
    const Tool* tool = tool_of(operation_);
    out_ += "TOOL PATH/" + cls_name(operation_.name) + ",TOOL," +
            (tool ? cls_name(tool->name) : "NONE") + "\n";
    if (tool != nullptr) {
      // The first tool parameter is written as a whole number, the remaining ones with fixed4.
      std::vector<std::string> data{toolpath_whole_number(tool->params[0])};
      for (std::size_t i = 1; i < tool->params.size(); ++i) data.push_back(fixed4(tool->params[i]));
      out_ += "TLDATA/" + join(data) + "\n";
      out_ += "LOADTL/" + toolpath_whole_number(tool_number(*tool)) + "\n";
    }
    // Only the origin is scaled to the output units; the first six axis components are directions
    // and are written unscaled.
    const Csys mcs = operation_mcs(operation_);
    const Vec3 origin = scale_.apply(mcs.origin);
    std::vector<std::string> msys{fixed4(origin[0]), fixed4(origin[1]), fixed4(origin[2])};
    for (std::size_t i = 0; i < 6; ++i) msys.push_back(fixed7(mcs.axes[i]));
    out_ += "MSYS/" + join(msys) + "\n";
  }

  // A point move writes only its GOTO, a rapid adds RAPID, feed and arc moves may add FEDRAT, and
  // an arc also adds CIRCLE before its GOTO. Every move's end is kept as the start of a following
  // arc.
  void move(const Move& move) {
    switch (move.kind) {
      case MoveKind::kPoint:
        break;
      case MoveKind::kRapid:
        out_ += "RAPID\n";
        break;
      case MoveKind::kFeed:
        rate(move.rate);
        break;
      case MoveKind::kArc:
        rate(move.rate);
        circle(move);
        break;
    }
    goto_record(move);
    position_ = move.end;
  }

  // FEDRAT is written only when the scaled rate differs from the last one written in this
  // operation; the first feed always writes it, since an empty rate_ compares unequal. A rapid
  // between two feeds at the same rate does not force it again.
  void rate(double rate) {
    const double written = rate * scale_.factor;
    if (rate_ == written) return;
    rate_ = written;
    out_ += rate_word_ + fixed4(written) + "\n";
  }

  // The arc turns counterclockwise about the written axis, so a clockwise
  // arc gives its normal reversed.
  void circle(const Move& move) {
    // The arc starts at the previous move's end; when the arc is the operation's first move its
    // own end is used, and a failed measurement gives radius 0.
    const auto geometry = measure_arc(position_.value_or(move.end), move);
    const double radius = geometry ? geometry->radius : 0;
    const Vec3 centre = scale_.apply(move.arc.centre);
    const double sense = move.arc.clockwise ? -1.0 : 1.0;
    const Vec3& n = move.arc.normal;
    // Adding 0.0 turns the negative zero that the sign flip makes of a 0 component into positive
    // zero, so it prints without a minus sign.
    out_ += "CIRCLE/" +
            join({fixed4(centre[0]), fixed4(centre[1]), fixed4(centre[2]),
                  fixed7(sense * n[0] + 0.0), fixed7(sense * n[1] + 0.0),
                  fixed7(sense * n[2] + 0.0), fixed4(radius * scale_.factor)}) +
            "\n";
  }

  void goto_record(const Move& move) {
    const Vec3 p = scale_.apply(move.end);
    std::vector<std::string> words{fixed4(p[0]), fixed4(p[1]), fixed4(p[2])};
    // Tool-axis components follow the position only when the operation's motion is tilted.
    if (with_axis_) {
      for (double component : move.axis) words.push_back(fixed7(component));
    }
    out_ += "GOTO/" + join(words) + "\n";
  }

  const Node& operation_;
  const OutputScale& scale_;
  const std::string rate_word_;
  const bool with_axis_;
  std::string& out_;
  std::optional<double> rate_;  // as last written in this operation
  std::optional<Vec3> position_;
};

}  // namespace

// The units line comes first, then each operation in the order given, then FINI.
std::string clsf_text(const std::vector<const Node*>& operations, OutputUnits units) {
  const OutputScale scale = scale_for(units);
  std::string out = units == OutputUnits::kMetric ? "UNITS/MM\n" : "UNITS/INCHES\n";
  for (const Node* operation : operations) OperationWriter(*operation, scale, units, out).write();
  out += "FINI\n";
  return out;
}

}  // namespace hlm::sim
