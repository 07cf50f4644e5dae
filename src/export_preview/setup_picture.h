// One setup view drawn as a picture: the top view (looking down the
// system's Z axis) and the front view (looking along its Y axis) side by
// side, stock, fixture and design each in its own colour, the toolpaths'
// motion drawn over them.
#pragma once

#include <string>

#include "export_preview/setup_views.h"

namespace hlm::preview {

inline constexpr const char* kStockColour = "#2ca02c";
inline constexpr const char* kFixtureColour = "#ff7f0e";
inline constexpr const char* kDesignColour = "#1f77b4";
inline constexpr const char* kFeedColour = "#d62728";
inline constexpr const char* kRapidColour = "#9467bd";

// The SVG picture of `view`; `units` names the length unit in its caption.
std::string setup_picture_svg(const SetupView& view, const std::string& units);

}  // namespace hlm::preview
