// The checks an output name passes before anything is written to it, and the
// temporary files beside the targets.
#include "common/output_target.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

namespace hlm {

namespace {

constexpr std::string_view kTempPrefix = ".hlmtmp.";

// As many links as the kernel follows in one name before it gives ELOOP.
constexpr int kMaxLinks = 40;

struct FreeDeleter {
  void operator()(char* p) const { std::free(p); }
};

struct DirCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};

// The folder of a path with its trailing "/" ("./" for a bare name).
std::string folder_of(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

std::optional<std::string> link_text(const std::string& link, off_t size) {
  std::string text(static_cast<std::size_t>(size > 0 ? size : 255) + 1, '\0');
  const ssize_t length = readlink(link.c_str(), text.data(), text.size());
  if (length < 0 || static_cast<std::size_t>(length) >= text.size()) return std::nullopt;
  text.resize(static_cast<std::size_t>(length));
  return text;
}

// Splits a path into its names, dropping empty ones and ".".
std::vector<std::string> path_names(const std::string& path) {
  std::vector<std::string> names;
  std::size_t start = 0;
  while (start <= path.size()) {
    const auto slash = path.find('/', start);
    const std::size_t end = slash == std::string::npos ? path.size() : slash;
    std::string name = path.substr(start, end - start);
    if (!name.empty() && name != ".") names.push_back(std::move(name));
    start = end + 1;
  }
  return names;
}

std::string current_folder() {
  const std::unique_ptr<char, FreeDeleter> cwd(getcwd(nullptr, 0));
  return cwd ? std::string(cwd.get()) : std::string(".");
}

// The first link on the way from `path` to its file that the protected-
// symlinks rule would not follow; nullopt when there is none. The way is
// walked name by name as the kernel resolves it, so that a link on any
// folder of the path is judged in the folder that holds it, not only a link
// at the final name. A relative path starts in the current folder, which the
// user chose. What does not exist yet ends the walk: nothing is followed
// there.
std::optional<std::string> unfollowed_link(const std::string& path) {
  std::string folder = path.starts_with('/') ? std::string("/") : current_folder();
  // The names still to walk, the next one last.
  std::vector<std::string> pending = path_names(path);
  std::reverse(pending.begin(), pending.end());
  // How the user wrote the way so far, to name a refused link.
  std::string written = path.starts_with('/') ? "/" : "";
  int links = 0;
  while (!pending.empty()) {
    const std::string name = std::move(pending.back());
    pending.pop_back();
    if (name == "..") {
      // `folder` holds no links, so its parent is found by its text.
      const auto slash = folder.find_last_of('/');
      folder = slash == 0 || slash == std::string::npos ? "/" : folder.substr(0, slash);
      written += written.empty() || written.back() == '/' ? name : "/" + name;
      continue;
    }
    const std::string next = folder == "/" ? "/" + name : folder + "/" + name;
    written += written.empty() || written.back() == '/' ? name : "/" + name;
    struct stat link {};
    if (lstat(next.c_str(), &link) != 0) return std::nullopt;
    if (!S_ISLNK(link.st_mode)) {
      folder = next;
      continue;
    }
    struct stat folder_info {};
    if (stat(folder.c_str(), &folder_info) == 0 &&
        !may_follow_link(link.st_uid, folder_info, geteuid())) {
      // Past a link the way is no longer the one written: the link's own
      // place names it then.
      return links == 0 ? written : next;
    }
    if (++links > kMaxLinks) return std::nullopt;
    const std::optional<std::string> text = link_text(next, link.st_size);
    if (!text || text->empty()) return std::nullopt;
    std::vector<std::string> inside = path_names(*text);
    pending.insert(pending.end(), inside.rbegin(), inside.rend());
    if (text->front() == '/') folder = "/";
  }
  return std::nullopt;
}

// The file a path names once symbolic links are followed, so that writing
// through a link replaces the linked file and keeps the link.
std::string resolved_target(const std::string& path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  const std::unique_ptr<char, FreeDeleter> resolved(realpath(path.c_str(), nullptr));
  return resolved ? std::string(resolved.get()) : path;
}

// What a file that is no regular file is, for the refusal.
const char* file_type_text(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISCHR(mode)) return "a device";
  return "of another kind";
}

// The process id a temporary's name carries (".hlmtmp.PID.XXXXXX..."), when
// it carries one.
std::optional<pid_t> writer_of(std::string_view name) {
  if (!name.starts_with(kTempPrefix)) return std::nullopt;
  name.remove_prefix(kTempPrefix.size());
  pid_t pid = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
  if (error != std::errc{} || end == name.data() || end == name.data() + name.size() ||
      *end != '.' || pid <= 0) {
    return std::nullopt;
  }
  return pid;
}

// A temporary is stale when its writer is gone: a process that runs (or a
// process id that was taken again) keeps it.
bool writer_is_gone(pid_t pid) {
  if (pid == getpid()) return false;
  return kill(pid, 0) != 0 && errno == ESRCH;
}

}  // namespace

std::string not_regular_file_text(mode_t mode) {
  return std::string("it is ") + file_type_text(mode) + ", not a regular file";
}

bool may_follow_link(uid_t link_owner, const struct stat& folder, uid_t user) {
  const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
  return !shared || link_owner == user || link_owner == folder.st_uid;
}

OutputTarget output_target(const std::string& path) {
  OutputTarget target;
  target.path = path;
  if (const std::optional<std::string> link = unfollowed_link(path)) {
    target.refusal = "the symbolic link " + *link +
                     " belongs to another user in a shared folder and is not followed";
    target.refusal_error = EPERM;
    return target;
  }
  struct stat info {};
  if (stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    // A character device (/dev/null) takes the text where it is; anything
    // else could block the open or be harmed by the write.
    if (S_ISCHR(info.st_mode)) {
      target.in_place = true;
    } else {
      target.refusal = not_regular_file_text(info.st_mode);
      target.refusal_error = S_ISDIR(info.st_mode) ? EISDIR : EPERM;
    }
    return target;
  }
  target.path = resolved_target(path);
  return target;
}

std::string temporary_pattern(const std::string& target, std::string_view suffix) {
  const auto slash = target.find_last_of('/');
  const std::string dir = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  return dir + std::string(kTempPrefix) + std::to_string(getpid()) + ".XXXXXX" +
         std::string(suffix);
}

void remove_stale_temporaries(const std::string& target) {
  const std::string folder = folder_of(target);
  const std::unique_ptr<DIR, DirCloser> dir(opendir(folder.c_str()));
  if (!dir) return;
  const int dir_fd = dirfd(dir.get());
  const uid_t user = geteuid();
  std::vector<std::string> stale;
  while (const dirent* entry = readdir(dir.get())) {
    const std::optional<pid_t> writer = writer_of(entry->d_name);
    if (!writer) continue;
    struct stat info {};
    // Only this user's own regular files: never a link, never another's.
    if (fstatat(dir_fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode) ||
        info.st_uid != user) {
      continue;
    }
    if (writer_is_gone(*writer)) stale.emplace_back(entry->d_name);
  }
  for (const std::string& name : stale) unlinkat(dir_fd, name.c_str(), 0);
}

}  // namespace hlm
