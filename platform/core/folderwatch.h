#pragma once

#include <string>

namespace platform {

// Tells when a folder's files change (inotify): a file written and closed,
// moved in or out, removed, and the folder itself gone or (back) made. No
// polling: the caller waits on Fd() (readable when something happened) and
// then Drains.
class FolderWatch {
 public:
  explicit FolderWatch(const std::string& path);
  ~FolderWatch();
  FolderWatch(const FolderWatch&) = delete;
  FolderWatch& operator=(const FolderWatch&) = delete;

  // False when the folder could not be watched (missing, no inotify left).
  bool Watching() const { return watch_ >= 0; }
  // True while anything is watched: the folder, or at least the folder it
  // lies in, where it may come (back).
  bool Listening() const { return watch_ >= 0 || parent_ >= 0; }
  int Fd() const { return fd_; }
  // Reads every waiting event without blocking; true when any was about the
  // folder's files, or the folder was made or moved into its place. After
  // the folder itself went, Watching() is false.
  bool Drain();

 private:
  int fd_ = -1;
  int watch_ = -1;
  int parent_ = -1;
  std::string name_;  // the folder's name in its parent
};

}  // namespace platform
