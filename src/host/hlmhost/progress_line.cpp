#include "progress_line.h"

#include "printable.h"

namespace hlm::hlmhost {
namespace {

constexpr auto kInterval = std::chrono::milliseconds(250);
// The clock is read once per this many facets, so a walk over millions of
// facets costs next to nothing.
constexpr std::size_t kFacetsPerLook = 1024;

}  // namespace

void ProgressLine::facet(const std::string& solid, std::size_t done, std::size_t total) {
  if (!enabled_) return;
  if (done <= 1 || solid != solid_ || total != total_) {
    solid_ = solid;
    total_ = total;
    start_ = drawn_ = Clock::now();
  }
  if (done >= total) {
    clear();
    return;
  }
  if (done % kFacetsPerLook != 0) return;
  const Clock::time_point now = Clock::now();
  if (now - drawn_ < kInterval) return;
  drawn_ = now;
  const double seconds = std::chrono::duration<double>(now - start_).count();
  std::fprintf(out_, "\r\033[Kfaceting %s: %zu%% of %zu facets, %.1f s",
               sim::printable(solid).c_str(), done * 100 / total, total, seconds);
  std::fflush(out_);
  shown_ = true;
}

void ProgressLine::clear() {
  if (!shown_) return;
  std::fputs("\r\033[K", out_);
  std::fflush(out_);
  shown_ = false;
}

}  // namespace hlm::hlmhost
