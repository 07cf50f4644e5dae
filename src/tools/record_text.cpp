#include "record_text.h"

#include <cstdarg>
#include <cstdio>
#include <limits>

void appendf(std::string& out, const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::va_list again;
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  if (length > 0) {
    const std::size_t start = out.size();
    // vsnprintf writes a NUL after the text, so room for it is made and cut.
    out.resize(start + static_cast<std::size_t>(length) + 1);
    std::vsnprintf(out.data() + start, static_cast<std::size_t>(length) + 1, format, again);
    out.resize(start + static_cast<std::size_t>(length));
  }
  va_end(again);
}

int int_part(double value) {
  constexpr double kLimit = 2147483648.0;  // 2^31: every int's magnitude is below or at it
  static_assert(std::numeric_limits<int>::max() == 2147483647);
  if (!(value > -kLimit && value < kLimit)) return 0;
  return static_cast<int>(value);
}
