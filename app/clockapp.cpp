/*
 * Fills in the steps of the platform's application start: InitApplication marks the first
 * instance, InitInstance sets the minimized show state before the base class goes on, and
 * InitMainWindow creates the clock window with that mark.
 */
#include "app/clockapp.h"

#include "app/clockwindow.h"
#include "platform/core/paths.h"
#include "platform/core/text.h"

namespace app {

TClockApp::TClockApp(int& argc, char** argv) : Application(kProgramName, argc, argv) {}

std::string TClockApp::LockFilePath() const {
  return platform::DataDirectory() + platform::ShortNamePart(platform::ProgramFilePath()) + ".lock";
}

void TClockApp::InitApplication() { FirstInstance = true; }

void TClockApp::InitInstance() {
  // Always an icon, however the program was started.
  CmdShow = platform::SW_MINIMIZE;
  Application::InitInstance();
}

void TClockApp::InitMainWindow() {
  mainWindow_ = std::make_unique<TClockWindow>(nullptr, kProgramName, FirstInstance);
}

}  // namespace app
