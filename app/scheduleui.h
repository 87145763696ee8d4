#pragma once

#include <string>

#include "schedule/userinterface.h"

namespace platform {
class Window;
}

namespace app {

// The scheduler's boxes and hourglass on the platform's, owned by the main
// window; the window's end is the scheduler's.
class WindowUserInterface : public schedule::UserInterface {
 public:
  explicit WindowUserInterface(const platform::Window& owner) : Owner(owner) {}

  int MessageBox(const std::string& Text, const std::string& Caption, unsigned Style) override;
  bool CanOpenMessageBox() const override;
  void ShowWaitCursor(bool Wait) override;
  bool Ending() const override;

 private:
  const platform::Window& Owner;
};

}  // namespace app
