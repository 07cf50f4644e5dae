// The G-code program of the stand-in host's post-processing: "%", the post
// comment, the unit words, per operation a comment, a tool change when the
// tool changes and G0/G1 moves, then "M30" and "%".
#include <string>

#include "readers/number_fields.h"
#include "readers/text_lines.h"
#include "readers/toolpath_file.h"

namespace hlm::readers {

namespace {

// The text of a "(WORD text)" comment line, nullopt for another line.
std::optional<std::string_view> comment_text(std::string_view line, std::string_view word) {
  if (line.size() < word.size() + 3 || line.front() != '(' || line.back() != ')')
    return std::nullopt;
  const std::string_view inside = line.substr(1, line.size() - 2);
  if (inside.substr(0, word.size()) != word || inside[word.size()] != ' ') return std::nullopt;
  return inside.substr(word.size() + 1);
}

// "X<x> Y<y> Z<z>".
std::optional<Vec3> axis_words(std::string_view text) {
  const std::vector<std::string_view> words = split_words(text);
  if (words.size() != 3) return std::nullopt;
  Vec3 p{};
  const char axes[] = {'X', 'Y', 'Z'};
  for (std::size_t i = 0; i < 3; ++i) {
    if (words[i].empty() || words[i].front() != axes[i]) return std::nullopt;
    const std::optional<double> value = parse_decimal(words[i].substr(1));
    if (!value) return std::nullopt;
    p[i] = *value;
  }
  return p;
}

class NcReader {
 public:
  NcReader(std::string_view bytes, ProblemLog& log) : lines_(bytes, log), log_(log) {}

  NcProgram read();

 private:
  bool head();
  void body_line(const TextLine& line);
  void tool_change(const TextLine& line);
  void move(const TextLine& line);

  LineReader lines_;
  ProblemLog& log_;
  NcProgram program_;
  bool ended_ = false;   // "M30" seen
  bool closed_ = false;  // the closing "%" seen
};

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
  const std::optional<int> number =
      words.size() == 2 && words[1] == "M6" ? parse_integer(words[0].substr(1)) : std::nullopt;
  if (!number) {
    log_.at_line(line.number, "a tool change must read T<number> M6");
    return;
  }
  NcOperation& operation = program_.operations.back();
  if (operation.tool_change || !operation.moves.empty())
    log_.at_line(line.number, "a tool change must come once, before the operation's moves");
  operation.tool_change = *number;
  operation.tool_change_line = line.number;
}

void NcReader::move(const TextLine& line) {
  const bool rapid = line.text.substr(0, 3) == "G0 ";
  const std::optional<Vec3> p = axis_words(line.text.substr(3));
  if (!p) {
    log_.at_line(line.number, "a move needs X, Y and Z, each with a number");
    return;
  }
  NcOperation& operation = program_.operations.back();
  // The post moves rapidly to the first position of an operation only.
  if (rapid != operation.moves.empty())
    log_.at_line(line.number, rapid ? "G0 after the operation's first move"
                                    : "the operation's first move must be G0");
  operation.moves.push_back({rapid, *p, line.number});
}

void NcReader::body_line(const TextLine& line) {
  const std::string_view text = line.text;
  if (ended_) {
    if (text == "%")
      closed_ = true;
    else
      log_.at_line(line.number, "only \"%\" may follow M30");
  } else if (const auto name = comment_text(text, "OPERATION")) {
    program_.operations.push_back({std::string(*name), line.number, std::nullopt, 0, {}});
  } else if (text == "M30") {
    ended_ = true;
  } else if (program_.operations.empty()) {
    log_.at_line(line.number, quoted(text) + " before the first (OPERATION name)");
  } else if (!text.empty() && text.front() == 'T') {
    tool_change(line);
  } else if (text.substr(0, 3) == "G0 " || text.substr(0, 3) == "G1 ") {
    move(line);
  } else {
    log_.at_line(line.number, "unknown line " + quoted(text));
  }
}

NcProgram NcReader::read() {
  if (head()) {
    while (std::optional<TextLine> line = lines_.next()) {
      if (log_.full() || closed_) {
        if (closed_) log_.at_line(line->number, "text after the closing \"%\"");
        break;
      }
      body_line(*line);
    }
    if (!closed_ && !log_.full())
      log_.at_line(lines_.line_number(), ended_ ? "the program ends without its closing \"%\""
                                                : "the program ends without M30 (cut short?)");
  }
  return std::move(program_);
}

}  // namespace

ReadResult<NcProgram> read_nc_program(std::string_view bytes, const std::string& file) {
  ProblemLog log(file);
  NcReader reader(bytes, log);
  ReadResult<NcProgram> result;
  result.value = reader.read();
  result.problems = log.take();
  return result;
}

}  // namespace hlm::readers
