// Temporary files that are deleted when closed or at process exit.
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <optional>

#include "dllist.h"
#include "filexist.h"
#include "fio.h"

namespace {

// One open temporary file: the name to unlink, and the stream that finds it in the list. The list
// owns each record from insertion until close_record frees it.
struct temp_record : dl_element {
  std::string name;
  std::FILE* stream = nullptr;
};

dl_head g_temp_files;
// Set on first registration; lookups and cleanup check it so that a list never initialised is not
// walked.
bool g_temp_files_ready = false;

dl_head* temp_files() {
  if (!g_temp_files_ready) {
    init_list_head(&g_temp_files);
    g_temp_files_ready = true;
    // Registered once, with the first temporary file, so files still open at exit are closed and
    // removed.
    std::atexit(fio_tmp_cleanup);
  }
  return &g_temp_files;
}

// A linear search by stream pointer; null for a stream that was never registered here.
temp_record* find_record(std::FILE* stream) {
  if (!g_temp_files_ready || !stream) return nullptr;
  for (dl_element* e = first_element(&g_temp_files); e; e = next_element(e)) {
    auto* record = static_cast<temp_record*>(e);
    if (record->stream == stream) return record;
  }
  return nullptr;
}

std::string temp_dir() {
  // TMPDIR is used only when it is set, non-empty and an existing directory; otherwise /tmp.
  if (auto dir = halmor_getenv("TMPDIR"); dir && !dir->empty() && is_dir(*dir)) return *dir;
  return "/tmp";
}

// A new file, created exclusively so that no other process can take its name.
struct made_file {
  std::string name;
  int fd;
};

std::optional<made_file> make_temp_file() {
  std::string name = temp_dir();
  if (name.back() != '/') name += '/';
  name += "hlmXXXXXX";
  // mkstemp replaces the six X in place, so name holds the real path afterwards.
  const int fd = ::mkstemp(name.data());
  if (fd < 0) return std::nullopt;
  return made_file{name, fd};
}

// Closes the stream and deletes the file of a registered record.
int close_record(temp_record* record) {
  remove_element(record);
  // Taken out of the list first, then owned here so the record is freed whatever fclose returns;
  // unlink's result is ignored.
  const std::unique_ptr<temp_record> owned(record);
  const int status = std::fclose(owned->stream);
  ::unlink(owned->name.c_str());
  return status;
}

}  // namespace

std::string fio_tempname() {
  auto made = make_temp_file();
  if (!made) return {};
  ::close(made->fd);
  return made->name;
}

std::FILE* fio_tempfile() {
  auto made = make_temp_file();
  if (!made) return nullptr;
  std::FILE* stream = ::fdopen(made->fd, "wb+");
  // Without a stream the descriptor and file are given up here, so nothing is left behind.
  if (!stream) {
    ::close(made->fd);
    ::unlink(made->name.c_str());
    return nullptr;
  }
  auto record = std::make_unique<temp_record>();
  record->name = std::move(made->name);
  record->stream = stream;
  insert_tail(temp_files(), record.release());
  return stream;
}

int fio_fclose(std::FILE* stream) {
  if (!stream) return EOF;
  // Registered streams are also deleted; any other stream gets a plain fclose.
  if (temp_record* record = find_record(stream)) return close_record(record);
  return std::fclose(stream);
}

int fio_tmp_close(std::FILE* stream) {
  temp_record* record = find_record(stream);
  // EOF for a stream not registered here, which is left open.
  return record ? close_record(record) : EOF;
}

void fio_tmp_cleanup() {
  // Each close removes the first element, so the loop ends with the list empty.
  if (!g_temp_files_ready) return;
  while (dl_element* e = first_element(&g_temp_files)) close_record(static_cast<temp_record*>(e));
}
