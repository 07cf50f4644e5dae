// The cutter-location source file: UNITS, then per operation TOOL PATH,
// TLDATA and LOADTL (when it has a tool), MSYS, GOTO records and
// END-OF-PATH, and FINI at the end.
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

Record record_of(std::string_view text) {
  const std::size_t slash = text.find('/');
  if (slash == std::string_view::npos) return {text, {}};
  return {text.substr(0, slash), text.substr(slash + 1)};
}

std::vector<std::string_view> comma_items(std::string_view data) {
  std::vector<std::string_view> items;
  for (std::size_t start = 0;;) {
    const std::size_t comma = data.find(',', start);
    items.push_back(data.substr(start, comma - start));
    if (comma == std::string_view::npos) return items;
    start = comma + 1;
  }
}

std::optional<std::vector<double>> numbers(std::string_view data, std::size_t count) {
  const std::vector<std::string_view> items = comma_items(data);
  if (items.size() != count) return std::nullopt;
  return parse_decimals(items);
}

class ClsReader {
 public:
  ClsReader(std::string_view bytes, ProblemLog& log) : lines_(bytes, log), log_(log) {}

  ClsFile read();

 private:
  void units(const TextLine& line);
  void start_operation(const TextLine& line);
  void operation_record(const TextLine& line, const Record& r);
  void tool_data(const TextLine& line, std::string_view data);
  void end_operation(const TextLine& line);

  LineReader lines_;
  ProblemLog& log_;
  ClsFile file_;
  bool in_operation_ = false;
  bool msys_seen_ = false;
  bool finished_ = false;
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
  msys_seen_ = false;
}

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
    if (operation.tool_data || msys_seen_ || !operation.positions.empty())
      log_.at_line(line.number, "TLDATA is repeated or comes after MSYS");
    tool_data(line, r.data);
  } else if (r.word == "LOADTL") {
    if (operation.loaded_tool) log_.at_line(line.number, "LOADTL is repeated");
    operation.loaded_tool = parse_integer(r.data);
    operation.loaded_tool_line = line.number;
    if (!operation.loaded_tool) log_.at_line(line.number, "LOADTL needs a tool number");
  } else if (r.word == "MSYS") {
    if (msys_seen_ || !operation.positions.empty())
      log_.at_line(line.number, "MSYS is repeated or comes after GOTO");
    msys_seen_ = true;
    const auto v = numbers(r.data, 9);
    if (!v) {
      log_.at_line(line.number, "MSYS needs 9 numbers: origin, X axis, Y axis");
      return;
    }
    operation.msys = {
        {(*v)[0], (*v)[1], (*v)[2]}, {(*v)[3], (*v)[4], (*v)[5]}, {(*v)[6], (*v)[7], (*v)[8]}};
  } else if (r.word == "GOTO") {
    if (!msys_seen_) log_.at_line(line.number, "GOTO before the operation's MSYS");
    const auto v = numbers(r.data, 3);
    if (!v) {
      log_.at_line(line.number, "GOTO needs 3 numbers");
      return;
    }
    operation.positions.push_back({(*v)[0], (*v)[1], (*v)[2]});
  } else {
    log_.at_line(line.number, "unknown record " + quoted(line.text));
  }
}

// An operation with a tool describes and loads it; one without has neither.
void ClsReader::end_operation(const TextLine& line) {
  const ClsOperation& operation = file_.operations.back();
  if (!msys_seen_) log_.at_line(line.number, "the operation has no MSYS");
  const bool described = operation.tool_data && operation.loaded_tool;
  if (operation.tool == "NONE" && (operation.tool_data || operation.loaded_tool))
    log_.at_line(operation.line, "an operation without a tool has TLDATA or LOADTL");
  if (operation.tool != "NONE" && !operation.tool.empty() && !described)
    log_.at_line(operation.line, "the operation's tool needs TLDATA and LOADTL");
}

ClsFile ClsReader::read() {
  while (std::optional<TextLine> line = lines_.next()) {
    if (log_.full()) break;
    if (finished_) {
      log_.at_line(line->number, "text after FINI");
      break;
    }
    const std::string_view text = line->text;
    if (line->number == 1) {
      units(*line);
    } else if (text.substr(0, kToolPath.size()) == kToolPath) {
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
  if (lines_.line_number() == 0)
    log_.whole("the file is empty");
  else if (!finished_ && !log_.full())
    log_.at_line(lines_.line_number(), "the file ends without FINI (cut short?)");
  return std::move(file_);
}

}  // namespace

ReadResult<ClsFile> read_cls_file(std::string_view bytes, const std::string& file) {
  ProblemLog log(file);
  ClsReader reader(bytes, log);
  ReadResult<ClsFile> result;
  result.value = reader.read();
  result.problems = log.take();
  return result;
}

}  // namespace hlm::readers
