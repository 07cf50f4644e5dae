// The cutter-location source file: UNITS, then per operation TOOL PATH,
// TLDATA and LOADTL (when it has a tool), MSYS, the motion records (RAPID,
// FEDRAT, CIRCLE, GOTO, SPINDL, COOLNT) and END-OF-PATH, and FINI at the end.
#include <string>

#include "readers/number_fields.h"
#include "readers/text_lines.h"
#include "readers/toolpath_file.h"

namespace hlm::readers {

namespace {

constexpr std::string_view kToolPath = "TOOL PATH/";
constexpr std::string_view kToolWord = ",TOOL,";

// The record word before "/" and the comma-separated values after it.
struct Record {
  std::string_view word;
  std::string_view data;
};

// Without a "/" the whole text is the word and the data is empty; only the first "/" splits, so
// later slashes stay in the data.
Record record_of(std::string_view text) {
  const std::size_t slash = text.find('/');
  if (slash == std::string_view::npos) return {text, {}};
  return {text.substr(0, slash), text.substr(slash + 1)};
}

// Always returns at least one item: "" gives one empty item, and "1,,2" gives an empty middle one.
// The last find yields npos, and npos - start asks substr for the rest.
std::vector<std::string_view> comma_items(std::string_view data) {
  std::vector<std::string_view> items;
  for (std::size_t start = 0;;) {
    const std::size_t comma = data.find(',', start);
    items.push_back(data.substr(start, comma - start));
    if (comma == std::string_view::npos) return items;
    start = comma + 1;
  }
}

// Exactly `count` items are required before any parsing, so "1,2" for a count of 3 is refused
// without a number check.
std::optional<std::vector<double>> numbers(std::string_view data, std::size_t count) {
  const std::vector<std::string_view> items = comma_items(data);
  if (items.size() != count) return std::nullopt;
  return parse_decimals(items);
}

// read walks the lines. TOOL PATH pushes an operation and sets in_operation_, and only then do
// other records reach operation_record and the helpers, which all use file_.operations.back().
// RAPID and CIRCLE park in rapid_line_ and circle_ until goto_record consumes them.
class ClsReader {
 public:
  ClsReader(std::string_view bytes, ProblemLog& log) : lines_(bytes, log), log_(log) {}

  ClsFile read();

 private:
  void units(const TextLine& line);
  void start_operation(const TextLine& line);
  void operation_record(const TextLine& line, const Record& r);
  void tool_data(const TextLine& line, std::string_view data);
  void goto_record(const TextLine& line, std::string_view data);
  void feed_rate(const TextLine& line, std::string_view data);
  void circle(const TextLine& line, std::string_view data);
  void spindle(const TextLine& line, std::string_view data);
  void coolant(const TextLine& line, std::string_view data);
  // A RAPID or CIRCLE is followed by the GOTO it governs.
  void expect_no_pending(const TextLine& line);
  void end_operation(const TextLine& line);

