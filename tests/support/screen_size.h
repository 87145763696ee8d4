#pragma once

#include "platform/ui/window/window.h"

namespace testsupport {

// Sets the screen size for the lifetime of the object, then puts back the
// size that was set before (or the real screen's).
class ScopedScreenSize {
 public:
  ScopedScreenSize(int width, int height)
      : size_{width, height}, previous_(platform::SetScreenSize(&size_)) {}
  ~ScopedScreenSize() { platform::SetScreenSize(previous_); }
  ScopedScreenSize(const ScopedScreenSize&) = delete;
  ScopedScreenSize& operator=(const ScopedScreenSize&) = delete;

 private:
  platform::ScreenSize size_;
  const platform::ScreenSize* previous_;
};

}  // namespace testsupport
