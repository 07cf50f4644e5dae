// The G-code program of the stand-in host's post-processing: "%", the post
// comment, the unit words, per operation a comment, a tool change when the
// tool changes, spindle and coolant words and G0/G1/G2/G3 moves, then "M30"
// and "%".
#include <array>
#include <cmath>
#include <string>

#include "readers/number_fields.h"
#include "readers/text_lines.h"
#include "readers/toolpath_file.h"

namespace hlm::readers {

namespace {

// The text of a "(WORD text)" comment line, nullopt for another line.
std::optional<std::string_view> comment_text(std::string_view line, std::string_view word) {
  // With word OPERATION, "(OPERATION Rough 1)" gives "Rough 1". The size floor covers both
  // parentheses and the space, so inside[word.size()] is in range.
  if (line.size() < word.size() + 3 || line.front() != '(' || line.back() != ')')
    return std::nullopt;
  const std::string_view inside = line.substr(1, line.size() - 2);
  if (inside.substr(0, word.size()) != word || inside[word.size()] != ' ') return std::nullopt;
  return inside.substr(word.size() + 1);
}

// A word's number: "X1.5" gives 1.5 for the letter X.
std::optional<double> word_number(std::string_view word, char letter) {
  // "X-1.5" gives -1.5 for X; a lone "X" or another letter gives nullopt.
  if (word.size() < 2 || word.front() != letter) return std::nullopt;
  return parse_decimal(word.substr(1));
}

// A principal plane: its word, its normal axis and its two offset letters.
struct Plane {
  std::string_view word;
  int normal_axis;
  std::array<int, 2> offsets;
};

constexpr Plane kPlanes[] = {{"G17", 2, {0, 1}}, {"G18", 1, {0, 2}}, {"G19", 0, {1, 2}}};
constexpr char kOffsetLetters[] = {'I', 'J', 'K'};

// head checks the three fixed lines, and only then does read hand each following line to
// body_line. body_line dispatches by the line's exact text or first character. Operations come
// from OPERATION comments, and all other records land on the last one.
class NcReader {
 public:
  NcReader(std::string_view bytes, ProblemLog& log) : lines_(bytes, log), log_(log) {}

  NcProgram read();

 private:
  bool head();
  void body_line(const TextLine& line);
  void tool_change(const TextLine& line);
  void spindle(const TextLine& line, const std::vector<std::string_view>& words);
  void move(const TextLine& line, std::vector<std::string_view> words);

