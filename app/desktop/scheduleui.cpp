/*
 * Forwards the scheduler's user interface calls to the platform and the notifier, and keeps no
 * state beyond the two references it was built with.
 */
#include "app/desktop/scheduleui.h"

#include "app/desktop/messagenotifier.h"
#include "platform/ui/dialog/messagebox.h"
#include "platform/ui/window/cursor.h"
#include "platform/ui/window/window.h"

namespace app {

int WindowUserInterface::MessageBox(const std::string& Text, const std::string& Caption,
                                    unsigned Style) {
  return platform::MessageBox(&Owner, Text, Caption, Style);
}

bool WindowUserInterface::CanOpenMessageBox() const {
  return platform::OpenMessageBoxes() < platform::MaxNestedMessageBoxes;
}

void WindowUserInterface::ShowWaitCursor(bool Wait) {
  platform::SetCursor(Wait ? platform::Cursor::Wait : platform::Cursor::Arrow);
}

bool WindowUserInterface::Ending() const { return !Owner.IsWindow(); }

bool WindowUserInterface::ShowNotification(const std::string& Text,
                                           std::function<void(bool Shown)> Done) {
  // False means that the notifier was not asked and Done was not passed on; on true, Done has gone
  // to the notifier.
  if (!Notifier.Enabled) return false;
  Notifier.Show(Text, std::move(Done));
  return true;
}

}  // namespace app
