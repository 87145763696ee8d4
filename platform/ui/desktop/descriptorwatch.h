#pragma once

#include <functional>
#include <memory>

namespace platform {

// A descriptor watched from the message loop (also inside modal dialogs and
// message boxes), as the channel's socket is: `readable` runs when it has
// something to read and returns whether that was news; `settled` runs
// `quietMs` after the first news, so that a burst (a sync tool writing a
// hundred files) is one call, and news during it brings one more.
class DescriptorWatch {
 public:
  DescriptorWatch(int fd, int quietMs, std::function<bool()> readable,
                  std::function<void()> settled);
  ~DescriptorWatch();
  DescriptorWatch(const DescriptorWatch&) = delete;
  DescriptorWatch& operator=(const DescriptorWatch&) = delete;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
