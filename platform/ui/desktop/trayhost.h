#pragma once

#include <functional>
#include <memory>

namespace platform {

// Whether a panel shows tray items: a StatusNotifierWatcher
// (org.kde.StatusNotifierWatcher) on the session bus, as KDE Plasma, Xfce,
// LXQt, Cinnamon, MATE and Budgie run it, with a host registered to show
// them. Told by the bus when the panel starts, ends or is replaced, from the
// message loop.
class TrayHostWatch {
 public:
  // `changed` gets the new state; a panel replaced by another one is told
  // as false, then true, so that items register with the new one.
  explicit TrayHostWatch(std::function<void(bool present)> changed);
  ~TrayHostWatch();
  TrayHostWatch(const TrayHostWatch&) = delete;
  TrayHostWatch& operator=(const TrayHostWatch&) = delete;

  // False also without a session bus.
  bool Present() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
