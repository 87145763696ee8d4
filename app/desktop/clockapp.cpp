/*
 * Starts the program under one lock: Run hands the lock file's name to the base class, whose
 * hooks, overridden here, prepare and build the icon window.
 */
#include "app/desktop/clockapp.h"

#include "app/common/filenames.h"
#include "app/desktop/clockwindow.h"
#include "platform/core/paths.h"
#include "platform/core/program.h"
#include "platform/core/text.h"

namespace app {

TClockApp::TClockApp(int& argc, char** argv) : Application(platform::Program().Name, argc, argv) {}

int TClockApp::Run() {
  return Application::Run(
      MakeFileNames(platform::ProgramFilePath(), platform::DataDirectory()).LockFileName);
}

void TClockApp::InitApplication() { FirstInstance = true; }

void TClockApp::InitInstance() {
  // Always an icon, however the program was started.
  CmdShow = platform::SW_MINIMIZE;
  Application::InitInstance();
}

void TClockApp::InitMainWindow() {
  // If InitApplication has not run, FirstInstance is still false and the window's SetupWindow
  // refuses the start.
  mainWindow_ = std::make_unique<TClockWindow>(nullptr, platform::Program().Name, FirstInstance);
}

}  // namespace app
