#pragma once

#include <string>

#include "platform/ui/desktop/application.h"

namespace app {

// The application object: one instance runs; its main window is the icon.
class TClockApp : public platform::Application {
 public:
  TClockApp(int& argc, char** argv);

  // False until InitApplication found no other instance running.
  bool FirstInstance = false;

  // Runs the one instance that holds the lock, named like the data file: two
  // program files that share their files (deroziri, deroziri.bin) share the
  // lock too.
  int Run();

 protected:
  void InitApplication() override;
  void InitInstance() override;
  void InitMainWindow() override;
};

}  // namespace app
