#pragma once

#include <functional>
#include <string>

#include "platform/core/messagestyle.h"

namespace schedule {

// What the scheduler and the data file show the user: message boxes owned by
// the main window and the hourglass. The application provides it; the
// scheduler knows no window. Null where nothing may be shown (tools, tests):
// then no box opens and a save that fails is not retried.
class UserInterface {
 public:
  virtual ~UserInterface() = default;

  // A modal box (styles and answers of platform/core/messagestyle.h); the button
  // chosen, or 0 when the box could not be shown. Text and caption are
  // Windows-1252. Timer ticks, and so the scheduler, run while it is open.
  virtual int MessageBox(const std::string& Text, const std::string& Caption, unsigned Style) = 0;
  // False while a further box would be refused (too many open inside each
  // other's message loops).
  virtual bool CanOpenMessageBox() const = 0;
  // The hourglass (true) or the arrow.
  virtual void ShowWaitCursor(bool Wait) = 0;
  // True once the main window is gone or going: nothing more is started,
  // shown or logged.
  virtual bool Ending() const = 0;
  // Shows a message entry's text as a desktop notification instead of a box,
  // without waiting for it: `Done` follows once, from the message loop, with
  // whether it was shown. False (and `Done` never called) when messages are
  // to be boxes.
  virtual bool ShowNotification(const std::string& Text, std::function<void(bool Shown)> Done) {
    (void)Text;
    (void)Done;
    return false;
  }
};

// Through `Ui`, and harmless without one: no box (0), no cursor. Once the
// end has come no box opens (0) either.
int ShowMessageBox(UserInterface* Ui, const std::string& Text, const std::string& Caption,
                   unsigned Style);
void ShowWaitCursor(UserInterface* Ui, bool Wait);

}  // namespace schedule
