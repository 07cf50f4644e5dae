// An operation's motion as the part document gives it (docs/part-document.md):
// moves in the part's units and the operation's machine coordinate system,
// each with its feed rate and tool axis already resolved, and the spindle and
// coolant records between them.
#pragma once

#include <array>
#include <optional>
#include <variant>
#include <vector>

namespace hlm::sim {

using MotionVec = std::array<double, 3>;

inline constexpr MotionVec kToolAxisZ = {0, 0, 1};

enum class MoveKind {
  kPoint,  // a bare position in an operation that gives no rate anywhere
  kRapid,
  kFeed,
  kArc,
};

// A circular move about `centre` in the plane through it with the unit
// `normal`; a helix when the end lies off that plane.
struct ArcShape {
  MotionVec centre{};
  MotionVec normal = kToolAxisZ;
  bool clockwise = false;  // looking down the normal
};

struct Move {
  MoveKind kind = MoveKind::kPoint;
  MotionVec end{};
  double rate = 0;              // feed and arc moves: units per minute, kept from earlier moves
  MotionVec axis = kToolAxisZ;  // the tool axis, kept from earlier moves
  ArcShape arc;                 // kArc only
};

struct Spindle {
  double speed = 0;  // revolutions per minute
  bool clockwise = true;
};

struct Coolant {
  bool on = false;
};

using MotionRecord = std::variant<Move, Spindle, Coolant>;

struct Motion {
  std::vector<MotionRecord> records;

  // Bare positions, as the part documents without rates give them.
  static Motion from_points(const std::vector<MotionVec>& points);
  // The end of every move, in order.
  std::vector<MotionVec> ends() const;
  // Whether any move's tool axis is not +Z.
  bool tilted() const;
  // Every number a writer writes (positions, centres, rates), for range checks.
  template <typename Visit>
  void each_length(Visit visit) const {
    for (const MotionRecord& record : records) {
      if (const Move* move = std::get_if<Move>(&record)) {
        visit(move->end);
        if (move->kind == MoveKind::kArc) visit(move->arc.centre);
        visit(MotionVec{move->rate, 0, 0});
      }
    }
  }
};

}  // namespace hlm::sim
