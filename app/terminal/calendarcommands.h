#pragma once

#include <iosfwd>
#include <string>

#include "app/common/filenames.h"
#include "app/terminal/terminalcall.h"

// The schedule as iCalendar (RFC 5545): --export writes it, --import adds
// what an entry can express and names the rest with the reason. Each returns
// the exit status; `program` names the program in messages.
namespace app {

// What --import needs after its file before an entry may run a program.
inline constexpr char kWithPrograms[] = "--mit-programmen";

// The options' work: --export takes at most a file, --import exactly one
// (and kWithPrograms).
int RunExport(const TTerminalCall& call);
int RunImport(const TTerminalCall& call);

// To `file`, or to `out` when `file` is empty or "-".
int ExportCalendar(const TFileNames& names, const std::string& file, const std::string& program,
                   std::ostream& out, std::ostream& err);
// Program entries only `withPrograms`, each command shown; without, they are
// skipped with the reason.
int ImportCalendar(const TFileNames& names, const std::string& file, bool withPrograms,
                   const std::string& program, std::ostream& out, std::ostream& err);
int ImportCalendar(const TFileNames& names, const std::string& file, const std::string& program,
                   std::ostream& out, std::ostream& err);

}  // namespace app
