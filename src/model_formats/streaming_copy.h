// Copying text that another core reads next: the stores go to memory past
// this core's cache, so that the reader fetches the lines from memory rather
// than one by one from this core, and the lines are not first read in to be
// written (which costs a round trip to the core that last read them).
#pragma once

#include <cstddef>

namespace hlm {

// Copies `size` bytes from `from` to `to` (not overlapping). When it returns,
// the bytes are visible to other threads as after an ordinary copy, once
// the usual hand-over (a mutex) orders them.
void copy_streaming(char* to, const char* from, std::size_t size);

}  // namespace hlm
