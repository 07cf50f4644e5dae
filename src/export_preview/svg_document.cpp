/*
 * Builds SVG as text. Each drawing call appends one element to body_, and finish wraps body_ in
 * the XML header, the title and a white background. Elements appear in the order they were drawn,
 * so later ones paint over earlier ones. Every number goes through coordinate, and every text and
 * id goes through xml_escaped. Style and anchor strings are written as given.
 */
#include "export_preview/svg_document.h"

#include <cmath>

#include "common/number_text.h"
#include "common/text_encoding.h"

namespace hlm::preview {

std::string xml_escaped(std::string_view raw) {
  // Bytes that are no UTF-8, and U+FFFE and U+FFFF, would make the document
  // not well-formed.
  const std::string text = valid_utf8(raw);
  std::string out;
  // Works byte by byte; bytes of multi-byte UTF-8 characters are all 0x80 or above, so they pass
  // through unchanged.
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        // Control characters have no place in XML text.
        out += static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' ? ' ' : c;
    }
  }
  return out;
}

std::string coordinate(double value) {
  // NaN and infinities become "0", so an attribute never holds a non-number.
  if (!std::isfinite(value)) return "0";
  return dfmt(value, 2);
}

SvgDocument::SvgDocument(double width, double height, std::string title)
    : width_(width), height_(height), title_(std::move(title)) {}

void SvgDocument::polygon(const std::vector<Point2>& points, std::string_view style, bool closed) {
  // An empty point list writes nothing; a single point writes a path with only a move.
  if (points.empty()) return;
  body_ += "<path d=\"";
  for (std::size_t i = 0; i < points.size(); ++i) {
    // The first point is a move and the rest are lines: (1,2),(3,4) gives "M1,2 L3,4".
    body_ +=
        (i == 0 ? "M" : " L") + coordinate(points[i].first) + "," + coordinate(points[i].second);
  }
  if (closed) body_ += " Z";
  // The style is written as given, not escaped.
  body_ += "\" style=\"" + std::string(style) + "\"/>\n";
}

void SvgDocument::line(Point2 a, Point2 b, std::string_view style) {
  body_ += "<line x1=\"" + coordinate(a.first) + "\" y1=\"" + coordinate(a.second) + "\" x2=\"" +
           coordinate(b.first) + "\" y2=\"" + coordinate(b.second) + "\" style=\"" +
           std::string(style) + "\"/>\n";
}

void SvgDocument::rectangle(Point2 low, Point2 high, std::string_view style) {
  // Width and height are high minus low, so the caller must pass the top-left corner as low.
  body_ += "<rect x=\"" + coordinate(low.first) + "\" y=\"" + coordinate(low.second) +
           "\" width=\"" + coordinate(high.first - low.first) + "\" height=\"" +
           coordinate(high.second - low.second) + "\" style=\"" + std::string(style) + "\"/>\n";
}

void SvgDocument::circle(Point2 centre, double radius, std::string_view style) {
  body_ += "<circle cx=\"" + coordinate(centre.first) + "\" cy=\"" + coordinate(centre.second) +
           "\" r=\"" + coordinate(radius) + "\" style=\"" + std::string(style) + "\"/>\n";
}

void SvgDocument::text(Point2 at, std::string_view text, std::string_view anchor, double size,
                       std::string_view style) {
  body_ += "<text x=\"" + coordinate(at.first) + "\" y=\"" + coordinate(at.second) +
           "\" text-anchor=\"" + std::string(anchor) +
           "\" font-family=\"sans-serif\" font-size=\"" + coordinate(size) + "\" style=\"" +
           std::string(style) + "\">" + xml_escaped(text) + "</text>\n";
}

void SvgDocument::open_group(std::string_view id) {
  // The id is escaped; each open_group needs a matching close_group before finish.
  body_ += "<g id=\"" + xml_escaped(id) + "\">\n";
}

void SvgDocument::close_group() { body_ += "</g>\n"; }

std::string SvgDocument::finish() const {
  const std::string w = coordinate(width_), h = coordinate(height_);
  // The viewBox equals the width and height, so one unit is one pixel, and the white rectangle is
  // drawn beneath everything in body_.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
         w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w + " " + h + "\">\n<title>" +
         xml_escaped(title_) + "</title>\n<rect x=\"0\" y=\"0\" width=\"" + w + "\" height=\"" + h +
         "\" style=\"fill:#ffffff\"/>\n" + body_ + "</svg>\n";
}

}  // namespace hlm::preview
