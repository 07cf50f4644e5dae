// The bracket of every host callback: the plug-in may call the host only
// between UF_initialize and UF_terminate.
#pragma once

#include <type_traits>

#include "uf.h"

namespace hlm {

// Runs `work` inside the bracket and returns its result; when the host cannot
// serve calls now nothing runs and the callback's neutral result
// `unavailable` is returned.
template <class Work>
requires(!std::is_void_v<std::invoke_result_t<Work&>>) std::invoke_result_t<Work&> with_host(
    std::invoke_result_t<Work&> unavailable, Work work) {
  if (UF_initialize() != 0) return unavailable;
  auto result = work();
  UF_terminate();
  return result;
}

// Runs `work`, which has no result of its own, inside the bracket; `done`
// when it ran, `unavailable` when the host could not serve calls now.
template <class Result, class Work>
requires std::is_void_v<std::invoke_result_t<Work&>> Result with_host(Result unavailable,
                                                                      Result done, Work work) {
  if (UF_initialize() != 0) return unavailable;
  work();
  UF_terminate();
  return done;
}

// The same for work without any result (the start-up entry).
template <class Work>
requires std::is_void_v<std::invoke_result_t<Work&>>
void with_host(Work work) {
  if (UF_initialize() != 0) return;
  work();
  UF_terminate();
}

}  // namespace hlm
