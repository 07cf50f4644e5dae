/*
 * Builds the index page as one string: a head with inline styles, an optional note on reading
 * problems, then the setup pictures and the tool pictures, each as a figure with its caption.
 * Every file name and caption passes through XML escaping before it enters the HTML.
 */
#include "export_preview/preview_index.h"

#include "export_preview/svg_document.h"

namespace hlm::preview {

namespace {

void figures(std::string& html, const std::vector<IndexEntry>& entries) {
  for (const IndexEntry& e : entries) {
    // The caption serves both as the image's alt text and as its visible caption.
    html += "<figure><img src=\"" + xml_escaped(e.file) + "\" alt=\"" + xml_escaped(e.caption) +
            "\"><figcaption>" + xml_escaped(e.caption) + "</figcaption></figure>\n";
  }
}

}  // namespace

std::string index_html(const IndexContent& content) {
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<title>Preview of " +
      xml_escaped(content.user_file) +
      "</title>\n<style>\nbody{font-family:sans-serif;margin:1.5em;color:#222}\n"
      "figure{display:inline-block;margin:0 1em 1em 0;vertical-align:top}\n"
      "img{max-width:100%;border:1px solid #ddd}\nfigcaption{font-size:90%;color:#555}\n"
      ".note{color:#a33}\n</style>\n</head>\n<body>\n<h1>Preview of " +
      xml_escaped(content.user_file) + "</h1>\n";
  if (content.read_findings > 0)
    html += "<p class=\"note\">" + std::to_string(content.read_findings) +
            " problems were met reading the export; <code>hlmhost check</code> lists them.</p>\n";
  html += "<h2>Setup</h2>\n";
  figures(html, content.setups);
  html += "<h2>Tools</h2>\n";
  // The note shows whenever no tool picture is listed.
  if (content.tools.empty()) html += "<p>No tool library could be read.</p>\n";
  figures(html, content.tools);
  html += "</body>\n</html>\n";
  return html;
}

}  // namespace hlm::preview
