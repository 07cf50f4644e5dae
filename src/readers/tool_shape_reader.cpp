/*
 * Reads a tool block's CUTTER and HOLDER sections from the shared StatementReader, each from just
 * after its opening line to its own "}". read_cutter_section passes its one ASSEMBLY to
 * read_cutter_assembly, which takes a STANDARD list or a SOR or SWEEP profile via read_profile;
 * read_holder_section walks a fixed ASSEMBLY and BLOCK nesting. Each reader reports and skips what
 * does not belong, and gives up when the file ends inside its section or the log is full.
 */
#include "readers/tool_shape_reader.h"

#include <string>

#include "readers/number_fields.h"

namespace hlm::readers {

namespace {

void unexpected(StatementReader& in, const Statement& s, std::string_view section) {
  in.log().at_line(s.line, quoted(s.keyword) + " does not belong in " + std::string(section));
}

void ends_inside(StatementReader& in, const Statement& open) {
  in.log().at_line(
      open.line, "the file ends inside the " + std::string(open.keyword) + " section opened here");
}

bool closes(const Statement& s) { return s.keyword == "}" && s.rest.empty(); }

// A statement that opens a section where none belongs: its section is
// passed over whole. False when the file ends inside it.
bool skip_unexpected(StatementReader& in, const Statement& s, std::string_view section) {
  unexpected(in, s, section);
  // A stray line that opens nothing is only reported; one that opens a section has it skipped
  // whole, so its "}" is not taken as the close of the enclosing section.
  return !opens_section(s) || in.skip_section();
}

std::optional<double> single_number(StatementReader& in, const Statement& s) {
  const std::optional<double> value = parse_decimal(s.rest);
  if (!value) in.log().at_line(s.line, std::string(s.keyword) + " needs one number");
  return value;
}

std::optional<Vec3> vector_of(StatementReader& in, const Statement& s, std::string_view text) {
  const auto values = number_tuple(text, 3);
  if (!values) {
    in.log().at_line(s.line, std::string(s.keyword) + " needs three numbers in parentheses");
    return std::nullopt;
  }
  return Vec3{(*values)[0], (*values)[1], (*values)[2]};
}

// "(v1,...,vn)" optionally followed by "THICKNESS (t)".
std::optional<StandardShape> standard_of(StatementReader& in, const Statement& s) {
  StandardShape shape;
  shape.line = s.line;
  // Only the text up to the first ")" is the list; with no ")" the text is empty and the count
  // check below fails.
  const std::size_t close = s.rest.find(')');
  const auto items = tuple_items(s.rest.substr(0, close == std::string_view::npos ? 0 : close + 1));
  const auto values = items ? parse_decimals(*items) : std::nullopt;
  // Example: "(1,2,3,4,5,6,7) THICKNESS (0.5)" gives 7 values and thickness 0.5; a list of 8 is
  // refused.
  if (!values || (values->size() != 7 && values->size() != 10)) {
    in.log().at_line(s.line, "STANDARD needs 7 or 10 numbers in parentheses");
    return std::nullopt;
  }
  shape.values = *values;
  const std::string_view after = trim_blanks(s.rest.substr(close + 1));
  if (!after.empty()) {
    constexpr std::string_view kThickness = "THICKNESS";
    // THICKNESS must open what follows the list and hold a one-number tuple; any other tail drops
    // the whole STANDARD.
    const auto thickness = after.substr(0, kThickness.size()) == kThickness
                               ? number_tuple(after.substr(kThickness.size()), 1)
                               : std::nullopt;
    if (!thickness) {
      in.log().at_line(s.line, "only THICKNESS (one number) may follow the STANDARD list");
      return std::nullopt;
    }
    shape.thickness = (*thickness)[0];
  }
  return shape;
}

std::optional<ProfileStep> points_step(StatementReader& in, const Statement& s) {
  const auto points = point_list(s.rest);
  if (!points || points->empty()) {
    in.log().at_line(s.line, "PTS needs one or more points (a,b) between braces");
    return std::nullopt;
  }
  return ProfileStep{ProfileStep::Kind::kPoints, *points, {}, 0.0, s.line};
}

std::optional<ProfileStep> arc_step(StatementReader& in, const Statement& s) {
  const auto values = number_tuple(s.rest, 3);
  if (!values) {
    in.log().at_line(s.line, "ARC needs its centre and radius: three numbers in parentheses");
    return std::nullopt;
  }
  return ProfileStep{
      ProfileStep::Kind::kArc, {}, {(*values)[0], (*values)[1]}, (*values)[2], s.line};
}

// "XAXIS (x,y,z) ZAXIS (x,y,z)" on one line.
void read_axes(StatementReader& in, const Statement& s, Profile& profile) {
  // The rest starts with the XAXIS vector, read from before ZAXIS, and the other from after its
  // five letters; a bad vector is reported and leaves its axis empty.
  const std::size_t z = s.rest.find("ZAXIS");
  if (z == std::string_view::npos) {
    in.log().at_line(s.line, "XAXIS needs ZAXIS on the same line");
    return;
  }
  profile.x_axis = vector_of(in, s, s.rest.substr(0, z));
  profile.z_axis = vector_of(in, s, s.rest.substr(z + 5));
}

// Arcs join point runs: a profile starts with points, and every arc has
// points before and after it.
void check_step_order(StatementReader& in, const Profile& profile) {
  const auto& steps = profile.steps;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (steps[i].kind != ProfileStep::Kind::kArc) continue;
    // Example: PTS, ARC, PTS passes; an ARC first, last or right after another ARC is reported,
    // once per such arc.
    if (i == 0 || steps[i - 1].kind == ProfileStep::Kind::kArc || i + 1 == steps.size())
      in.log().at_line(steps[i].line, "an ARC must stand between two PTS lines");
  }
  // Refused PTS and ARC lines are not stored, so a profile whose steps were all refused is
  // reported as having no points too.
  if (steps.empty()) in.log().at_line(profile.line, "the profile has no points");
}

std::optional<Profile> read_profile(StatementReader& in, const Statement& open) {
  Profile profile;
  profile.kind = open.keyword == "SOR" ? Profile::Kind::kSor : Profile::Kind::kSweep;
  profile.line = open.line;
  const bool sweep = profile.kind == Profile::Kind::kSweep;
  while (std::optional<Statement> s = in.next()) {
    if (closes(*s)) {
      check_step_order(in, profile);
      return profile;
    }
    if (s->keyword == "PTS") {
      if (auto step = points_step(in, *s)) profile.steps.push_back(std::move(*step));
    } else if (s->keyword == "ARC") {
      if (auto step = arc_step(in, *s)) profile.steps.push_back(std::move(*step));
    } else if (sweep && s->keyword == "ZLIMITS") {
      if (auto limits = number_tuple(s->rest, 2))
        profile.z_limits = Point2{(*limits)[0], (*limits)[1]};
      else
        in.log().at_line(s->line, "ZLIMITS needs two numbers in parentheses");
    } else if (sweep && s->keyword == "XAXIS") {
      read_axes(in, *s, profile);
    } else if (!skip_unexpected(in, *s, open.keyword)) {
      break;
    }
    if (in.stopped()) return std::nullopt;
  }
  ends_inside(in, open);
  return std::nullopt;
}

// Sets the shape once; a second shape in one ASSEMBLY is a problem.
template <class Shape>
void set_shape(StatementReader& in, const Statement& s, CutterShape& cutter,
               std::optional<Shape>& slot, std::optional<Shape> shape) {
  // The first shape wins: a later STANDARD or profile is reported and dropped; a refused STANDARD
  // sets nothing, so a later shape is still taken.
  if (cutter.standard || cutter.profile) {
    in.log().at_line(s.line, "the ASSEMBLY already has a shape");
    return;
  }
  slot = std::move(shape);
}

bool read_cutter_assembly(StatementReader& in, const Statement& open, CutterShape& cutter) {
  while (std::optional<Statement> s = in.next()) {
    if (closes(*s)) {
      if (!cutter.standard && !cutter.profile)
        in.log().at_line(open.line, "the ASSEMBLY has no STANDARD list and no profile");
      // A "10 PARAMETER" cutter with a 7-value list is reported at its STANDARD line; other types
      // accept either count.
      if (cutter.cutter_type == "10 PARAMETER" && cutter.standard &&
          cutter.standard->values.size() != 10)
        in.log().at_line(cutter.standard->line, "a \"10 PARAMETER\" cutter needs 10 numbers");
      return true;
    }
    if (s->keyword == "CUTTER_TYPE") {
      const auto type = quoted_prefix(s->rest);
      // A second CUTTER_TYPE, text after the closing quote, or no closing quote is reported, and
      // the first type stays.
      if (!type || !type->after.empty() || cutter.cutter_type)
        in.log().at_line(s->line, "CUTTER_TYPE needs one quoted text, once");
      else
        cutter.cutter_type = std::string(type->inside);
    } else if (s->keyword == "STANDARD") {
      set_shape(in, *s, cutter, cutter.standard, standard_of(in, *s));
    } else if ((s->keyword == "SOR" || s->keyword == "SWEEP") && opens_section(*s)) {
      auto profile = read_profile(in, *s);
      // No profile means the file ended inside it or the log is full, so the assembly gives up
      // too, and the CUTTER section with it.
      if (!profile) return false;
      set_shape(in, *s, cutter, cutter.profile, std::move(profile));
    } else if (!skip_unexpected(in, *s, "ASSEMBLY")) {
      return false;
    }
    if (in.stopped()) return false;
  }
  ends_inside(in, open);
  return false;
}

}  // namespace

