// The solid files that the part documents of the seeds name, for the fuzz
// targets that read part documents. The host reads a document's solids
// when it loads it, so each is a small valid STL file (the seeds name STL
// files where the examples name STEP or BREP ones, which would cost a
// tessellation per input).
#pragma once

#include <string>

#include "fuzz_files.h"

namespace hlm_fuzz {

inline void write_seed_solids() {
  constexpr const char* kTriangle =
      "solid s\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 10 0 0\nvertex 0 10 0\n"
      "endloop\nendfacet\nendsolid s\n";
  for (const char* name :
       {"solids/design.stl", "solids/stock.stl", "solids/fixture.stl", "bracket.stl", "blank.stl",
        "vise.stl", "shaft.stl", "bar.stl", "chuck.stl"}) {
    write_file(work_dir() / name, kTriangle);
  }
}

// A document text with its STEP and BREP solids named as the STL files above.
inline std::string with_stl_solids(std::string text) {
  for (const auto& [from, to] : {std::pair<std::string, std::string>{"\"step\":", "\"stl\":"},
                                 {"\"brep\":", "\"stl\":"},
                                 {".step\"", ".stl\""},
                                 {".brep\"", ".stl\""}}) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
      text.replace(at, from.size(), to);
    }
  }
  return text;
}

}  // namespace hlm_fuzz
