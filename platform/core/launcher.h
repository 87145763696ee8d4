#pragma once

#include <string>
#include <vector>

#include "platform/core/showcmd.h"

namespace platform {

// Show modes by their old numbers. Only the wish for a minimised start is
// meaningful to a Linux desktop, and none honours it from outside the
// program, so the mode is passed through to handlers and otherwise ignored.
// (SW_SHOWNORMAL, SW_SHOWMINNOACTIVE in showcmd.h.)

// Starts a program from a Windows-1252 command line and returns 33 on
// success or the old launcher's failure code (below 32):
//   2 file not found, 3 path not found, 11 not an executable, 5 not allowed,
//   0 out of memory, 31 anything else.
// The line is split into words at blanks, double quotes grouping; there is no
// shell and no expansion. The program runs in a session of its own, so that
// it outlives this one.
int WinExec(const std::string& commandLine, int show);

// Collects the exit status of every finished program started by WinExec,
// without waiting, so that none is left a zombie. Only our own children are
// touched. Cheap when nothing is pending; the scheduler calls it every tick.
void ReapChildren();

// Number of started programs not reaped yet.
int PendingChildren();

// The words of a command line, still in Windows-1252. Blanks (space, tab)
// separate; a double quote starts or ends a quoted run in which blanks are
// kept; quotes themselves are dropped, and "" makes an empty word.
std::vector<std::string> SplitCommandLine(const std::string& commandLine);

class LauncherHandler {
 public:
  virtual ~LauncherHandler() = default;
  virtual int Launch(const std::string& commandLine, int show) = 0;
};

// Installs `handler` (nullptr: the real launcher) and returns the one it
// replaces. The caller keeps ownership.
LauncherHandler* SetLauncherHandler(LauncherHandler* handler);

}  // namespace platform
