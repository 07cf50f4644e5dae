// Texts read from files, made safe for where they are shown: valid UTF-8
// for documents that must be well-formed (JSON, SVG, HTML), and control
// characters escaped for a terminal, where an ESC or a carriage return in a
// file's text could rewrite what the user reads.
#pragma once

#include <string>
#include <string_view>

namespace hlm {

// `text` as valid UTF-8: every byte that does not begin or continue a
// well-formed sequence (overlong forms, surrogates, beyond U+10FFFF, cut
// short) and the noncharacters U+FFFE and U+FFFF, which XML does not allow,
// are each replaced by U+FFFD.
std::string valid_utf8(std::string_view text);

// valid_utf8(text) with every control character escaped as the stand-in
// host's messages escape them: "\n", "\r", "\t", other C0 controls and DEL
// as "\xNN", the C1 controls (U+0080 to U+009F, which some terminals take as
// escapes) as "\u0080".
std::string terminal_text(std::string_view text);

}  // namespace hlm
