// Syncing a growing file on a thread of its own while it is still written.
// On a virtual disk whose host caches the writes, a file's data reaches the
// storage only when it is synced, and syncing hundreds of megabytes at the
// end takes as long as formatting them did; synced in steps while the rest is
// formatted, only the last step is left for the sync before the commit.
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

namespace hlm {

class DiskFlusher {
 public:
  using Sync = int (*)(int fd);

  // Syncs `fd` with `sync` (fdatasync; another for tests), which stays
  // owned by the caller and open until settle() has returned.
  explicit DiskFlusher(int fd, Sync sync);
  ~DiskFlusher() { settle(); }
  DiskFlusher(const DiskFlusher&) = delete;
  DiskFlusher& operator=(const DiskFlusher&) = delete;

  // Asks for a sync of what the file holds now and returns at once; asks
  // made while a sync runs are served by one more sync after it.
  void request();
  // Waits for the syncs asked for, and stops the thread: nothing touches the
  // file afterwards until the next request. Returns the system error of the
  // first sync that failed, 0 when none did. A file that cannot be synced at
  // all (a pipe, a device) is no failure: its writes went where they go.
  int settle();

 private:
  void run();

  int fd_;
  Sync sync_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool asked_ = false;
  bool stopping_ = false;
  // A sync that failed consumed the file's error: the sync before the commit
  // would not see it again, so it is kept here.
  int error_ = 0;
  std::thread thread_;
};

}  // namespace hlm
