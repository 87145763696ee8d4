#pragma once

#include <string>

#include "schedule/userinterface.h"

namespace platform {
class Window;
}

namespace app {

class TMessageNotifier;

// The scheduler's boxes and hourglass on the platform's, owned by the main
// window; the window's end is the scheduler's.
class WindowUserInterface : public schedule::UserInterface {
 public:
  // Message entries go to `notifier` while it is enabled.
  WindowUserInterface(const platform::Window& owner, TMessageNotifier& notifier)
      : Owner(owner), Notifier(notifier) {}

  int MessageBox(const std::string& Text, const std::string& Caption, unsigned Style) override;
  bool CanOpenMessageBox() const override;
  void ShowWaitCursor(bool Wait) override;
  bool Ending() const override;
  bool ShowNotification(const std::string& Text, std::function<void(bool Shown)> Done) override;

 private:
  const platform::Window& Owner;
  TMessageNotifier& Notifier;
};

}  // namespace app