std::optional<CutterShape> read_cutter_section(StatementReader& in, const Statement& open) {
  CutterShape cutter;
  cutter.line = open.line;
  bool assembly = false;
  while (std::optional<Statement> s = in.next()) {
    if (closes(*s)) {
      if (!assembly) in.log().at_line(open.line, "the CUTTER section has no ASSEMBLY");
      return cutter;
    }
    // FLUTE_LENGTH counts once and only before the ASSEMBLY; a repeat or a late one is reported,
    // but an unreadable value leaves it empty, so a later FLUTE_LENGTH is still taken.
    if (s->keyword == "FLUTE_LENGTH" && !assembly && !cutter.flute_length) {
      cutter.flute_length = single_number(in, *s);
    } else if (s->keyword == "ASSEMBLY" && opens_section(*s) && !assembly) {
      assembly = true;
      if (!read_cutter_assembly(in, *s, cutter)) return std::nullopt;
    } else if (!skip_unexpected(in, *s, "CUTTER")) {
      break;
    }
    if (in.stopped()) return std::nullopt;
  }
  ends_inside(in, open);
  return std::nullopt;
}

std::optional<HolderBlock> read_holder_section(StatementReader& in, const Statement& open) {
  HolderBlock holder;
  holder.line = open.line;
  // HOLDER { ASSEMBLY { BLOCK { LENGTHS (...) ORIGIN (...) } } }
  const std::string_view nesting[] = {"ASSEMBLY", "BLOCK"};
  // opened counts the sections now open, HOLDER's included, so that after a wrong line all of them
  // can be skipped.
  std::size_t opened = 1;
  for (std::string_view expected : nesting) {
    std::optional<Statement> s = in.next();
    if (!s) {
      ends_inside(in, open);
      return std::nullopt;
    }
    if (s->keyword != expected || !opens_section(*s)) {
      in.log().at_line(s->line,
                       "the HOLDER section needs \"" + std::string(expected) + " {\" here");
      // Example: after "HOLDER {" and "ASSEMBLY {", opened is 2; a bare "BLOCK" skips two closes,
      // a "}" leaves one, and a wrong opener makes three; a "}" right after "HOLDER {" gives 0 and
      // skips nothing.
      if (closes(*s)) --opened;
      if (opens_section(*s)) ++opened;
      if (opened > 0 && !in.skip_section(opened)) ends_inside(in, open);
      return std::nullopt;
    }
    ++opened;
  }
  bool lengths = false, origin = false;
  // closed counts the closes of BLOCK, ASSEMBLY and HOLDER in turn; LENGTHS and ORIGIN are read
  // only while closed is 0, inside BLOCK.
  int closed = 0;
  while (std::optional<Statement> s = in.next()) {
    if (closes(*s)) {
      if (++closed == 3) {
        if (!lengths || !origin)
          in.log().at_line(open.line, "the HOLDER block needs LENGTHS and ORIGIN");
        return holder;
      }
    } else if (closed == 0 && s->keyword == "LENGTHS" && !lengths) {
      // Marked before reading, so a bad vector still counts as given and leaves the zero default,
      // and a repeat is reported through skip_unexpected.
      lengths = true;
      if (auto v = vector_of(in, *s, s->rest)) holder.lengths = *v;
    } else if (closed == 0 && s->keyword == "ORIGIN" && !origin) {
      origin = true;
      if (auto v = vector_of(in, *s, s->rest)) holder.origin = *v;
    } else if (!skip_unexpected(in, *s, "the HOLDER block")) {
      break;
    }
    if (in.stopped()) return std::nullopt;
  }
  ends_inside(in, open);
  return std::nullopt;
}

}  // namespace hlm::readers
