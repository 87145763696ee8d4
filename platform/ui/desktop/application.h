#pragma once

#include <memory>
#include <string>

#include "platform/ui/icon/iconwindow.h"

namespace platform {

// Says on standard error that the program needs a running X11 or XWayland
// desktop (no display named, or its server unreachable) and ends it with
// status 1.
[[noreturn]] void NoDesktop();

// The status the program ends with when its main window is gone (0 unless
// told): a window destroyed for a failure sets 1 first.
void SetExitCode(int code);
int ExitCode();

// The application object of the window framework. Run: InitApplication when
// no other instance runs, then InitInstance for every instance, then the
// message loop until the main window is destroyed.
class Application {
 public:
  // Creates the QApplication on Qt's X11 platform (xcb), whatever
  // QT_QPA_PLATFORM asks (desktops set "wayland" for every Qt program): only
  // there can the icon be placed. Without a display to reach there the
  // program ends at once (NoDesktop). A session manager is told not to
  // restart the program: its autostart entry starts it at log-in.
  Application(std::string name, int& argc, char** argv);
  virtual ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The exit code of the program. One instance runs: the one that holds the
  // lock file at `lockPath`.
  int Run(const std::string& lockPath);

  const std::string& Name() const { return name_; }
  IconWindow* MainWindow() const { return mainWindow_.get(); }

 protected:
  virtual void InitApplication() {}
  // InitMainWindow, then the window is created and shown with CmdShow.
  virtual void InitInstance();
  virtual void InitMainWindow() = 0;

  int CmdShow = SW_SHOWNORMAL;
  std::unique_ptr<IconWindow> mainWindow_;

 private:
  struct Impl;
  std::string name_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
