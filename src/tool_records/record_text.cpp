// The integer part of a record value.
#include "tool_records/record_text.h"

#include <limits>

namespace hlm {

int int_part(double value) {
  constexpr double kLimit = 2147483648.0;  // 2^31: every int's magnitude is below or at it
  static_assert(std::numeric_limits<int>::max() == 2147483647);
  if (!(value > -kLimit && value < kLimit)) return 0;
  return static_cast<int>(value);
}

}  // namespace hlm
