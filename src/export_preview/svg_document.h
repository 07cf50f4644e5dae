// A plain SVG picture built as text: shapes, lines and labels in pixel
// coordinates, no scripts and nothing loaded from elsewhere, so that the
// picture shows the same offline in any viewer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "readers/vec3.h"

namespace hlm::preview {

using readers::Point2;

// `text` with the five XML specials escaped, control characters made
// spaces, and bytes that are no UTF-8 (and U+FFFE, U+FFFF) made U+FFFD.
std::string xml_escaped(std::string_view text);
// A coordinate as the pictures write it: two decimals, no trailing zeros.
std::string coordinate(double value);

class SvgDocument {
 public:
  SvgDocument(double width, double height, std::string title);

  // A closed polygon (or an open polyline when `closed` is false).
  void polygon(const std::vector<Point2>& points, std::string_view style, bool closed = true);
  void line(Point2 a, Point2 b, std::string_view style);
  void rectangle(Point2 low, Point2 high, std::string_view style);
  void circle(Point2 centre, double radius, std::string_view style);
  // A label; `anchor` is "start", "middle" or "end".
  void text(Point2 at, std::string_view text, std::string_view anchor = "middle", double size = 12,
            std::string_view style = "fill:#222");
  // Opens and closes a group with an id (a name the tests and readers use).
  void open_group(std::string_view id);
  void close_group();

  // The whole picture.
  std::string finish() const;

 private:
  double width_;
  double height_;
  std::string title_;
  std::string body_;
};

}  // namespace hlm::preview
