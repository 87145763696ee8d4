#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/desktop/notifications.h"
#include "schedule/timestamp.h"

namespace platform {
class Window;
}

namespace app {

inline constexpr char kOkAction[] = "OK";
inline constexpr char kSnoozeAction[] = "In 10 Minuten erneut";
inline constexpr int kSnoozeMinutes = 10;

// A message the user asked to see again: when, and its text (Windows-1252).
struct TSnooze {
  schedule::TTimeStamp Due;
  std::string Text;
  bool operator==(const TSnooze&) const = default;
};

// The snoozes kept across the program's end, a line each: "05.12.1993
// 08:15:00 " and the text, with "\\", "\r" and "\n" written as "\\\\", "\\r",
// "\\n". A missing or unreadable file holds none; lines that make no sense
// are left out. Saving none removes the file.
std::vector<TSnooze> LoadSnoozes(const std::string& fileName);
bool SaveSnoozes(const std::string& fileName, const std::vector<TSnooze>& snoozes);

// Message entries as desktop notifications: the program's name as summary
// and application, the text as body, critical, with "OK" and "In 10 Minuten
// erneut" (a click on the notification is "OK"). A snoozed message comes back
// ten minutes later (once per notification), also after a restart; if no
// notification can show it then, a box does. A notification the server
// dropped unanswered (it ended) comes back as the box; those still open at
// the program's end are closed, their snoozes kept.
class TMessageNotifier {
 public:
  TMessageNotifier(const platform::Window& owner, std::string snoozeFileName,
                   std::string desktopEntry);

  bool Enabled = false;

  // Shows `text`; `shown` as platform::DesktopNotifications::Show says.
  void Show(const std::string& text, std::function<void(bool)> shown);
  // Once a tick: the snoozed messages whose time has come are shown again.
  void Tick(const schedule::TTimeStamp& now);
  const std::vector<TSnooze>& Snoozes() const { return Snoozes_; }
  // The entries of these message texts are gone: so are their snoozes.
  void DropSnoozesOf(const std::vector<std::string>& texts);

 private:
  void Snooze(const std::string& text);
  // A snoozed message again: a notification, else the box.
  void ShowAgain(const std::string& text);
  // The box of a message entry.
  void ShowBox(const std::string& text) const;

  const platform::Window& Owner;
  std::string SnoozeFileName;
  std::string DesktopEntry;
  std::vector<TSnooze> Snoozes_;
  bool Showing_ = false;  // Tick shows snoozes (a box may be open)
  platform::DesktopNotifications Service;
};

}  // namespace app
