// The preview's index.html: every picture on one page, plain HTML that
// shows the SVG files beside it.
#pragma once

#include <string>
#include <vector>

namespace hlm::preview {

struct IndexEntry {
  std::string file;     // the picture's file name, beside index.html
  std::string caption;  // the tool's or coordinate system's name
};

struct IndexContent {
  std::string user_file;
  std::vector<IndexEntry> tools;
  std::vector<IndexEntry> setups;
  std::size_t read_findings = 0;  // problems met reading the export
};

std::string index_html(const IndexContent& content);

}  // namespace hlm::preview
