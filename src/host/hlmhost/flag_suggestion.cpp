/*
 * Suggests the known flag nearest to a mistyped one. Both the typed text and each known flag are
 * reduced by name_of to a bare name, without leading dashes or "=VALUE". They are then compared by
 * optimal string alignment distance. nearest_flag keeps the single closest name within a
 * length-based allowance and gives no suggestion when two different flags share the best distance.
 */
#include "flag_suggestion.h"

#include <algorithm>

namespace hlm::hlmhost {
namespace {

// Optimal string alignment distance: insertions, deletions, substitutions
// and swaps of neighbouring letters, each one edit.
std::size_t edits(std::string_view a, std::string_view b) {
  // d[i][j] holds the edits between the first i letters of a and the first j letters of b, so the
  // answer ends up in the last cell.
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  // Turning a prefix into the empty string costs one deletion per letter, and the reverse one
  // insertion per letter.
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
      // A swap of two neighbours costs one edit. For "ab" against "ba", substitutions alone give
      // 2, but d[0][0] + 1 gives 1.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return d[a.size()][b.size()];
}

std::string_view name_of(std::string_view flag) {
  // find gives npos when there is no '=', and substr(0, npos) keeps the whole text. So
  // "--base-name=x" becomes "base-name".
  flag = flag.substr(0, flag.find('='));
  while (flag.starts_with('-')) flag.remove_prefix(1);
  return flag;
}

}  // namespace

std::optional<std::string> nearest_flag(std::string_view typed,
                                        const std::vector<std::string>& known) {
  const std::string_view name = name_of(typed);
  // Text such as "--" or "-=x" leaves no name to compare.
  if (name.empty()) return std::nullopt;
  // A third of the name's length, at least one. "toolpahts" (9 letters) allows 3 edits, and "ok"
  // allows 1.
  const std::size_t allowed = std::max<std::size_t>(1, name.size() / 3);
  std::optional<std::string> best;
  // Starting one past the allowance means only flags within it can become best.
  std::size_t best_edits = allowed + 1;
  bool tied = false;
  for (const std::string& flag : known) {
    const std::size_t n = edits(name, name_of(flag));
    if (n < best_edits) {
      best = flag;
      best_edits = n;
      tied = false;
    } else if (n == best_edits && best != flag) {
      tied = true;
    }
  }
  if (tied) return std::nullopt;
  return best;
}

}  // namespace hlm::hlmhost
