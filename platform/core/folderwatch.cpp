#include "platform/core/folderwatch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

FolderWatch::FolderWatch(const std::string& path) {
  fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd_ < 0) return;
  // IN_CLOSE_WRITE, not IN_MODIFY: a file is looked at once it is whole.
  watch_ = inotify_add_watch(fd_, path.c_str(),
                             IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE |
                                 IN_DELETE_SELF | IN_MOVE_SELF | IN_ATTRIB | IN_ONLYDIR);
  // The parent tells when the folder comes (back): a sync tool or the user
  // may make it after the program started, or remove and make it again.
  std::string parent = path;
  while (parent.size() > 1 && parent.back() == '/') parent.pop_back();
  const std::size_t slash = parent.rfind('/');
  if (slash == std::string::npos) return;
  name_ = parent.substr(slash + 1);
  parent.resize(slash == 0 ? 1 : slash);
  if (!name_.empty())
    parent_ = inotify_add_watch(fd_, parent.c_str(), IN_CREATE | IN_MOVED_TO | IN_ONLYDIR);
}

FolderWatch::~FolderWatch() {
  if (fd_ >= 0) ::close(fd_);
}

bool FolderWatch::Drain() {
  if (fd_ < 0) return false;
  bool any = false;
  alignas(inotify_event) char buffer[8192];
  for (;;) {
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    for (ssize_t at = 0; at < n;) {
      inotify_event event;
      std::memcpy(&event, buffer + at, sizeof event);
      const char* name = buffer + at + sizeof(inotify_event);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event.len);
      if (event.wd == parent_ && parent_ != watch_) {
        if (event.mask & IN_IGNORED) parent_ = -1;
        // Only the folder's own name there counts, not its neighbours.
        if (event.len > 0 && name_ == name) any = true;
        continue;
      }
      if (event.mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) watch_ = -1;
      // An overflow lost some events: the caller looks at everything.
      any = true;
    }
  }
  return any;
}

}  // namespace platform
