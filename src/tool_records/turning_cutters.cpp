/*
 * Writes the cutter sections of button, standard and groove turning inserts. Each writer opens the
 * TURNING, CUTTER and ASSEMBLY nesting with open_turning_cutter, appends its shape and closes with
 * close_cutter. Geometry comes from standard_insert or groove_profile. The groove writer also
 * emits a driven-point offset before the tool type.
 */
#include <cmath>

#include "tool_records/cutter_shapes.h"
#include "tool_records/insert_geometry.h"
#include "tool_records/record_text.h"

namespace hlm {

namespace {

void open_turning_cutter(double gauge_x, double gauge_z, std::string& out) {
  out += "\tTOOLTYPE TURNING\n";
  out += "\tSTACK NO\n";
  write_turning_gauge(gauge_x, gauge_z, out);
  out += "\tCUTTER {\n";
  out += "\t\tASSEMBLY {\n";
}

void close_cutter(std::string& out) {
  out += "\t\t}\n";
  out += "\t}\n";
}

// The point the tool is driven by, measured from the corner that p18 names
// (1: the r2 corner, 3: the r1 corner); other selectors keep the origin.
void write_groove_driven_point(const ToolParams& p, const GrooveProfile& g, std::string& out) {
  const double half = g.W / 2.0;
  if (p[18] == 1.0) {
    // rho and phi are the polar distance and angle of the r2 corner's arc centre. With W = 6 and
    // r2 = 1, half - r2 = 2, so rho = sqrt(5) ≈ 2.236 and phi = atan(0.5) ≈ 0.4636 rad.
    const double rho = std::sqrt(g.r2 * g.r2 + (half - g.r2) * (half - g.r2));
    const double phi = std::atan(g.r2 / (half - g.r2));
    appendf(out, "\tDRIVENPOINT_OFFSET (%f,0,%f)\n", -rho * std::cos(phi + g.theta),
            rho * std::sin(phi + g.theta));
  } else if (p[18] == 3.0) {
    // The r1 corner flips the sign of the x term and subtracts theta instead of adding it.
    const double rho = std::sqrt(g.r1 * g.r1 + (half - g.r1) * (half - g.r1));
    const double phi = std::atan(g.r1 / (half - g.r1));
    appendf(out, "\tDRIVENPOINT_OFFSET (%f,0,%f)\n", rho * std::cos(phi - g.theta),
            rho * std::sin(phi - g.theta));
  }
}

}  // namespace

void write_button_insert(const ToolParams& p, std::string& out) {
  open_turning_cutter(p[8], p[7], out);
  out += "\t\t\tCUTTER_TYPE \"BUTTON INSERT\"\n";
  // The diameter is 2*p1 and the thickness p1/10, so p1 = 5 gives 10 and 0.5.
  appendf(out, "\t\tSTANDARD (%f,0,0,0,0,-90,0) THICKNESS (%f)\n", 2.0 * p[1], p[1] / 10.0);
  close_cutter(out);
}

void write_standard_insert(const ToolParams& p, std::string& out) {
  const StandardInsert in = standard_insert(p);
  // P combines the insert's angles h and a, its size K and its corner radius r. The STANDARD line
  // also turns s and h back to degrees.
  const double P = (std::cos(in.h) / std::cos(in.a)) * in.K - in.r / std::sin(in.h) + in.r;
  open_turning_cutter(p[8], p[7], out);
  appendf(out, "\t\t\tSTANDARD (%f,0,0,0,%f,%f,%f) THICKNESS (%f)\n", 2.0 * in.r, deg(in.s),
          deg(in.h), P, in.r / 10.0);
  close_cutter(out);
}

void write_groove_insert(const ToolParams& p, std::string& out) {
  const GrooveProfile g = groove_profile(p);
  const double half = g.W / 2.0;
  // The driven point is written before the TOOLTYPE line, outside the cutter block.
  write_groove_driven_point(p, g, out);
  open_turning_cutter(p[10], p[9], out);
  out += "\t\t\tSWEEP {\n";
  // The outline goes from the origin up to the r1 arc, through the four profile points, around the
  // r2 arc and back down to the origin.
  appendf(out, "\t\t\tPTS { (0,0) (0,%f) }\n", half - g.r1);
  appendf(out, "\t\t\tARC (%f,%f,%f)\n", g.r1, half - g.r1, g.r1);
  appendf(out, "\t\t\tPTS { (%f,%f) (%f,%f) (%f,%f) (%f,%f) }\n", g.z1, g.x1, g.L, g.x2, g.L, g.x3,
          g.z4, g.x4);
  appendf(out, "\t\t\tARC (%f,%f,%f)\n", g.r2, g.r2 - half, g.r2);
  appendf(out, "\t\t\tPTS { (0,%f) (0,0) }\n", g.r2 - half);
  out += "\t\t\tZLIMITS (0,0)\n";
  // The axes turn the sweep by theta; theta = 0 gives XAXIS (0,0,1) and ZAXIS (-1,0,0).
  appendf(out, "\t\t\tXAXIS (%f,0,%f) ZAXIS (%f,0,%f)\n", std::sin(g.theta), std::cos(g.theta),
          -std::cos(g.theta), std::sin(g.theta));
  out += "\t\t\t}\n";
  close_cutter(out);
}

}  // namespace hlm
