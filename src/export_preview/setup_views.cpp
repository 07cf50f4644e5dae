#include "export_preview/setup_views.h"

#include <cmath>
#include <optional>

#include "common/frames_and_angles.h"
#include "export_check/findings.h"
#include "export_check/model_placement.h"

namespace hlm::preview {

namespace {

using check::number_text;

using readers::cross;
using readers::dot;
using readers::minus;

// A part point in the frame's axes.
Vec3 into_frame(const ViewFrame& f, const Vec3& p) {
  const Vec3 d = minus(p, f.origin);
  return {dot(d, f.x), dot(d, f.y), dot(d, f.z)};
}

ViewFrame frame_of(const readers::MachineSystem& msys) {
  return {msys.origin, msys.x_axis, msys.y_axis, cross(msys.x_axis, msys.y_axis)};
}

// A coordinate-system table entry as a frame: its angles turn the unit
// axes about X, then Y, then Z, as the user file writer gives them.
ViewFrame frame_of(const readers::CsysEntry& csys) {
  auto turn = [&](const Vec3& v) {
    const hlm::Vec3 r = zrotate(
        csys.rotation[2], yrotate(csys.rotation[1], xrotate(csys.rotation[0], {v[0], v[1], v[2]})));
    return Vec3{r[0], r[1], r[2]};
  };
  return {csys.position, turn({1, 0, 0}), turn({0, 1, 0}), turn({0, 0, 1})};
}

bool same_frame(const ViewFrame& a, const ViewFrame& b) {
  auto near = [](const Vec3& u, const Vec3& v, double tolerance) {
    return std::abs(u[0] - v[0]) <= tolerance && std::abs(u[1] - v[1]) <= tolerance &&
           std::abs(u[2] - v[2]) <= tolerance;
  };
  return near(a.origin, b.origin, 1e-3) && near(a.x, b.x, 1e-5) && near(a.y, b.y, 1e-5);
}

std::string frame_place(const ViewFrame& f) {
  return "origin (" + number_text(f.origin[0]) + ", " + number_text(f.origin[1]) + ", " +
         number_text(f.origin[2]) + ")";
}

class ViewBuilder {
 public:
  explicit ViewBuilder(const check::ExportRead& read) : read_(read) {}

  std::vector<SetupView> build();

 private:
  SetupView& view_for(const ViewFrame& frame, const std::string& fallback_name);
  void add_cls(const std::string& file, const readers::ClsFile& cls);
  void add_nc(const readers::ToolpathFileEntry& entry, const readers::NcProgram& nc);
  void add_models(SetupView& view) const;

  const check::ExportRead& read_;
  std::vector<SetupView> views_;
};

// The view of a frame, made when it is new and named after the table entry
// that describes the same frame, when there is one.
SetupView& ViewBuilder::view_for(const ViewFrame& frame, const std::string& fallback_name) {
  for (SetupView& view : views_)
    if (same_frame(view.frame, frame)) return view;
  SetupView view;
  view.frame = frame;
  view.name = fallback_name;
  if (read_.user && read_.user->coordinate_systems) {
    for (const readers::CsysEntry& csys : *read_.user->coordinate_systems)
      if (same_frame(frame_of(csys), frame)) {
        view.name = csys.name;
        break;
      }
  }
  views_.push_back(std::move(view));
  return views_.back();
}

void ViewBuilder::add_cls(const std::string& file, const readers::ClsFile& cls) {
  for (const readers::ClsOperation& op : cls.operations) {
    const ViewFrame frame = frame_of(op.msys);
    SetupView& view = view_for(frame, "MSYS at " + frame_place(frame));
    MotionPath path{file, op.name, {}, {}};
    for (std::size_t i = 0; i < op.positions.size(); ++i) {
      path.points.push_back(into_frame(frame, op.positions[i]));
      path.rapid.push_back(i == 0);
    }
    view.paths.push_back(std::move(path));
  }
}

void ViewBuilder::add_nc(const readers::ToolpathFileEntry& entry, const readers::NcProgram& nc) {
  ViewFrame frame;
  std::string name = entry.orient + " (the part's own axes)";
  if (entry.orient != "Current" && read_.user && read_.user->coordinate_systems) {
    for (const readers::CsysEntry& csys : *read_.user->coordinate_systems)
      if (csys.name == entry.orient) {
        frame = frame_of(csys);
        name = csys.name;
      }
  }
  SetupView& view = view_for(frame, name);
  for (const readers::NcOperation& op : nc.operations) {
    MotionPath path{entry.file, op.name, {}, {}};
    for (const readers::NcMove& move : op.moves) {
      path.points.push_back(move.position);  // already in the frame
      path.rapid.push_back(move.rapid);
    }
    view.paths.push_back(std::move(path));
  }
}

void ViewBuilder::add_models(SetupView& view) const {
  for (const check::ModelRead& model : read_.models) {
    if (!model.content) continue;
    ModelTriangles placed{model.entry->role, {}};
    for (const readers::ModelTriangle& t : model.content->triangles) {
      std::array<Vec3, 3> corners;
      for (int k = 0; k < 3; ++k)
        corners[k] = into_frame(view.frame, check::place_model_point(*model.entry, t.vertices[k]));
      placed.triangles.push_back(corners);
    }
    view.models.push_back(std::move(placed));
  }
  if (!read_.user) return;
  for (const readers::ModelEntry& entry : read_.user->models) {
    if (!entry.box) continue;
    // The default stock box as its twelve triangles.
    const check::Bounds b = check::stock_box_bounds(*entry.box);
    auto corner = [&](int i) {
      return into_frame(view.frame, {i & 1 ? b.high[0] : b.low[0], i & 2 ? b.high[1] : b.low[1],
                                     i & 4 ? b.high[2] : b.low[2]});
    };
    ModelTriangles box{entry.role, {}};
    const int faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                             {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    for (const auto& f : faces) {
      box.triangles.push_back({corner(f[0]), corner(f[1]), corner(f[2])});
      box.triangles.push_back({corner(f[0]), corner(f[2]), corner(f[3])});
    }
    view.models.push_back(std::move(box));
  }
}

std::vector<SetupView> ViewBuilder::build() {
  for (const check::ToolpathRead& toolpath : read_.toolpaths) {
    if (const auto* cls = std::get_if<readers::ClsFile>(&toolpath.content))
      add_cls(toolpath.entry->file, *cls);
    if (const auto* nc = std::get_if<readers::NcProgram>(&toolpath.content))
      add_nc(*toolpath.entry, *nc);
  }
  // Without toolpaths the setup is still shown, in the part's own axes.
  if (views_.empty()) view_for(ViewFrame{}, "the part's own axes");
  for (SetupView& view : views_) add_models(view);
  return std::move(views_);
}

}  // namespace

std::vector<SetupView> setup_views(const check::ExportRead& read) {
  return ViewBuilder(read).build();
}

}  // namespace hlm::preview
