// One tool drawn to scale: the cutter outline its record describes (a
// milling tool's profile turned into its full silhouette, a turning tool's
// insert with its holder), dimensioned, with the gauge point marked.
#pragma once

#include <optional>
#include <string>

#include "readers/tool_library_reader.h"

namespace hlm::preview {

// The fill colour of the cutter outline, a colour nothing else in a tool
// picture uses (the tests measure the outline by it).
inline constexpr const char* kCutterColour = "#3b7dd8";
inline constexpr const char* kHolderColour = "#b8b8b8";

struct ToolPictureOptions {
  // Pixels per length unit; nullopt fits the tool into about 420 by 480.
  std::optional<double> pixels_per_unit;
};

// The SVG picture of `tool`; a tool whose shape cannot be drawn shows its
// name and why.
std::string tool_picture_svg(const readers::ToolEntry& tool, const ToolPictureOptions& options);

// Margin in pixels between the picture's edge and the drawing (room for the
// dimensions), the same on every side.
inline constexpr double kToolPictureMargin = 120.0;

}  // namespace hlm::preview
