#pragma once

#include <sys/mount.h>

#include <string>

#include "support/temp_dir.h"

namespace testsupport {

// A small tmpfs mounted over a fresh directory: a full disk or (ReadOnly)
// a directory that even root cannot write. Needs the right to mount; tests
// skip when Mounted() is false.
class ScopedTmpfs {
 public:
  enum Access { Writable, ReadOnly };
  explicit ScopedTmpfs(unsigned kilobytes, Access access = Writable) {
    const std::string options = "size=" + std::to_string(kilobytes) + "k,mode=0700";
    mounted_ = mount("tmpfs", dir_.Path().c_str(), "tmpfs", 0, options.c_str()) == 0;
    if (mounted_ && access == ReadOnly) MakeReadOnly();
  }
  ~ScopedTmpfs() {
    if (mounted_) umount2(dir_.Path().c_str(), MNT_DETACH);
  }
  ScopedTmpfs(const ScopedTmpfs&) = delete;
  ScopedTmpfs& operator=(const ScopedTmpfs&) = delete;

  bool Mounted() const { return mounted_; }
  const std::string& Path() const { return dir_.Path(); }
  std::string File(const std::string& name) const { return dir_.File(name); }
  // Files written before this call stay readable.
  bool MakeReadOnly() {
    return mount(nullptr, dir_.Path().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
  }

 private:
  TempDir dir_;
  bool mounted_ = false;
};

}  // namespace testsupport
