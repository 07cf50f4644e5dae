// "Did you mean ...?" for a mistyped flag, as git suggests a command: the
// known flag nearest to what was typed, when it is near enough to be a typo.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hlm::hlmhost {

// The flag of `known` nearest to `typed` (its "=VALUE" left out), by edits
// of one letter each (a swap of two neighbours counts as one); nullopt when
// none is within a third of the typed name's length (at least one edit), or
// when two are equally near.
std::optional<std::string> nearest_flag(std::string_view typed,
                                        const std::vector<std::string>& known);

}  // namespace hlm::hlmhost
