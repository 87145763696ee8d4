#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "app/common/filenames.h"
#include "app/terminal/terminalcall.h"
#include "schedule/datafile.h"

// The commands that only read: --liste and --protokoll. They may run while
// the desktop instance runs. Each returns the exit status; `program` names
// the program in messages.
namespace app {

// What --protokoll shows without N.
inline constexpr long long kDefaultLogLines = 20;

// The options' work: --liste takes no value, --protokoll at most N.
int RunList(const TTerminalCall& call);
int RunLog(const TTerminalCall& call);

// The data file for a command in the terminal; nothing, with the message on
// `err`, when it cannot be read.
std::optional<schedule::TEntryFileReading> ReadForTerminal(const TFileNames& names,
                                                           const std::string& program,
                                                           std::ostream& err);

// Every entry, the next to run first, in columns.
int ListEntries(const TFileNames& names, const std::string& program, std::ostream& out,
                std::ostream& err);

// The last `lines` lines of the log, read from its end, so a long log costs
// no more than a short one.
int ShowLog(const TFileNames& names, long long lines, const std::string& program, std::ostream& out,
            std::ostream& err);

}  // namespace app
