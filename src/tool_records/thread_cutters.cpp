/*
 * Writes the cutter sections of the three thread inserts: sharp, round-tipped and flat-tipped.
 * Each writer gets its flank angles and reach from thread_flanks. It opens the shared TURNING,
 * CUTTER, ASSEMBLY and SWEEP nesting with open_thread_sweep, and appends its profile as PTS lines
 * (plus an ARC line for the round tip) through appendf. It then closes the nesting with
 * close_thread_sweep, so each open call must stay paired with a close call.
 */
#include <cmath>

#include "tool_records/cutter_shapes.h"
#include "tool_records/record_text.h"

namespace hlm {

namespace {

// The flank angles and the reach T of the a6 flank, shared by the three
// thread kinds.
struct ThreadFlanks {
  double a5;
  double a6;
  double T;
};

// Angles p5 and p6 are in degrees and go through rad; T is p14 minus p15, so p14 = 10 and p15 = 3
// give T = 7.
ThreadFlanks thread_flanks(const ToolParams& p) { return {rad(p[5]), rad(p[6]), p[14] - p[15]}; }

void open_thread_sweep(const ToolParams& p, std::string& out) {
  out += "\tTOOLTYPE TURNING\n";
  out += "\tSTACK NO\n";
  // The gauge takes p9 first and p8 second.
  write_turning_gauge(p[9], p[8], out);
  out += "\tCUTTER {\n";
  out += "\t\tASSEMBLY {\n";
  out += "\t\t\tSWEEP {\n";
}

// Writes ZLIMITS inside the sweep, then closes the SWEEP, ASSEMBLY and CUTTER braces that
// open_thread_sweep opened.
void close_thread_sweep(std::string& out) {
  out += "\t\t\tZLIMITS (0,0)\n";
  out += "\t\t\t}\n";
  out += "\t\t}\n";
  out += "\t}\n";
}

}  // namespace

void write_sharp_thread_insert(const ToolParams& p, std::string& out) {
  const ThreadFlanks f = thread_flanks(p);
  open_thread_sweep(p, out);
  // The outline runs from the tip at the origin along the a6 flank to x = T, up to height p1, back
  // to x = -p15, then down the a5 flank. For example, T = 7 and a6 = 30° put the second point at
  // (7, 4.0415).
  appendf(out, "\t\t\tPTS { (0,0) (%f,%f) (%f,%f) (%f,%f) (%f,%f) }\n", f.T, f.T * std::tan(f.a6),
          f.T, p[1], -p[15], p[1], -p[15], p[15] * std::tan(f.a5));
  // A lone origin point closes the outline back at the tip.
  out += "\t\t\tPTS { (0,0) }\n";
  close_thread_sweep(out);
}

void write_round_thread_insert(const ToolParams& p, std::string& out) {
  const ThreadFlanks f = thread_flanks(p);
  const double rho = p[17];
  // Where the flanks leave the tip arc centred at the origin.
  const double x1 = rho * std::sin(f.a6);
  const double y1 = -rho * std::cos(f.a6);
  const double y2 = y1 + (f.T - x1) * std::tan(f.a6);
  const double x6 = -rho * std::sin(f.a5);
  const double y6 = -rho * std::cos(f.a5);
  // The a5 flank climbs from the arc end over the horizontal distance p15 - rho*sin(a5), which
  // reaches x = -p15.
  const double y5 = y6 + (p[15] - rho * std::sin(f.a5)) * std::tan(f.a5);
  open_thread_sweep(p, out);
  // The top edge sits at p1 - rho, lowered by the tip radius.
  appendf(out, "\t\t\tPTS { (%f,%f) (%f,%f) (%f,%f) (%f,%f) (%f,%f) }\n", x1, y1, f.T, y2, f.T,
          p[1] - rho, -p[15], p[1] - rho, -p[15], y5);
  appendf(out, "\t\t\tPTS { (%f,%f) }\n", x6, y6);
  // The arc of radius rho about the origin joins (x6,y6) back to (x1,y1), closing the outline.
  appendf(out, "\t\t\tARC (0,0,%f)\n", rho);
  appendf(out, "\t\t\tPTS { (%f,%f) }\n", x1, y1);
  close_thread_sweep(out);
}

void write_flat_thread_insert(const ToolParams& p, std::string& out) {
  const ThreadFlanks f = thread_flanks(p);
  const double w = p[16];
  open_thread_sweep(p, out);
  // The flat tip spans w along the axis from the origin, so the a6 flank rises only over T - w.
  appendf(out, "\t\t\tPTS { (0,0) (%f,%f) (%f,%f) (%f,%f) (%f,%f) }\n", w, 0.0, f.T,
          (f.T - w) * std::tan(f.a6), f.T, p[1], -p[15], p[1]);
  appendf(out, "\t\t\tPTS { (%f,%f) (0,0) }\n", -p[15], p[15] * std::tan(f.a5));
  close_thread_sweep(out);
}

}  // namespace hlm
