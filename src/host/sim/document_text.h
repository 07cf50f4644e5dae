// The text of a saved part document: the text as its author wrote it, with
// only the part's "attributes" object brought up to date, so that spacing,
// key order and number spelling everywhere else stay byte for byte.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace hlm::sim {

// `text` (a document that parsed) with the object at /part/attributes holding
// `attributes`: attributes that stay keep their place and, when their value
// is unchanged, their text; changed values are rewritten in place; removed
// ones go with their separator; new ones follow at the end in the style of
// the members before them. A part without an "attributes" member gets one at
// its end only when there are attributes to save. Walks the text once,
// without recursion.
std::string text_with_attributes(std::string_view text,
                                 const std::map<std::string, std::string>& attributes);

}  // namespace hlm::sim
