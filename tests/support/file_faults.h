#pragma once

#include "platform/core/file.h"

namespace testsupport {

// Injects file faults for the lifetime of the object, then puts back what was
// there before, so that a failed assertion leaves no fault behind.
class ScopedFileFaults {
 public:
  explicit ScopedFileFaults(platform::FileFaults faults = {})
      : faults_(faults), previous_(platform::SetFileFaults(&faults_)) {}
  ~ScopedFileFaults() { platform::SetFileFaults(previous_); }
  ScopedFileFaults(const ScopedFileFaults&) = delete;
  ScopedFileFaults& operator=(const ScopedFileFaults&) = delete;

  platform::FileFaults& operator*() { return faults_; }
  platform::FileFaults* operator->() { return &faults_; }

 private:
  platform::FileFaults faults_;
  platform::FileFaults* previous_;
};

}  // namespace testsupport
