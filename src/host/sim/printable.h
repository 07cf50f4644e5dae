// Text as the stand-in host prints it on a line of its own: a name that
// holds a line break or a terminal control sequence must not be able to add
// a line or rewrite what was printed.
#pragma once

#include <string>
#include <string_view>

namespace hlm::sim {

// `text` with its control characters escaped: \n, \r, \t, and \xNN for the
// others (DEL included); everything else as it is.
std::string printable(std::string_view text);

}  // namespace hlm::sim
