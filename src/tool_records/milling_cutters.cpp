/*
 * Writes the CUTTER sections of the four milling kinds. Each writer first calls
 * open_milling_cutter for the tool type, the stacking line and the gauge point, then closes its
 * own braces. The 10- and 7-parameter kinds write one STANDARD line. The barrel and two-radius
 * kinds trace a profile of PTS and ARC lines from (0,0) on the axis up to (0,L). Each kind reads
 * its values at its own positions in the row.
 */
#include <cmath>

#include "tool_records/cutter_shapes.h"
#include "tool_records/record_text.h"

namespace hlm {

namespace {

void open_milling_cutter(double gauge, double default_length, std::string& out) {
  out += "\tTOOLTYPE MILLING\n";
  out += "\tSTACK YES\n";
  write_milling_gauge(gauge, default_length, out);
  out += "\tCUTTER {\n";
}

void write_flute_length(double length, std::string& out) {
  // A zero or negative flute length writes no line.
  if (length > 0.0) appendf(out, "\t\tFLUTE_LENGTH %f\n", length);
}

// Where the 10-parameter cutter (kind 1) keeps its values in the row; each
// corner radius has the two values of its centre with it.
enum TenParameterPosition : int {
  kDiameter = 1,
  kLowerRadius = 2,
  kLength = 3,
  kTaperAngle = 4,
  kTipAngle = 5,
  kFluteLength = 6,
  kGaugeHeight = 8,
  kLowerRadiusX = 13,
  kLowerRadiusY = 14,
  kUpperRadius = 15,
  kUpperRadiusX = 16,
  kUpperRadiusY = 17,
};

// A zero or negative radius takes the values that belong to it along.
ToolParams corrected_ten_parameters(ToolParams q) {
  // Example: an upper radius of -1 with centre values 3 and 4 is written as 0, 0, 0.
  if (q[kUpperRadius] <= 0.0) q[kUpperRadius] = q[kUpperRadiusX] = q[kUpperRadiusY] = 0.0;
  // A negative lower-centre Y is set to 0 even when the lower radius itself is positive.
  if (q[kLowerRadiusY] < 0.0) q[kLowerRadiusY] = 0.0;
  if (q[kLowerRadius] <= 0.0) q[kLowerRadius] = q[kLowerRadiusX] = q[kLowerRadiusY] = 0.0;
  return q;
}

}  // namespace

void write_ten_parameter_cutter(const ToolParams& p, std::string& out) {
  const ToolParams q = corrected_ten_parameters(p);
  open_milling_cutter(q[kGaugeHeight], q[kLength], out);
  write_flute_length(q[kFluteLength], out);
  out += "\t\tASSEMBLY {\n";
  out += "\t\t\tCUTTER_TYPE \"10 PARAMETER\"\n";
  // The STANDARD order is not the row order: the tip angle comes before the taper angle, and the
  // length sits between the lower and upper radius groups.
  appendf(out, "\t\t\tSTANDARD (%f,%f,%f,%f,%f,%f,%f,%f,%f,%f)\n", q[kDiameter], q[kLowerRadius],
          q[kLowerRadiusX], q[kLowerRadiusY], q[kTipAngle], q[kTaperAngle], q[kLength],
          q[kUpperRadius], q[kUpperRadiusX], q[kUpperRadiusY]);
  out += "\t\t}\n";
  out += "\t}\n";
}

void write_seven_parameter_cutter(const ToolParams& p, std::string& out) {
  open_milling_cutter(p[8], p[3], out);
  write_flute_length(p[5], out);
  out += "\t\tASSEMBLY {\n";
  // Two fields are fixed at 0.0, the fourth is half the diameter and the fifth is 90 less half of
  // p4; D = 10 and p4 = 10 give 5 and 85.
  appendf(out, "\t\t\tSTANDARD (%f,%f,0.0,%f,%f,0.0,%f)\n", p[1], p[2], p[1] / 2.0,
          90.0 - p[4] / 2.0, p[3]);
  out += "\t\t}\n";
  out += "\t}\n";
}

void write_barrel_cutter(const ToolParams& p, std::string& out) {
  const double D = p[1], R = p[2], r1 = p[3], r2 = p[4], L = p[5], F = p[6], Y = p[7], S = p[8];
  const double half = D / 2.0;
  // Corner arc centres on the circle of radius R - r about the barrel centre.
  const double x1 = std::sqrt((R - r1) * (R - r1) - (Y - r1) * (Y - r1)) - R + half;
  const double x2 = std::sqrt((R - r2) * (R - r2) - (F - r2 - Y) * (F - r2 - Y)) - R + half;
  // Tangent points: the corner centres pushed out to the barrel radius.
  const double k1 = R / (R - r1);
  const double k2 = R / (R - r2);
  // The barrel centre sits at x = half - R. Scaling each corner centre's offset from it by R / (R
  // - r) lands the point on the barrel arc.
  const double x3 = k1 * (x1 + R - half) - R + half;
  const double z3 = Y - k1 * (Y - r1);
  const double x4 = k2 * (x2 + R - half) - R + half;
  const double z4 = k2 * (F - r2 - Y) + Y;

  // The gauge height is p11, with L as the fallback, so an unset p11 puts the gauge at the overall
  // length.
  open_milling_cutter(p[11], L, out);
  write_flute_length(F, out);
  out += "\t\tASSEMBLY {\n";
  out += "\t\t\tSOR {\n";
  appendf(out, "\t\t\t\tPTS { (0,0) (%f,0) }\n", x1);
  appendf(out, "\t\t\t\tARC (%f,%f,%f)\n", x1, r1, r1);
  appendf(out, "\t\t\t\tPTS { (%f,%f) }\n", x3, z3);
  // The barrel arc is centred at (half - R, Y) with radius R and runs between the two tangent
  // points.
  appendf(out, "\t\t\t\tARC (%f,%f,%f)\n", half - R, Y, R);
  appendf(out, "\t\t\t\tPTS { (%f,%f) }\n", x4, z4);
  appendf(out, "\t\t\t\tARC (%f,%f,%f)\n", x2, F - r2, r2);
  appendf(out, "\t\t\t\tPTS { (%f,%f)}\n", x2, F);
  // The profile closes from the flute top in to the shank radius S/2, up to length L, and back to
  // the axis.
  appendf(out, "\t\t\t\tPTS { (%f,%f) (%f,%f) (0,%f)}\n", S / 2.0, F, S / 2.0, L, L);
  out += "\t\t\t}\n";
  out += "\t\t}\n";
  out += "\t}\n";
}

void write_two_radius_cutter(const ToolParams& p, std::string& out) {
  const double D = p[1], r1 = p[2], r2 = p[3], L = p[4], F = p[5], S = p[6];
  const double half = D / 2.0;
  open_milling_cutter(p[9], L, out);
  write_flute_length(F, out);
  out += "\t\tASSEMBLY {\n";
  out += "\t\t\tSOR {\n";
  appendf(out, "\t\t\t\tPTS { (0,0) (%f,0) }\n", half - r1);
  // A zero corner radius drops the arc. With D = 10 and r1 = 0, the first point is (5, 0) and the
  // profile goes straight up the side.
  if (r1 > 0.0) {
    appendf(out, "\t\t\t\tARC (%f,%f,%f)\n", half - r1, r1, r1);
    appendf(out, "\t\t\t\tPTS { (%f,%f) }\n", half, r1);
  }
  // The side line runs up to where the upper corner starts, at F - r2.
  appendf(out, "\t\t\t\tPTS {(%f,%f) }\n", half, F - r2);
  if (r2 > 0.0) {
    appendf(out, "\t\t\t\tARC (%f,%f,%f)\n", half - r2, F - r2, r2);
    appendf(out, "\t\t\t\tPTS { (%f,%f)}\n", half - r2, F);
  }
  appendf(out, "\t\t\t\tPTS { (%f,%f) (%f,%f) (0,%f) }\n", S / 2.0, F, S / 2.0, L, L);
  out += "\t\t\t}\n";
  out += "\t\t}\n";
  out += "\t}\n";
}

}  // namespace hlm
