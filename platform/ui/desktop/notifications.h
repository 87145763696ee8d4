#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// One of the buttons a notification offers: the key that comes back when the
// user chooses it, and its label (Windows-1252).
struct NotificationAction {
  std::string Key;
  std::string Label;
};

struct Notification {
  std::string AppName;  // Windows-1252, as the rest
  std::string Summary;
  std::string Body;          // Windows-1252, plain text; carriage returns break lines
  std::string DesktopEntry;  // the desktop entry's name without ".desktop"
  bool Critical = false;     // stays until the user answers it
  std::vector<NotificationAction> Actions;
};

// The desktop's notification service (org.freedesktop.Notifications on the
// session bus). Nothing here waits for the bus: each call is answered from
// the message loop, so the clock's timer goes on meanwhile.
class DesktopNotifications {
 public:
  // How long a call may wait for the service.
  static constexpr int kTimeoutMilliseconds = 2000;

  DesktopNotifications();
  ~DesktopNotifications();
  DesktopNotifications(const DesktopNotifications&) = delete;
  DesktopNotifications& operator=(const DesktopNotifications&) = delete;

  // Shows `notification`. `shown` is called once, from the message loop:
  // true when the service took it; false when there is no session bus, no
  // service answered in time, or (for a notification with actions) the
  // service offers none. `invoked` gets the key of the action the user chose,
  // once: the notification is closed then, as servers may leave that to the
  // client. `dropped` is called when the service ends (or another takes its
  // name) while the notification is open and unanswered. None is called once
  // this object is gone.
  void Show(const Notification& notification, std::function<void(bool)> shown,
            std::function<void(const std::string&)> invoked, std::function<void()> dropped = {});
  // Closes every notification still open, waiting for the service at most
  // kTimeoutMilliseconds: at the program's end their buttons would do
  // nothing. The destructor does it too.
  void CloseAll();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
