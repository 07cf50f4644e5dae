// The streaming copy writes exactly the bytes of memcpy, whatever the
// alignment of its target and its size, and nothing around them.
#include "model_formats/streaming_copy.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

using namespace hlm;

TEST(StreamingCopy, CopiesEveryAlignmentAndSizeExactly) {
  std::string source(5000, '\0');
  for (std::size_t i = 0; i < source.size(); ++i) source[i] = static_cast<char>(i * 7 + i / 251);
  constexpr std::size_t kGuard = 64;
  for (std::size_t offset = 0; offset < 17; ++offset) {
    for (const std::size_t size : {0, 1, 15, 16, 17, 63, 64, 65, 79, 80, 81, 127, 1000, 4099}) {
      // Aligned storage, so that `offset` is the target's offset from a line.
      std::vector<long double> storage((2 * kGuard + offset + size) / sizeof(long double) + 1);
      char* const base = reinterpret_cast<char*>(storage.data());
      std::fill(base, base + storage.size() * sizeof(long double), '#');
      char* const to = base + kGuard + offset;
      copy_streaming(to, source.data() + offset, size);
      EXPECT_EQ(std::string(to, size), source.substr(offset, size))
          << "offset " << offset << ", size " << size;
      EXPECT_EQ(std::string(base, kGuard + offset), std::string(kGuard + offset, '#'))
          << "before, offset " << offset << ", size " << size;
      EXPECT_EQ(std::string(to + size, kGuard), std::string(kGuard, '#'))
          << "after, offset " << offset << ", size " << size;
    }
  }
}
