#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace app {

// Started with any argument, the program works in the terminal instead of on
// the desktop: it needs no display, starts no instance, and only reads the
// data file and the log, which it finds as the desktop instance does.
//   --liste            the entries, the next to run first
//   --protokoll [N]    the last N lines of the event log (20)
//   --export [DATEI]   the entries as iCalendar
//   --version, -V      the name and version
//   --hilfe, --help, -h  the options
// Only these read (readcommands.h, calendarcommands.h). The writers
// (--neu, --loeschen, --import; changecommands.h, calendarcommands.h) hand
// their change to the desktop instance when it runs and otherwise change the
// data file under the instance lock.
// Returns the exit status: 0, 1 for a data file or log that cannot be read
// or is damaged (or a change that was not possible), 2 for a wrong call or an
// entry the entry dialog would refuse. Output is UTF-8.
int RunCommandLine(const std::vector<std::string>& arguments, const std::string& programPath,
                   std::ostream& out, std::ostream& err);

// The program's own arguments (without argv[0]) on std::cout and std::cerr.
int RunCommandLine(int argc, char** argv);

}  // namespace app
