// The setup as the verifier will place it: one view per machine coordinate
// system the toolpaths are given in, each holding the models and the motion
// of the toolpaths in that system, in the system's own axes.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "export_check/export_files.h"

namespace hlm::preview {

using readers::Vec3;

// A coordinate system: origin and unit axes in the part.
struct ViewFrame {
  Vec3 origin{};
  Vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
};

// One move as drawn: its start and end, an arc's points between them.
struct MotionSegment {
  readers::MoveKind kind = readers::MoveKind::kFeed;
  std::vector<Vec3> points;  // in the view's frame, the start first
};

struct MotionPath {
  std::string file;       // the toolpath file as the user file names it
  std::string operation;  // its operation
  std::optional<Vec3> start;
  std::vector<MotionSegment> segments;
};

struct ModelTriangles {
  readers::ModelRole role = readers::ModelRole::kStock;
  std::vector<std::array<Vec3, 3>> triangles;  // in the view's frame
};

struct SetupView {
  std::string name;  // the coordinate system's name, or where it stands
  ViewFrame frame;
  std::vector<ModelTriangles> models;
  std::vector<MotionPath> paths;
};

// The views of an export, one per frame the toolpaths are given in
// (readers/toolpath_placement.h): a cutter-location operation's MSYS, a
// G-code program's MCS as its ORIENT names it.
std::vector<SetupView> setup_views(const check::ExportRead& read);

}  // namespace hlm::preview
