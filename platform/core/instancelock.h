#pragma once

#include <string>

namespace platform {

// The lock that lets one instance of the program run: flock on a file,
// held while the object lives. The descriptor is not inherited by programs
// the scheduler starts, so the lock ends with the process.
class InstanceLock {
 public:
  explicit InstanceLock(const std::string& path);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // False when another process holds the lock. Where the lock file cannot be
  // made (an unwritable data directory) an abstract socket named after the
  // path is the lock; only when that fails too does nobody hold it.
  bool Held() const { return held_; }

 private:
  int fd_ = -1;
  bool held_ = false;
};

}  // namespace platform
