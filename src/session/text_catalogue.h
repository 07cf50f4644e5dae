// The interface text catalogue: every text shown to the user is written as
// "tag:default text" and shown through getNativeText, which gives the text of
// the catalogue file ugRes.local for the tag, or the default.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace hlm {

// Empties the catalogue and loads it from UGII_VENDOR_DIR/application/ugRes.local
// (or UGALLIANCE_DIR/vendor/application/ugRes.local).
void initLanguage();
// The catalogue text for the literal's tag, or its default text.
std::string getNativeText(std::string_view literal);
void freeLanguage();
// (tag, text): tag before the first ':', text after it less one final newline;
// without ':' the whole input and "~empty~".
std::pair<std::string, std::string> splitUpLine(std::string_view line);

}  // namespace hlm
