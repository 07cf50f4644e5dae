// The progress of long model exports on one updating line of a terminal:
// which solid is being faceted, how far, since when.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <string>

namespace hlm::hlmhost {

class ProgressLine {
 public:
  // Draws on `out` only when `enabled`; a disabled line does nothing.
  ProgressLine(std::FILE* out, bool enabled) : out_(out), enabled_(enabled) {}

  // The plug-in asked for facet `done` of `total` of the solid's model.
  // Redraws at most a few times a second, and not at all for a walk that
  // ends within the first interval.
  void facet(const std::string& solid, std::size_t done, std::size_t total);
  // Erases the line, so that another line can be printed in its place.
  void clear();

 private:
  using Clock = std::chrono::steady_clock;
  std::FILE* out_;
  bool enabled_;
  bool shown_ = false;
  std::string solid_;
  std::size_t total_ = 0;
  Clock::time_point start_{};
  Clock::time_point drawn_{};
};

}  // namespace hlm::hlmhost
