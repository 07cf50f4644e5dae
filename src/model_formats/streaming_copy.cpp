#include "model_formats/streaming_copy.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace hlm {

void copy_streaming(char* to, const char* from, std::size_t size) {
#if defined(__SSE2__)
  // Streaming stores need 16-byte aligned targets: the unaligned head and
  // the tail go through the cache as usual.
  const std::size_t head = (16 - (reinterpret_cast<std::uintptr_t>(to) & 15)) & 15;
  if (size < head + 64) {
    std::memcpy(to, from, size);
    return;
  }
  std::memcpy(to, from, head);
  to += head;
  from += head;
  size -= head;
  const std::size_t whole = size & ~std::size_t{15};
  for (std::size_t i = 0; i < whole; i += 16) {
    const __m128i piece = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
    _mm_stream_si128(reinterpret_cast<__m128i*>(to + i), piece);
  }
  std::memcpy(to + whole, from + whole, size - whole);
  // Streaming stores are not ordered with the stores that follow; the fence
  // makes them ordinary stores as far as the hand-over is concerned.
  _mm_sfence();
#else
  std::memcpy(to, from, size);
#endif
}

}  // namespace hlm
