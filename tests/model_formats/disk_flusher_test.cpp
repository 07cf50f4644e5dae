// Syncing a growing file in the background: asks coalesce, settle() waits
// for the last one, a failed sync is kept for the commit, and a sink whose
// background sync failed fails its flush.
#include "model_formats/disk_flusher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "model_formats/model_formats_test_util.h"
#include "model_formats/model_sink.h"
#include "test_util.h"

using namespace hlm;

namespace {

// The fake sync: counts its calls, fails with `error` when set, and while
// `hold` is set waits until it is cleared, so that asks arrive mid-sync.
struct FakeSync {
  static inline std::atomic<int> calls{0};
  static inline std::atomic<int> error{0};
  static inline std::mutex mutex;
  static inline std::condition_variable changed;
  static inline bool hold = false;
  static inline bool inside = false;

  static int sync(int) {
    std::unique_lock lock(mutex);
    inside = true;
    changed.notify_all();
    changed.wait(lock, [] { return !hold; });
    inside = false;
    ++calls;
    if (error != 0) {
      errno = error;
      return -1;
    }
    return 0;
  }
  static void reset() {
    calls = 0;
    error = 0;
    hold = false;
    inside = false;
  }
  static void set_hold(bool value) {
    {
      std::lock_guard lock(mutex);
      hold = value;
    }
    changed.notify_all();
  }
  static void wait_inside() {
    std::unique_lock lock(mutex);
    changed.wait(lock, [] { return inside; });
  }
};

TEST(DiskFlusher, AsksMadeDuringASyncAreServedByOneMoreAndSettleWaitsForIt) {
  FakeSync::reset();
  DiskFlusher flusher(3, &FakeSync::sync);
  EXPECT_EQ(flusher.settle(), 0);  // nothing asked: nothing synced
  EXPECT_EQ(FakeSync::calls, 0);

  FakeSync::set_hold(true);
  flusher.request();
  FakeSync::wait_inside();
  for (int i = 0; i < 5; ++i) flusher.request();
  FakeSync::set_hold(false);
  EXPECT_EQ(flusher.settle(), 0);
  EXPECT_EQ(FakeSync::calls, 2);

  flusher.request();  // after settling, an ask starts the thread again
  EXPECT_EQ(flusher.settle(), 0);
  EXPECT_EQ(FakeSync::calls, 3);
}

TEST(DiskFlusher, TheFirstFailureIsKeptAndAFileThatCannotBeSyncedIsNone) {
  struct Case {
    int error;
    int reported;
  };
  for (const Case& c : {Case{EIO, EIO}, Case{ENOSPC, ENOSPC}, Case{EINVAL, 0}, Case{EROFS, 0}}) {
    SCOPED_TRACE(c.error);
    FakeSync::reset();
    FakeSync::error = c.error;
    DiskFlusher flusher(3, &FakeSync::sync);
    flusher.request();
    EXPECT_EQ(flusher.settle(), c.reported);
    FakeSync::error = 0;  // a later sync that works does not clear it
    flusher.request();
    EXPECT_EQ(flusher.settle(), c.reported);
    EXPECT_EQ(FakeSync::calls, 2);
  }
}

TEST(DiskFlusher, ASinkSyncsALargeFileInStepsAndFailsItsFlushWhenAStepFailed) {
  // Past the sink's sync step of 64 MB, in pieces large enough to go out
  // straight.
  const std::string piece(std::size_t{1} << 20, 'x');
  constexpr int kPieces = 80;
  for (const int error : {0, EIO}) {
    SCOPED_TRACE(error);
    FakeSync::reset();
    FakeSync::error = error;
    hlm_test::TempDir dir;
    {
      model_test::OutputFile file(dir / "out");
      std::setvbuf(file.get(), nullptr, _IONBF, 0);
      ModelSink sink(file.get(), ModelSink::kDefaultCapacity, &FakeSync::sync);
      for (int i = 0; i < kPieces; ++i) sink.write(piece.data(), piece.size());
      errno = 0;
      EXPECT_EQ(sink.flush(), error == 0);
      EXPECT_EQ(FakeSync::calls, 1);
      if (error != 0) {
        EXPECT_EQ(errno, error);
        EXPECT_FALSE(sink.ok());
      }
    }
    EXPECT_EQ(std::filesystem::file_size(dir / "out"), piece.size() * kPieces);
  }
  FakeSync::reset();
}

}  // namespace