  LineReader lines_;
  ProblemLog& log_;
  NcProgram program_;
  bool ended_ = false;   // "M30" seen
  bool closed_ = false;  // the closing "%" seen
  // Modal through the program, as on a machine.
  std::optional<double> rate_;
  // G17 until a plane word appears, and that plane stays in force afterwards.
  const Plane* plane_ = &kPlanes[0];
  // The last accepted move's end. It is empty before the first move, so an arc cannot be the first
  // move.
  std::optional<Vec3> position_;
};

// A wrong first or second line ends the read. A wrong units line is only logged and leaves units
// empty, and units_line is 3 either way.
bool NcReader::head() {
  const std::optional<TextLine> start = lines_.next();
  if (!start || start->text != "%") {
    log_.at_line(1, "not a G-code program of the post-processing: the first line is not \"%\"");
    return false;
  }
  const std::optional<TextLine> post = lines_.next();
  const auto name = post ? comment_text(post->text, "POST") : std::nullopt;
  if (!name) {
    log_.at_line(2, "the second line must name the post-processor: (POST name)");
    return false;
  }
  program_.post = std::string(*name);
  const std::optional<TextLine> units = lines_.next();
  if (units && units->text == "G90 G21") {
    program_.units = LengthUnits::kMillimetre;
  } else if (units && units->text == "G90 G20") {
    program_.units = LengthUnits::kInch;
  } else {
    log_.at_line(3, "the third line must be \"G90 G21\" (millimetres) or \"G90 G20\" (inches)");
  }
  program_.units_line = 3;
  return true;
}

void NcReader::tool_change(const TextLine& line) {
  const std::vector<std::string_view> words = split_words(line.text);
  // "T5 M6" gives 5: substr(1) drops the T before parse_integer.
  const std::optional<int> number =
      words.size() == 2 && words[1] == "M6" ? parse_integer(words[0].substr(1)) : std::nullopt;
  if (!number) {
    log_.at_line(line.number, "a tool change must read T<number> M6");
    return;
  }
  NcOperation& operation = program_.operations.back();
  if (operation.tool_change || !operation.moves.empty())
    log_.at_line(line.number, "a tool change must come once, before the operation's moves");
  // The repeat is only logged; this number replaces any earlier one.
  operation.tool_change = *number;
  operation.tool_change_line = line.number;
}

void NcReader::spindle(const TextLine& line, const std::vector<std::string_view>& words) {
  const auto speed = words.size() == 2 ? word_number(words[0], 'S') : std::nullopt;
  if (!speed || (words[1] != "M3" && words[1] != "M4")) {
    log_.at_line(line.number, "a spindle line must read S<speed> M3 or S<speed> M4");
    return;
  }
  NcOperation& operation = program_.operations.back();
  // "S1200 M3" gives 1200 clockwise, and M4 gives counterclockwise. The count of moves marks the
  // move this change precedes.
  operation.spindle.push_back({*speed, words[1] == "M3", line.number, operation.moves.size()});
}

// [G17|G18|G19] G0|G1|G2|G3 X Y Z [two centre offsets for G2/G3] [F].
void NcReader::move(const TextLine& line, std::vector<std::string_view> words) {
  auto fail = [&](const std::string& problem) { log_.at_line(line.number, problem); };
  std::size_t at = 0;
  // A plane word counts only as the first word. It stays in force for later arcs, even when this
  // line then fails.
  for (const Plane& plane : kPlanes) {
    if (words[0] == plane.word) {
      plane_ = &plane;
      at = 1;
    }
  }
  const std::string_view motion = at < words.size() ? words[at++] : "";
  ToolpathMove move;
  move.line = line.number;
  const bool arc = motion == "G2" || motion == "G3";
  if (motion == "G0") {
    move.kind = MoveKind::kRapid;
  } else if (motion == "G1" || arc) {
    move.kind = arc ? MoveKind::kArc : MoveKind::kFeed;
  } else {
    fail("a move must read G0, G1, G2 or G3 (after G17, G18 or G19 for an arc)");
    return;
  }
  const char axes[] = {'X', 'Y', 'Z'};
  // All three axes, in X Y Z order, are required on every move; none are carried over.
  for (int i = 0; i < 3; ++i) {
    const auto value = at < words.size() ? word_number(words[at++], axes[i]) : std::nullopt;
    if (!value) {
      fail("a move needs X, Y and Z, each with a number");
      return;
    }
    move.position[i] = *value;
  }
  if (arc) {
    Vec3 offset{};
    for (int axis : plane_->offsets) {
      const auto value =
          at < words.size() ? word_number(words[at++], kOffsetLetters[axis]) : std::nullopt;
      if (!value) {
        fail(std::string("an arc in ") + std::string(plane_->word) + " needs " +
             kOffsetLetters[plane_->offsets[0]] + " and " + kOffsetLetters[plane_->offsets[1]]);
        return;
      }
      offset[axis] = *value;
    }
    if (!position_) {
      fail("an arc needs a position before it to start from");
      return;
    }
    ArcPath path;
    // The offsets are relative to the previous position. From (10,0,5), G17 G3 X0 Y10 Z5 I-10 J0
    // gives centre (0,0,5), axis +Z and radius 10.
    for (int i = 0; i < 3; ++i) path.centre[i] = (*position_)[i] + offset[i];
    path.axis[0] = path.axis[1] = path.axis[2] = 0;
    // arc_points sweeps counterclockwise about the axis, so G2 uses the negated normal to turn
    // clockwise.
    path.axis[plane_->normal_axis] = motion == "G3" ? 1 : -1;
    path.radius = std::sqrt(offset[0] * offset[0] + offset[1] * offset[1] + offset[2] * offset[2]);
    path.line = line.number;
    move.arc = path;
  }
  if (at < words.size()) {
    const auto rate = word_number(words[at++], 'F');
    // An F after G0 is refused; after G1, G2 or G3 it becomes the modal rate.
    if (!rate || move.kind == MoveKind::kRapid) {
      fail("only a feed rate F<rate> may end a G1, G2 or G3 move");
      return;
    }
    rate_ = *rate;
  }
  if (at < words.size()) {
    fail("unknown words after the move");
    return;
  }
  // Rapids carry no rate.
  if (move.kind != MoveKind::kRapid) move.rate = rate_;
  position_ = move.position;
  program_.operations.back().moves.push_back(move);
}

void NcReader::body_line(const TextLine& line) {
  const std::string_view text = line.text;
  // After M30 only the closing "%" counts. Before M30, an OPERATION comment is tested ahead of the
  // empty-operations check, so it can open the first operation.
  if (ended_) {
    if (text == "%")
      closed_ = true;
    else
      log_.at_line(line.number, "only \"%\" may follow M30");
  } else if (const auto name = comment_text(text, "OPERATION")) {
    NcOperation operation;
    operation.name = std::string(*name);
    operation.line = line.number;
    program_.operations.push_back(std::move(operation));
  } else if (text == "M30") {
    ended_ = true;
  } else if (program_.operations.empty()) {
    log_.at_line(line.number, quoted(text) + " before the first (OPERATION name)");
  } else if (!text.empty() && text.front() == 'T') {
    tool_change(line);
  } else if (!text.empty() && text.front() == 'S') {
    spindle(line, split_words(text));
  } else if (text == "M8" || text == "M9") {
    NcOperation& operation = program_.operations.back();
    // M8 turns coolant on and M9 off, placed before the next move by its index.
    operation.coolant.push_back({text == "M8", line.number, operation.moves.size()});
  } else if (!text.empty() && text.front() == 'G') {
    move(line, split_words(text));
  } else {
    log_.at_line(line.number, "unknown line " + quoted(text));
  }
}

NcProgram NcReader::read() {
  if (head()) {
    while (std::optional<TextLine> line = lines_.next()) {
      // Reading stops once the log is full, or at the first line after the closing "%", which is
      // logged.
      if (log_.full() || closed_) {
        if (closed_) log_.at_line(line->number, "text after the closing \"%\"");
        break;
      }
      body_line(*line);
    }
    // Both missing-end messages point at the last line read.
    if (!closed_ && !log_.full())
      log_.at_line(lines_.line_number(), ended_ ? "the program ends without its closing \"%\""
                                                : "the program ends without M30 (cut short?)");
  }
  return std::move(program_);
}

}  // namespace

// Each program is read with its own log, and the problems are returned beside the program.
ReadResult<NcProgram> read_nc_program(std::string_view bytes, const std::string& file) {
  ProblemLog log(file);
  NcReader reader(bytes, log);
  ReadResult<NcProgram> result;
  result.value = reader.read();
  result.problems = log.take();
  return result;
}

}  // namespace hlm::readers
