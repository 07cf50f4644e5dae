/*
 * Groups an export's toolpaths into views, one per distinct coordinate frame, and fills each view
 * with the models and the toolpath motion in that frame's axes. ViewBuilder places the toolpaths
 * first. Each cutter-location operation's MSYS, taken within the entry's orient placement when the
 * user file resolves one, picks or makes a view through view_for. So does each G-code program's
 * orient placement. view_for merges frames that agree within small tolerances. Only after all
 * toolpaths are placed does build add the models to every view, each transformed into that view's
 * frame. With no toolpaths, one view in the part's own axes still carries the models.
 */
#include "export_preview/setup_views.h"

#include <cmath>
#include <optional>

#include "common/frames_and_angles.h"
#include "export_check/findings.h"
#include "export_check/model_placement.h"
#include "readers/arc_points.h"
#include "readers/toolpath_placement.h"

namespace hlm::preview {

namespace {

using check::number_text;

using readers::cross;
using readers::dot;
using readers::minus;

// A part point in the frame's axes.
Vec3 into_frame(const ViewFrame& f, const Vec3& p) {
  // Projects the offset from the origin onto each axis: origin (10,0,0) with the default axes maps
  // the point (12,3,4) to (2,3,4).
  const Vec3 d = minus(p, f.origin);
  return {dot(d, f.x), dot(d, f.y), dot(d, f.z)};
}

// Copies the placement's origin and axes unchanged.
ViewFrame frame_of(const readers::Placement& p) { return {p.origin, p.x, p.y, p.z}; }

// Arcs are drawn in steps of at most 5 degrees.
constexpr double kArcStep = 5.0 * 3.14159265358979323846 / 180.0;

// The moves of one operation, given in `placement`, in the view's frame.
MotionPath motion_path(const std::string& file, const std::string& operation,
                       const std::vector<readers::ToolpathMove>& moves,
                       const readers::Placement& placement, const ViewFrame& view) {
  // The path starts with no start point and no segments; the first move only sets the start.
  MotionPath path{file, operation, std::nullopt, {}};
  auto in_view = [&](const Vec3& p) { return into_frame(view, placement.point_in_part(p)); };
  std::optional<Vec3> at;  // in the file's frame
  for (const readers::ToolpathMove& move : moves) {
    // The first move has nothing before it, so it draws nothing; a path of one move has a start
    // and no segments.
    if (!at) {
      path.start = in_view(move.position);
      at = move.position;
      continue;
    }
    // Each segment repeats its start point, so it can be drawn on its own as a polyline.
    MotionSegment segment{move.kind, {in_view(*at)}};
    // An arc move without arc data is drawn as a straight segment to its end.
    if (move.kind == readers::MoveKind::kArc && move.arc) {
      // Arc points are generated in the file's frame from the previous position, and each is then
      // mapped into the view.
      for (const Vec3& p : readers::arc_points(*at, move.position, *move.arc, kArcStep))
        segment.points.push_back(in_view(p));
    } else {
      segment.points.push_back(in_view(move.position));
    }
    path.segments.push_back(std::move(segment));
    at = move.position;
  }
  return path;
}

// Only the origin, x and y are compared, so frames that differ only in z count as the same.
bool same_frame(const ViewFrame& a, const ViewFrame& b) {
  auto near = [](const Vec3& u, const Vec3& v, double tolerance) {
    return std::abs(u[0] - v[0]) <= tolerance && std::abs(u[1] - v[1]) <= tolerance &&
           std::abs(u[2] - v[2]) <= tolerance;
  };
  // Origins match within 1e-3 and axis components within 1e-5, compared per component.
  return near(a.origin, b.origin, 1e-3) && near(a.x, b.x, 1e-5) && near(a.y, b.y, 1e-5);
}

// Names a frame by its origin alone, so two frames with one origin and different axes get the same
// fallback name.
std::string frame_place(const ViewFrame& f) {
  return "origin (" + number_text(f.origin[0]) + ", " + number_text(f.origin[1]) + ", " +
         number_text(f.origin[2]) + ")";
}

// Collects views_ while reading through read_, a reference, so the builder must not outlive the
// ExportRead it is given.
class ViewBuilder {
 public:
  explicit ViewBuilder(const check::ExportRead& read) : read_(read) {}

  std::vector<SetupView> build();

 private:
  SetupView& view_for(const ViewFrame& frame, const std::string& fallback_name);
  void add_cls(const readers::ToolpathFileEntry& entry, const readers::ClsFile& cls);
  void add_nc(const readers::ToolpathFileEntry& entry, const readers::NcProgram& nc);
  void add_models(SetupView& view) const;