  LineReader lines_;
  ProblemLog& log_;
  ClsFile file_;
  bool in_operation_ = false;
  // Reset for each operation; GOTO, TLDATA and END-OF-PATH check it.
  bool msys_seen_ = false;
  // Set by FINI; read stops at the next line.
  bool finished_ = false;
  // Modal through the file, as the records are.
  std::optional<double> rate_;
  // Waiting for their GOTO.
  std::optional<std::uint64_t> rapid_line_;
  std::optional<ArcPath> circle_;
};

void ClsReader::units(const TextLine& line) {
  if (line.text == "UNITS/MM")
    file_.units = LengthUnits::kMillimetre;
  else if (line.text == "UNITS/INCHES")
    file_.units = LengthUnits::kInch;
  else
    log_.at_line(line.number, "UNITS must be UNITS/MM or UNITS/INCHES");
  file_.units_line = line.number;
}

// "TOOL PATH/ROUGH,TOOL,EM10" gives name "ROUGH" and tool "EM10". Without ",TOOL," both stay
// empty, but the operation is still pushed, so later records have somewhere to go.
void ClsReader::start_operation(const TextLine& line) {
  const std::string_view data = line.text.substr(kToolPath.size());
  const std::size_t tool = data.find(kToolWord);
  ClsOperation operation;
  operation.line = line.number;
  if (tool == std::string_view::npos) {
    log_.at_line(line.number, "TOOL PATH needs the operation, TOOL and the tool's name");
  } else {
    operation.name = std::string(data.substr(0, tool));
    operation.tool = std::string(data.substr(tool + kToolWord.size()));
  }
  file_.operations.push_back(std::move(operation));
  in_operation_ = true;
  // MSYS is tracked per operation, unlike the feed rate, which carries on.
  msys_seen_ = false;
}

// TLDATA is the integer kind then 18 decimals, 19 items in all. The row keeps the kind as a double
// in slot 0 and the decimals in slots 1 to 18. Any other count or a bad item leaves tool_data
// unchanged.
void ClsReader::tool_data(const TextLine& line, std::string_view data) {
  ClsOperation& operation = file_.operations.back();
  const std::vector<std::string_view> items = comma_items(data);
  const std::optional<int> kind = items.empty() ? std::nullopt : parse_integer(items[0]);
  const auto values =
      items.size() == 19
          ? parse_decimals(std::vector<std::string_view>(items.begin() + 1, items.end()))
          : std::nullopt;
  if (!kind || !values) {
    log_.at_line(line.number, "TLDATA needs the kind and 18 numbers");
    return;
  }
  std::array<double, 19> row{};
  row[0] = *kind;
  for (std::size_t i = 0; i < values->size(); ++i) row[i + 1] = (*values)[i];
  operation.tool_data = row;
}

void ClsReader::operation_record(const TextLine& line, const Record& r) {
  ClsOperation& operation = file_.operations.back();
  if (r.word == "TLDATA") {
    if (operation.tool_data || msys_seen_ || !operation.moves.empty())
      log_.at_line(line.number, "TLDATA is repeated or comes after MSYS");
    tool_data(line, r.data);
  } else if (r.word == "LOADTL") {
    if (operation.loaded_tool) log_.at_line(line.number, "LOADTL is repeated");
    // LOADTL/7 gives 7; the line is recorded even when the number fails.
    operation.loaded_tool = parse_integer(r.data);
    operation.loaded_tool_line = line.number;
    if (!operation.loaded_tool) log_.at_line(line.number, "LOADTL needs a tool number");
  } else if (r.word == "MSYS") {
    if (msys_seen_ || !operation.moves.empty())
      log_.at_line(line.number, "MSYS is repeated or comes after GOTO");
    // Marked seen before parsing, so a malformed MSYS does not also draw a "GOTO before MSYS" for
    // every GOTO after it.
    msys_seen_ = true;
    const auto v = numbers(r.data, 9);
    if (!v) {
      log_.at_line(line.number, "MSYS needs 9 numbers: origin, X axis, Y axis");
      return;
    }
    operation.msys = {
        {(*v)[0], (*v)[1], (*v)[2]}, {(*v)[3], (*v)[4], (*v)[5]}, {(*v)[6], (*v)[7], (*v)[8]}};
  } else if (r.word == "GOTO") {
    goto_record(line, r.data);
  } else if (r.word == "FEDRAT") {
    feed_rate(line, r.data);
  } else if (r.word == "CIRCLE") {
    circle(line, r.data);
  } else if (r.word == "SPINDL") {
    spindle(line, r.data);
  } else if (r.word == "COOLNT") {
    coolant(line, r.data);
  } else if (line.text == "RAPID") {
    expect_no_pending(line);
    rapid_line_ = line.number;
  } else {
    log_.at_line(line.number, "unknown record " + quoted(line.text));
  }
}

// Only one leftover is reported, the RAPID if both are set. Both are cleared so the stale one
// cannot attach to a later GOTO.
void ClsReader::expect_no_pending(const TextLine& line) {
  if (rapid_line_ || circle_) {
    log_.at_line(line.number, std::string(rapid_line_ ? "RAPID" : "CIRCLE") + " at line " +
                                  std::to_string(rapid_line_ ? *rapid_line_ : circle_->line) +
                                  " is not followed by the GOTO it governs");
    rapid_line_.reset();
    circle_.reset();
  }
}

void ClsReader::goto_record(const TextLine& line, std::string_view data) {
  ClsOperation& operation = file_.operations.back();
  // Only logged: the move is still kept.
  if (!msys_seen_) log_.at_line(line.number, "GOTO before the operation's MSYS");
  const std::vector<std::string_view> items = comma_items(data);
  const auto v = items.size() == 3 || items.size() == 6 ? parse_decimals(items) : std::nullopt;
  if (!v) {
    log_.at_line(line.number, "GOTO needs 3 numbers, or 6 with the tool axis");
    // A bad GOTO still uses up the pending RAPID or CIRCLE, so that record does not govern the
    // next GOTO.
    rapid_line_.reset();
    circle_.reset();
    return;
  }
  ToolpathMove move;
  move.position = {(*v)[0], (*v)[1], (*v)[2]};
  if (v->size() == 6) move.tool_axis = {(*v)[3], (*v)[4], (*v)[5]};
  move.line = line.number;
  // A rapid carries no rate. A feed or arc takes the modal rate, and an arc also takes the parked
  // CIRCLE: FEDRAT/MMPM,500, then CIRCLE, then GOTO/1,2,3 gives an arc at rate 500.
  if (rapid_line_) {
    move.kind = MoveKind::kRapid;
  } else {
    move.kind = circle_ ? MoveKind::kArc : MoveKind::kFeed;
    move.rate = rate_;
    move.arc = circle_;
  }
  rapid_line_.reset();
  circle_.reset();
  operation.moves.push_back(move);
}

void ClsReader::feed_rate(const TextLine& line, std::string_view data) {
  expect_no_pending(line);
  const std::vector<std::string_view> items = comma_items(data);
  const auto value = items.size() == 2 ? parse_decimal(items[1]) : std::nullopt;
  // For example, FEDRAT/MMPM,250 gives a rate of 250.
  if (!value || (items[0] != "MMPM" && items[0] != "IPM")) {
    log_.at_line(line.number, "FEDRAT needs MMPM or IPM and a number");
    return;
  }
  const bool metric = items[0] == "MMPM";
  // There is no check when UNITS failed. A mismatch is logged, yet the rate is still stored.
  if (file_.units && metric != (*file_.units == LengthUnits::kMillimetre))
    log_.at_line(line.number, std::string("FEDRAT/") + std::string(items[0]) + " in a file of " +
                                  (metric ? "inches" : "millimetres"));
  rate_ = *value;
}

void ClsReader::circle(const TextLine& line, std::string_view data) {
  expect_no_pending(line);
  const auto v = numbers(data, 7);
  if (!v) {
    log_.at_line(line.number, "CIRCLE needs 7 numbers: centre, axis, radius");
    return;
  }
  // The CIRCLE's own line is kept for the not-followed-by-GOTO message.
  circle_ = ArcPath{{(*v)[0], (*v)[1], (*v)[2]}, {(*v)[3], (*v)[4], (*v)[5]}, (*v)[6], line.number};
}

void ClsReader::spindle(const TextLine& line, std::string_view data) {
  expect_no_pending(line);
  ClsOperation& operation = file_.operations.back();
  const std::vector<std::string_view> items = comma_items(data);
  const auto speed =
      items.size() == 3 && items[0] == "RPM" ? parse_decimal(items[1]) : std::nullopt;
  if (!speed || (items[2] != "CLW" && items[2] != "CCLW")) {
    log_.at_line(line.number, "SPINDL needs RPM, the speed and CLW or CCLW");
    return;
  }
  // SPINDL/RPM,1200,CLW gives 1200 clockwise. The count of moves so far places the change before
  // the next move.
  operation.spindle.push_back({*speed, items[2] == "CLW", line.number, operation.moves.size()});
}

void ClsReader::coolant(const TextLine& line, std::string_view data) {
  expect_no_pending(line);
  ClsOperation& operation = file_.operations.back();
  if (data != "ON" && data != "OFF") {
    log_.at_line(line.number, "COOLNT needs ON or OFF");
    return;
  }
  // Placed the same way as the spindle change: before the move with this index.
  operation.coolant.push_back({data == "ON", line.number, operation.moves.size()});
}

// An operation with a tool describes and loads it; one without has neither.
void ClsReader::end_operation(const TextLine& line) {
  expect_no_pending(line);
  const ClsOperation& operation = file_.operations.back();
  if (!msys_seen_) log_.at_line(line.number, "the operation has no MSYS");
  const bool described = operation.tool_data && operation.loaded_tool;
  // A tool named "NONE" must have neither record. An empty tool comes from a TOOL PATH already
  // logged as malformed, and is not checked again.
  if (operation.tool == "NONE" && (operation.tool_data || operation.loaded_tool))
    log_.at_line(operation.line, "an operation without a tool has TLDATA or LOADTL");
  if (operation.tool != "NONE" && !operation.tool.empty() && !described)
    log_.at_line(operation.line, "the operation's tool needs TLDATA and LOADTL");
}

ClsFile ClsReader::read() {
  while (std::optional<TextLine> line = lines_.next()) {
    // Stops once the log is full, and at the first line after FINI, with one message.
    if (log_.full()) break;
    if (finished_) {
      log_.at_line(line->number, "text after FINI");
      break;
    }
    const std::string_view text = line->text;
    if (line->number == 1) {
      units(*line);
    } else if (text.substr(0, kToolPath.size()) == kToolPath) {
      // The new operation still starts; the unfinished one never gets end_operation's checks.
      if (in_operation_) log_.at_line(line->number, "TOOL PATH before the last END-OF-PATH");
      start_operation(*line);
    } else if (text == "END-OF-PATH") {
      if (!in_operation_) log_.at_line(line->number, "END-OF-PATH without a TOOL PATH");
      if (in_operation_) end_operation(*line);
      in_operation_ = false;
    } else if (text == "FINI") {
      if (in_operation_) log_.at_line(line->number, "FINI before the last END-OF-PATH");
      finished_ = true;
    } else if (in_operation_) {
      operation_record(*line, record_of(text));
    } else {
      log_.at_line(line->number, quoted(text) + " outside a TOOL PATH block");
    }
  }
  // A line number of 0 means no line was read at all.
  if (lines_.line_number() == 0)
    log_.whole("the file is empty");
  else if (!finished_ && !log_.full())
    log_.at_line(lines_.line_number(), "the file ends without FINI (cut short?)");
  return std::move(file_);
}

}  // namespace

// Each file is read with its own log, and the problems are returned beside the file.
ReadResult<ClsFile> read_cls_file(std::string_view bytes, const std::string& file) {
  ProblemLog log(file);
  ClsReader reader(bytes, log);
  ReadResult<ClsFile> result;
  result.value = reader.read();
  result.problems = log.take();
  return result;
}

}  // namespace hlm::readers
