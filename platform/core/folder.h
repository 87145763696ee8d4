#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/file.h"

namespace platform {

// A name that stays inside a folder: one path component, not "." or "..",
// not hidden (a leading dot, as the temporary files of atomic writers are),
// no control characters.
bool IsPlainFileName(std::string_view name);

// A directory opened once; every name is taken inside it (openat and its
// kin), so no name and no link can lead out of it. Links in it are never
// followed: they are not regular files here.
class Folder {
 public:
  // Nothing when `path` is no directory that can be opened.
  static std::optional<Folder> Open(const std::string& path);
  ~Folder();
  Folder(Folder&& other) noexcept;
  Folder& operator=(Folder&& other) noexcept;
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

  struct Item {
    std::string Name;
    FileIdentity Identity;
  };
  // The regular files with plain names ending in `suffix`; nothing when the
  // folder cannot be read (it vanished, its permissions changed).
  std::optional<std::vector<Item>> List(std::string_view suffix) const;

  enum class ReadResult { Ok, Missing, NotRegular, TooLarge, Failed };
  // The whole file, at most `maxBytes`; `identity` of what was read.
  ReadResult Read(const std::string& name, std::size_t maxBytes, std::string& bytes,
                  FileIdentity& identity) const;

  struct Replacement {
    std::string Name;
    std::string Bytes;
    FileIdentity Identity;  // of the new file, once written
    bool Done = false;
  };
  // Each file as a whole: all go to temporary files, reach the disk with one
  // sync of the file system, then are renamed over their names, and the
  // folder is synced once. A failed one leaves its old file. Returns how many
  // were written.
  std::size_t Replace(std::vector<Replacement>& files) const;

  // False when it was there and could not be removed.
  bool Remove(const std::string& name) const;

 private:
  explicit Folder(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace platform
