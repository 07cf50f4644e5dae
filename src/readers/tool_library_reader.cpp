// The tool library file: its two head lines, then TOOLID blocks whose head
// lines come in the writer's order.
#include <array>
#include <string>

#include "common/string_utils.h"
#include "readers/number_fields.h"
#include "readers/tool_library_reader.h"
#include "readers/tool_shape_reader.h"

namespace hlm::readers {

namespace {

constexpr std::string_view kTitle = "HALMOR Tool Library File";
constexpr std::string_view kVersionPrefix = "Version-";
constexpr std::string_view kVersion = "5.2";

// The lines of a tool block in the order the writer puts them; each may
// appear once.
constexpr std::array<std::string_view, 9> kHeadOrder = {
    "UNITS",
    "ZEPHRAN_DESCRIPTION",
    "ZEPHRAN_TEETH",
    "DRIVENPOINT_OFFSET",
    "TOOLTYPE",
    "STACK",
    "GAGEPOINT_OFFSET",
    "CUTTER",
    "HOLDER",
};

// The keyword's place in kHeadOrder, nullopt for a keyword that is not a head line;
// read_tool_block compares successive places to catch repeats and wrong order.
std::optional<std::size_t> head_rank(std::string_view keyword) {
  for (std::size_t i = 0; i < kHeadOrder.size(); ++i)
    if (kHeadOrder[i] == keyword) return i;
  return std::nullopt;
}

// The tool name of a TOOLID line, escapes undone; the writer escapes with
// convert_string_out, so a name must read back to exactly its text.
std::optional<std::string> tool_name(ProblemLog& log, const Statement& s,
                                     std::string& escaped_name) {
  const auto name = quoted_prefix(s.rest);
  // The closing quote must be followed only by "{" (blanks allowed); without a name the block is
  // still read and its entry keeps an empty name.
  if (!name || trim_blanks(name->after) != "{") {
    log.at_line(s.line, "TOOLID needs the quoted tool name and \"{\"");
    return std::nullopt;
  }
  const std::string text = convert_string_in(name->inside);
  // Escaping the unescaped name again must give the text as written; when it does not, the name is
  // kept and the difference reported.
  if (convert_string_out(text) != name->inside)
    log.at_line(s.line, "the tool name holds an escape the tool library does not use");
  escaped_name = std::string(name->inside);
  return text;
}

// One head line into the entry.
bool read_head_line(StatementReader& in, const Statement& s, const std::string& escaped_name,
                    ToolEntry& tool) {
  ProblemLog& log = in.log();
  const std::string_view k = s.keyword;
  if (k == "UNITS") {
    if (s.rest == "MILLIMETER")
      tool.units = LengthUnits::kMillimetre;
    else if (s.rest == "INCH")
      tool.units = LengthUnits::kInch;
    else
      log.at_line(s.line, "UNITS must be MILLIMETER or INCH, not " + quoted(s.rest));
  } else if (k == "ZEPHRAN_DESCRIPTION") {
    // raw_rest keeps inner and trailing blanks, so the description is compared with the TOOLID
    // name exactly as both were written.
    tool.zephran_description = std::string(s.raw_rest);
    if (s.raw_rest != escaped_name)
      log.at_line(s.line, "ZEPHRAN_DESCRIPTION differs from the TOOLID name");
  } else if (k == "ZEPHRAN_TEETH") {
    // An unreadable number leaves teeth empty, which check_tool_entry also treats as no
    // ZEPHRAN_TEETH; a value of 0 or below is kept but reported.
    tool.teeth = parse_integer(s.rest);
    if (!tool.teeth || *tool.teeth <= 0)
      log.at_line(s.line, "ZEPHRAN_TEETH needs a whole number above 0");
  } else if (k == "DRIVENPOINT_OFFSET" || k == "GAGEPOINT_OFFSET") {
    const auto values = number_tuple(s.rest, 3);
    if (!values) {
      log.at_line(s.line, std::string(k) + " needs three numbers in parentheses");
    } else if (k == "GAGEPOINT_OFFSET") {
      tool.gauge_point = Vec3{(*values)[0], (*values)[1], (*values)[2]};
      tool.gauge_line = s.line;
    } else {
      tool.driven_point = Vec3{(*values)[0], (*values)[1], (*values)[2]};
    }
  } else if (k == "TOOLTYPE") {
    if (s.rest == "MILLING")
      tool.type = ToolType::kMilling;
    else if (s.rest == "TURNING")
      tool.type = ToolType::kTurning;
    else
      log.at_line(s.line, "TOOLTYPE must be MILLING or TURNING, not " + quoted(s.rest));
  } else if (k == "STACK") {
    if (s.rest == "YES" || s.rest == "NO")
      tool.stack = s.rest == "YES";
    else
      log.at_line(s.line, "STACK must be YES or NO, not " + quoted(s.rest));
  } else if (k == "CUTTER" || k == "HOLDER") {
    // Without "{" no section is read, the line is reported, and the block goes on with its next
    // statement.
    if (!opens_section(s)) {
      log.at_line(s.line, std::string(k) + " must open a section with \"{\"");
      return true;
    }
    // A section that cannot be read has been passed over whole; only a file
    // that ends inside it stops the block.
    if (k == "CUTTER")
      tool.cutter = read_cutter_section(in, s);
    else
      tool.holder = read_holder_section(in, s);
    // False only when the section gave nothing and no statement follows, that is, the file ended
    // inside it; a complete but bad section leaves the slot empty and the block goes on.
    return (k == "CUTTER" ? tool.cutter.has_value() : tool.holder.has_value()) ||
           in.peek().has_value();
  }
  return true;
}

// What the writer always gives together.
void check_tool_entry(ProblemLog& log, const ToolEntry& tool, bool units_seen) {
  // units defaults to millimetres, so only units_seen can tell that the UNITS line was missing.
  if (!units_seen) log.at_line(tool.line, "the tool block has no UNITS line");
  if (tool.zephran_description.has_value() != tool.teeth.has_value())
    log.at_line(tool.line, "ZEPHRAN_DESCRIPTION and ZEPHRAN_TEETH come together");
  const bool has_type = tool.type && tool.stack;
  if (tool.cutter && !has_type)
    log.at_line(tool.line, "a tool with a CUTTER section needs TOOLTYPE and STACK");
  // A TOOLTYPE or STACK alone, with no CUTTER section, is reported here.
  if ((tool.type || tool.stack) && !tool.cutter)
    log.at_line(tool.line, "the tool has a TOOLTYPE but no CUTTER section");
  // STACK must be YES exactly for milling: TURNING with STACK YES, or MILLING with STACK NO, is
  // reported.
  if (tool.type && tool.stack && *tool.stack != (*tool.type == ToolType::kMilling))
    log.at_line(tool.line, "milling tools stack (STACK YES), turning tools do not (STACK NO)");
  if (tool.type == ToolType::kTurning && tool.cutter && !tool.holder)
    log.at_line(tool.line, "the turning tool has no HOLDER section");
  if (tool.type == ToolType::kMilling && tool.holder)
    log.at_line(tool.line, "a milling tool has no HOLDER section");
}

// Reads the block of the TOOLID line `open`; false when the reading cannot
// go on (the file ended inside it or too many problems).
bool read_tool_block(StatementReader& in, const Statement& open, ToolLibrary& library) {
  ToolEntry tool;
  tool.line = open.line;
  std::string escaped_name;
  if (auto name = tool_name(in.log(), open, escaped_name)) tool.name = *name;
  std::optional<std::size_t> last_rank;
  bool units_seen = false;
  while (std::optional<Statement> peeked = in.peek()) {
    // The TOOLID is left untaken, so after the unclosed-block problem the caller's loop reads it
    // as the next block.
    if (peeked->keyword == "TOOLID") break;  // reported below as an open block
    const Statement s = *in.next();
    if (s.keyword == "}" && s.rest.empty()) {
      check_tool_entry(in.log(), tool, units_seen);
      library.tools.push_back(std::move(tool));
      return !in.stopped();
    }
    const std::optional<std::size_t> rank = head_rank(s.keyword);
    if (!rank) {
      in.log().at_line(s.line, quoted(s.keyword) + " does not belong in a tool block");
      // An unknown opener's section is skipped whole so its lines and its "}" are not read as this
      // block's; if the file ends inside it, the block is reported unclosed.
      if (opens_section(s) && !in.skip_section()) break;
      continue;
    }
    // Example: UNITS (0), TOOLTYPE (4), STACK (5) is in order; STACK then TOOLTYPE gives 4 <= 5
    // and is reported, yet the line is still read and overrides any earlier value.
    if (last_rank && *rank <= *last_rank)
      in.log().at_line(s.line, quoted(s.keyword) + " is repeated or out of order");
    last_rank = rank;
    units_seen = units_seen || s.keyword == "UNITS";
    if (!read_head_line(in, s, escaped_name, tool)) break;
    if (in.stopped()) return false;
  }
  in.log().at_line(open.line, "the TOOLID block is not closed with \"}\"");
  // An unclosed block is still stored with whatever of it was read.
  library.tools.push_back(std::move(tool));
  // Reading goes on only when statements remain, as after a break at the next TOOLID.
  return in.peek().has_value() && !in.stopped();
}

bool read_head(StatementReader& in, ToolLibrary& library) {
  const std::optional<TextLine> title = in.next_line();
  // The head lines are compared as whole lines, so trailing blanks fail the title; a file that
  // fails its head gives no tools.
  if (!title || title->text != kTitle) {
    in.log().at_line(1, "not a tool library file: the first line is not " + quoted(kTitle));
    return false;
  }
  const std::optional<TextLine> version = in.next_line();
  if (!version || version->text.substr(0, kVersionPrefix.size()) != kVersionPrefix) {
    in.log().at_line(2, "the second line must be the version, \"Version-5.2\"");
    return false;
  }
  library.version = std::string(version->text.substr(kVersionPrefix.size()));
  // Another version is reported, and the file is still read with the same rules.
  if (library.version != kVersion)
    in.log().at_line(2, "version " + library.version + " is not the tool library's 5.2");
  return true;
}

}  // namespace

ReadResult<ToolLibrary> read_tool_library(std::string_view bytes, const std::string& file) {
  ReadResult<ToolLibrary> result;
  ProblemLog log(file);
  StatementReader in(bytes, log);
  if (read_head(in, result.value)) {
    while (std::optional<Statement> s = in.next()) {
      // Only TOOLID belongs at the top level; any other opener has its section skipped so its
      // contents do not surface here.
      if (s->keyword != "TOOLID") {
        log.at_line(s->line, "expected a TOOLID block, found " + quoted(s->keyword));
        if (opens_section(*s) && !in.skip_section()) break;
        continue;
      }
      // False means the file ended inside a block or the log is full.
      if (!read_tool_block(in, *s, result.value)) break;
    }
  }
  result.problems = log.take();
  return result;
}

}  // namespace hlm::readers
