/*
 * Turns an operation's motion array into a Motion, checking each record at its own place and
 * failing at the first record that cannot be written. read_motion first decides whether the
 * operation gives a rate anywhere. It then feeds the records in order to a MotionBuilder, which
 * carries the rate, the tool axis and the last end position from one move to the next. Bare
 * positions become feed moves when rates are given and plain points otherwise. An arc starts at
 * the end of the move before it.
 */
#include "motion_reader.h"

#include <cmath>
#include <string>

#include "arc_geometry.h"
#include "common/number_text.h"

namespace hlm::sim {

namespace {

// How far a vector's length may stray from 1 and still count as a unit vector.
constexpr double kUnitAgreement = 1e-6;
// The keys that name an object record's kind. Exactly one of them must appear.
constexpr const char* kKinds[] = {"rapid", "feed", "arc", "spindle", "coolant"};

// Whether the operation gives a rate anywhere: then its bare positions are
// feed moves; otherwise they are written as plain positions.
bool gives_rates(const Json& records, std::optional<double> feed_rate) {
  // An operation feed_rate is enough. Otherwise a "rate" on any object record makes the whole
  // operation rated, including the positions that come before it.
  if (feed_rate) return true;
  for (const Json& record : records) {
    if (record.is_object() && record.contains("rate")) return true;
  }
  return false;
}

double positive(const Json& value, const Place& place, const char* what) {
  const double number = as_number(value, place);
  // Written as !(number > 0) so that NaN fails along with zero and negative numbers.
  if (!(number > 0)) place.fail(std::string(what) + " must be above zero");
  return number;
}

MotionVec unit_vector(const Json& value, const Place& place) {
  const Vec3 v = as_vec3(value, place);
  const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  // A length of 1.0000005 passes and 1.00001 fails. A NaN length fails because the comparison is
  // false.
  if (!(std::abs(length - 1) <= kUnitAgreement)) {
    place.fail("not a unit vector: its length is " + dfmt(length, 9));
  }
  return v;
}

class MotionBuilder {
 public:
  MotionBuilder(bool rated, std::optional<double> feed_rate, std::size_t records)
      : rated_(rated), rate_(feed_rate) {
    motion_.records.reserve(records);
  }

  void record(const Json& value, const Place& place) {
    // In a rated operation a bare position uses the rate already in effect. If the only rate comes
    // from a later record, a bare position before it fails in current_rate.
    if (value.is_array()) {
      Move move;
      move.kind = rated_ ? MoveKind::kFeed : MoveKind::kPoint;
      move.end = as_vec3(value, place);
      move.axis = axis_;
      if (rated_) move.rate = current_rate(place);
      add(move);
      return;
    }
    if (!value.is_object()) {
      place.fail(
          "a motion record is a position [x, y, z] or an object with one of \"rapid\", "
          "\"feed\", \"arc\", \"spindle\" or \"coolant\"");
    }
    ObjectReader reader(value, place);
    const char* kind = nullptr;
    // Every kind key is looked for, so an object with two of them is refused, naming the first two
    // in kKinds order.
    for (const char* key : kKinds) {
      if (!reader.has(key)) continue;
      if (kind != nullptr) {
        place.fail(std::string("give one of \"") + kind + "\" and \"" + key + "\", not both");
      }
      kind = key;
    }
    if (kind == nullptr) {
      place.fail(
          "a motion record object needs one of \"rapid\", \"feed\", \"arc\", \"spindle\" or "
          "\"coolant\"");
    }
    const std::string_view which = kind;
    if (which == "spindle") {
      spindle(reader);
    } else if (which == "coolant") {
      coolant(reader);
    } else {
      move(reader, which);
    }
    reader.finish();
  }

  Motion take() { return std::move(motion_); }

 private:
  double current_rate(const Place& place) const {
    if (!rate_) {
      place.fail(
          "a feed move needs a rate: give \"rate\" here or on an earlier move, or the "
          "operation's \"feed_rate\"");
    }
    return *rate_;
  }

  void move(ObjectReader& reader, std::string_view kind) {
    Move move;
    move.end = as_vec3(reader.required(kind), reader.at(kind));
    // A given axis replaces the carried one for this move and every later move, rapids included,
    // until another axis is given.
    if (const Json* axis = reader.optional("axis")) axis_ = unit_vector(*axis, reader.at("axis"));
    move.axis = axis_;
    // Rapids neither read nor record a rate, so the carried rate passes them unchanged.
    if (kind == "rapid") {
      move.kind = MoveKind::kRapid;
    } else {
      move.kind = kind == "arc" ? MoveKind::kArc : MoveKind::kFeed;
      // A rate given here becomes the carried rate for later feed moves, arcs and bare positions.
      if (const Json* rate = reader.optional("rate")) {
        rate_ = positive(*rate, reader.at("rate"), "the rate");
      }
      move.rate = current_rate(reader.place());
    }
    if (move.kind == MoveKind::kArc) arc(reader, move);
    add(move);
  }

  void arc(ObjectReader& reader, Move& move) {
    move.arc.centre = as_vec3(reader.required("center"), reader.at("center"));
    move.arc.normal = unit_vector(reader.required("normal"), reader.at("normal"));
    move.arc.clockwise = as_bool(reader.required("clockwise"), reader.at("clockwise"));
    // The start is the end of the previous move of any kind, bare positions included. Spindle and
    // coolant records do not change it, and an arc as the first move has nothing to start from.
    if (!position_) reader.place().fail("an arc needs a move before it to start from");
    // arc_problem returns an empty string when the measured arc can be written. Any other text
    // becomes the failure message for this record.
    const std::string problem = arc_problem(measure_arc(*position_, move));
    if (!problem.empty()) reader.place().fail(problem);
  }

  void spindle(ObjectReader& reader) {
    Spindle spindle;
    spindle.speed = positive(reader.required("spindle"), reader.at("spindle"), "the speed");
    if (const Json* direction = reader.optional("direction")) {
      const std::string text = as_string(*direction, reader.at("direction"));
      // Without "direction" the spindle stays clockwise.
      if (text != "cw" && text != "ccw") reader.at("direction").fail("give \"cw\" or \"ccw\"");
      spindle.clockwise = text == "cw";
    }
    motion_.records.emplace_back(spindle);
  }

  void coolant(ObjectReader& reader) {
    const std::string text = as_string(reader.required("coolant"), reader.at("coolant"));
    if (text != "on" && text != "off") reader.at("coolant").fail("give \"on\" or \"off\"");
    motion_.records.emplace_back(Coolant{text == "on"});
  }

  // Every move goes through here so the next arc finds the right start position. Spindle and
  // coolant records are appended directly and leave the position alone.
  void add(const Move& move) {
    position_ = move.end;
    motion_.records.emplace_back(move);
  }

  bool rated_;
  // The rate in effect: the operation's feed_rate at first, then the latest rate a move gives.
  std::optional<double> rate_;
  MotionVec axis_ = kToolAxisZ;
  // Empty until the first move, which is what makes an arc in that place fail.
  std::optional<MotionVec> position_;
  Motion motion_;
};

}  // namespace

Motion read_motion(const Json& records, const Place& place, std::optional<double> feed_rate) {
  const Json& list = as_array(records, place);
  MotionBuilder builder(gives_rates(list, feed_rate), feed_rate, list.size());
  // place / i gives each record a place of its own, so a failure names the record that caused it.
  for (std::size_t i = 0; i < list.size(); ++i) builder.record(list[i], place / i);
  return builder.take();
}

}  // namespace hlm::sim
