// The verifier's views: the workpiece view turned as the host's work view,
// and for G-code in work coordinates a second, combined view.
#include <array>
#include <string_view>

#include "common/frames_and_angles.h"
#include "model/model_file_options.h"
#include "toolpath/process_options.h"
#include "uf_part.h"
#include "user_file/user_file_run.h"
#include "user_file/user_file_sections.h"

namespace hlm {

namespace {

constexpr std::array<std::string_view, 6> kWorkpieceViewHead = {
    "\t\t\t\t\t\tBEGIN_VIEW\n",         "\t\t\t\t\t\t  TYPE\t\t= WORKPIECE\n",
    "\t\t\t\t\t\t  NAME\t\t= VIEW 1\n", "\t\t\t\t\t\t  LIGHT\t\t= 0 0 1\n",
    "\t\t\t\t\t\t  DRAW\t\t= SHADED\n", "\t\t\t\t\t\t  BG_STYLE\t= SHADED\n",
};

constexpr std::array<std::string_view, 5> kWorkpieceViewTail = {
    "\t\t\t\t\t\t  VIEWPORT\t= -18 18 -27 27 -63 63\n",
    "\t\t\t\t\t\t  LOCATION\t= 0 0 50 100 0\n",
    "\t\t\t\t\t\t  TRANSLUCENT = off\n",
    "\t\t\t\t\t\t  OPEN_GL = NO\n",
    "\t\t\t\t\t\tEND_VIEW\n",
};

constexpr std::array<std::string_view, 14> kCombinedView = {
    "\t\t\t\t\t\tBEGIN_VIEW\n",
    "\t\t\t\t\t\t  TYPE\t\t= COMBINED\n",
    "\t\t\t\t\t\t  NAME\t\t= VIEW 2\n",
    "\t\t\t\t\t\t  LIGHT\t\t= 0 0 1\n",
    "\t\t\t\t\t\t  DRAW\t\t= SHADED\n",
    "\t\t\t\t\t\t  BG_STYLE\t= SHADED\n",
    "\t\t\t\t\t\t  ATTACH\t= Base\n",
    "\t\t\t\t\t\t  CLIP\t\t= 0\n",
    "\t\t\t\t\t\t  ROTATION\t= -30 20 30\n",
    "\t\t\t\t\t\t  VIEWPORT\t= 0 0 0 0 0 0\n",
    "\t\t\t\t\t\t  LOCATION\t= 50 0 50 100 0\n",
    "\t\t\t\t\t\t  TRANSLUCENT = off\n",
    "\t\t\t\t\t\t  OPEN_GL = NO\n",
    "\t\t\t\t\t\tEND_VIEW\n",
};

// The stock's component, the view's attachment.
std::string_view attached_component(const UsrRun& run) {
  const auto& component = run.models.stock.component;
  return component && !component->empty() ? std::string_view(*component) : "Stock";
}

}  // namespace

// The work view's angles in the frame the models are written in; 0 0 0
// when the host cannot tell the view.
Vec3 gather_view_angles(const UsrRun& run) {
  Rotation9 axes{};
  if (uc6433("", axes.data()) != 0) return {};
  const Frame view = mat_convert(axes);
  Frame relative = view;
  if (run.output_coordinate == kMcsCoordinates) relative = matrel(view, run.mcs);
  if (run.output_coordinate == kWcsCoordinates) relative = matrel(view, run.wcs);
  const RotationAngles angles = get_matrix_angles_in_degrees(relative.data(), 1);
  return {angles.x, angles.y, angles.z};
}

// Writes the view layout and definitions.
void write_view_section(UsrText& out, const UsrRun& run) {
  out.put("VIEW_LAYOUT_STYLE\t\tLYOSTYLE\ttile vertically\n");
  out.put("VIEW_DEFINITIONS\t\tVIEWDEFS\tBEGIN_VIEW_DEFINITIONS\n");
  out.put_all(kWorkpieceViewHead);
  out.put("\t\t\t\t\t\t  ATTACH\t= %s\n", {attached_component(run)});
  out.put("\t\t\t\t\t\t  CLIP\t\t= 0\n");
  const Vec3& angles = run.view_angles;
  out.put("\t\t\t\t\t\t  ROTATION\t= %f %f %f\n",
          {fixed6(angles[0]), fixed6(angles[1]), fixed6(angles[2])});
  out.put_all(kWorkpieceViewTail);
  if (run.gcode_in_wcs()) out.put_all(kCombinedView);
  out.put("\t\t\t\t\t\tEND_VIEW_DEFINITIONS\n");
}

}  // namespace hlm