  const check::ExportRead& read_;
  std::vector<SetupView> views_;
};

// The view of a frame, made when it is new and named after the table entry
// that describes the same frame, when there is one.
SetupView& ViewBuilder::view_for(const ViewFrame& frame, const std::string& fallback_name) {
  // A frame joins the first view within same_frame's tolerances, and that view keeps the frame it
  // was made with.
  for (SetupView& view : views_)
    if (same_frame(view.frame, frame)) return view;
  SetupView view;
  view.frame = frame;
  view.name = fallback_name;
  // A user coordinate system describing the same frame overrides the fallback name; the first
  // match wins.
  if (read_.user && read_.user->coordinate_systems) {
    for (const readers::CsysEntry& csys : *read_.user->coordinate_systems)
      if (same_frame(frame_of(readers::csys_placement(csys)), frame)) {
        view.name = csys.name;
        break;
      }
  }
  views_.push_back(std::move(view));
  // The reference points into views_ and is invalidated by the next push_back, so callers use it
  // before calling view_for again.
  return views_.back();
}

void ViewBuilder::add_cls(const readers::ToolpathFileEntry& entry, const readers::ClsFile& cls) {
  // Without a user file, or when the orient does not resolve, each MSYS placement is used alone.
  const std::optional<readers::Placement> orient =
      read_.user ? readers::orient_placement(entry.orient, *read_.user) : std::nullopt;
  for (const readers::ClsOperation& op : cls.operations) {
    readers::Placement placement = readers::msys_placement(op.msys);
    if (orient) placement = placement.within(*orient);
    const ViewFrame frame = frame_of(placement);
    SetupView& view = view_for(frame, "MSYS at " + frame_place(frame));
    // Passes view.frame, not frame, so every path in a merged view is expressed in one exact
    // frame.
    view.paths.push_back(motion_path(entry.file, op.name, op.moves, placement, view.frame));
  }
}

void ViewBuilder::add_nc(const readers::ToolpathFileEntry& entry, const readers::NcProgram& nc) {
  std::optional<readers::Placement> placement =
      read_.user ? readers::orient_placement(entry.orient, *read_.user) : std::nullopt;
  std::string name = entry.orient;
  // A "Current" orient, or one that does not resolve, is labelled as the part's own axes.
  if (entry.orient == "Current" || !placement) name += " (the part's own axes)";
  // An unresolved orient falls back to a default-constructed Placement.
  if (!placement) placement = readers::Placement{};
  SetupView& view = view_for(frame_of(*placement), name);
  for (const readers::NcOperation& op : nc.operations)
    view.paths.push_back(motion_path(entry.file, op.name, op.moves, *placement, view.frame));
}

void ViewBuilder::add_models(SetupView& view) const {
  for (const check::ModelRead& model : read_.models) {
    // Models whose content could not be read are left out of the view.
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
  // Stock boxes come only from the user file's model entries.
  if (!read_.user) return;
  for (const readers::ModelEntry& entry : read_.user->models) {
    if (!entry.box) continue;
    // The default stock box as its twelve triangles.
    const check::Bounds b = check::stock_box_bounds(*entry.box);
    // Bit 0 of i picks high x, bit 1 high y, bit 2 high z: i=5 gives (high x, low y, high z).
    auto corner = [&](int i) {
      return into_frame(view.frame, {i & 1 ? b.high[0] : b.low[0], i & 2 ? b.high[1] : b.low[1],
                                     i & 4 ? b.high[2] : b.low[2]});
    };
    ModelTriangles box{entry.role, {}};
    // The faces are low z, high z, low y, high y, low x and high x, each as four corners in order
    // around the face.
    const int faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                             {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    for (const auto& f : faces) {
      // Each face splits into two triangles along the diagonal from its first to its third corner.
      box.triangles.push_back({corner(f[0]), corner(f[1]), corner(f[2])});
      box.triangles.push_back({corner(f[0]), corner(f[2]), corner(f[3])});
    }
    view.models.push_back(std::move(box));
  }
}

std::vector<SetupView> ViewBuilder::build() {
  // A toolpath whose content is neither a CLS file nor an NC program adds no view.
  for (const check::ToolpathRead& toolpath : read_.toolpaths) {
    if (const auto* cls = std::get_if<readers::ClsFile>(&toolpath.content))
      add_cls(*toolpath.entry, *cls);
    if (const auto* nc = std::get_if<readers::NcProgram>(&toolpath.content))
      add_nc(*toolpath.entry, *nc);
  }
  // Without toolpaths the setup is still shown, in the part's own axes.
  if (views_.empty()) view_for(ViewFrame{}, "the part's own axes");
  // Models are added only once every view exists, so each view holds all of them.
  for (SetupView& view : views_) add_models(view);
  // Moves the views out, so build is meant to be called once per builder.
  return std::move(views_);
}

}  // namespace

std::vector<SetupView> setup_views(const check::ExportRead& read) {
  return ViewBuilder(read).build();
}

}  // namespace hlm::preview
