/*
 * Writes the HOLDER section of a turning tool as one block with three lengths and an origin,
 * placed from the same insert geometry its cutter uses. printHolder picks the writer from the kind
 * code in p0. Every writer brackets its lines between open_holder_block and close_holder_block, so
 * the three nested braces balance.
 */
#include <cmath>

#include "tool_records/holder_shapes.h"
#include "tool_records/insert_geometry.h"
#include "tool_records/record_text.h"
#include "tool_records/tool_record.h"

namespace hlm {

namespace {

void open_holder_block(double length_1, double length_2, double length_3, std::string& out) {
  out += "\tHOLDER {\n";
  out += "\t\tASSEMBLY {\n";
  out += "\t\t\tBLOCK {\n";
  appendf(out, "\t\t\t\tLENGTHS (%f,%f,%f)\n", length_1, length_2, length_3);
}

void close_holder_block(std::string& out) {
  out += "\t\t\t}\n";
  out += "\t\t}\n";
  out += "\t}\n";
}

// The hand selector p2 puts the holder on the negative side when it is 1.
double holder_side(const ToolParams& p) { return p[2] == 1.0 ? -p[13] : p[13]; }

}  // namespace

void write_button_holder(const ToolParams& p, std::string& out) {
  open_holder_block(p[4], p[3], p[13], out);
  // Example: p1 = 5, p2 = 1 and p13 = 20 put the origin at (-5, -20, 0).
  appendf(out, "\t\t\t\tORIGIN (%f,%f,0)\n", -p[1], holder_side(p));
  close_holder_block(out);
}

void write_standard_insert_holder(const ToolParams& p, std::string& out) {
  const StandardInsert in = standard_insert(p);
  // B combines the insert size and nose radius through the angles h, s and a. It is the block's
  // second length, and half of it moves the origin to K - B/2.
  const double B = ((in.size * std::sin(in.h) + in.r * std::cos(in.s)) * 4.0 / std::cos(in.a)) *
                   std::cos(kPi / 2.0 - in.h - in.a);
  // Q is the part of the reach K lying along angle a; it shortens the third length to p4 - Q and
  // becomes the origin's z.
  const double Q = (in.K / std::cos(in.a)) * std::sin(in.a);
  open_holder_block(p[13], B, p[4] - Q, out);
  appendf(out, "\t\t\t\tORIGIN (%f,%f,%f)\n", in.K - B / 2.0, holder_side(p), Q);
  close_holder_block(out);
}

void write_groove_holder(const ToolParams& p, std::string& out) {
  const GrooveProfile g = groove_profile(p);
  // Ox and Oz take the profile corners (x3, L) and (x2, L) in polar form and turn them by theta,
  // so the origin follows the insert's tilt.
  const double Ox = std::sqrt(g.x3 * g.x3 + g.L * g.L) * std::sin(g.theta - std::atan(-g.x3 / g.L));
  const double Oz = std::sqrt(g.x2 * g.x2 + g.L * g.L) * std::cos(g.theta + std::atan(g.x2 / g.L));
  open_holder_block(p[6], p[1] / 10.0, p[7], out);
  appendf(out, "\t\t\t\tORIGIN (%f,0,%f)\n", Ox, Oz);
  close_holder_block(out);
}

void write_thread_holder(const ToolParams& p, std::string& out) {
  open_holder_block(p[3], p[3], p[4], out);
  appendf(out, "\t\t\t\tORIGIN (%f,0,%f)\n", -p[15], p[1]);
  close_holder_block(out);
}

void write_round_thread_holder(const ToolParams& p, std::string& out) {
  // The insert's top lies lower by the tip radius, and the holder with it.
  open_holder_block(p[3], p[3], p[4], out);
  appendf(out, "\t\t\t\tORIGIN (%f,0,%f)\n", -p[15], p[1] - p[17]);
  close_holder_block(out);
}

std::string printHolder(const ToolRecord& tool) {
  std::string out;
  const ToolKind* kind = find_tool_kind(kind_code(tool.p[0]));
  // A kind with no holder writer, or an unknown code, gives an empty string.
  if (kind && kind->holder) kind->holder(tool.p, out);
  return out;
}

}  // namespace hlm
