#pragma once

#include <memory>
#include <string>

#include "platform/ui/iconwindow.h"

namespace platform {

// The lock that lets one instance of the program run: flock on a file,
// held while the object lives. The descriptor is not inherited by programs
// the scheduler starts, so the lock ends with the process.
class InstanceLock {
 public:
  explicit InstanceLock(const std::string& path);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // False when another process holds the lock. Where the lock file cannot be
  // made (an unwritable data directory) an abstract socket named after the
  // path is the lock; only when that fails too does nobody hold it.
  bool Held() const { return held_; }

 private:
  int fd_ = -1;
  bool held_ = false;
};

// Says on standard error that the program needs a running X11 or XWayland
// desktop (no display named, or its server unreachable) and ends it with
// status 1.
[[noreturn]] void NoDesktop();

// True when every argument is one of Qt's own start options, with its value
// where it takes one (-session ID, -display NAME, -name NAME, -style S, ...),
// as session managers and desktops start programs: such a start is the
// desktop program's.
bool OnlyToolkitOptions(int argc, char** argv);

// The X display the program was told to use: -display's, else $DISPLAY.
const std::string& DisplayName();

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

  // The exit code of the program.
  int Run();

  const std::string& Name() const { return name_; }
  IconWindow* MainWindow() const { return mainWindow_.get(); }

  // The lock file of the program: data directory + program file name + ".lock".
  virtual std::string LockFilePath() const;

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
