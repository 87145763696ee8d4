#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/common/entryrequests.h"
#include "app/common/filenames.h"
#include "schedule/datafile.h"

// The command line's writers: --neu, --loeschen, --import, and --export,
// which only reads. See RunCommandLine.
namespace app {

// How long a running desktop instance may take to answer before the command
// gives up and says so (it never writes the file past it).
inline constexpr int kAnswerTimeoutMs = 5000;

// A wrong call: the message for the terminal (Windows-1252).
struct TWrongCall {
  std::string Message;
};

// The arguments of --neu (after the option) or of --loeschen as a request.
std::variant<TEntryRequest, TWrongCall> ParseNewEntry(const std::vector<std::string>& arguments);
std::variant<TEntryRequest, TWrongCall> ParseDeletion(const std::vector<std::string>& arguments);

// Carries the requests out where the data file has its one writer: handed to
// the desktop instance when one runs, else done here under the instance
// lock with the atomic save. Nothing when that was not possible; `failure`
// (UTF-8) then says why.
std::optional<std::vector<TRequestResult>> CarryOut(const std::vector<TEntryRequest>& requests,
                                                    const TFileNames& names, std::string& failure);

// The options' work; each returns the exit status. `program` names the
// program in messages.
int RunEntryRequest(const TEntryRequest& request, const TFileNames& names,
                    const std::string& program, std::ostream& out, std::ostream& err);
// The data file for a command in the terminal; nothing, with the message on
// `err`, when it cannot be read.
std::optional<schedule::TEntryFileReading> ReadForTerminal(const TFileNames& names,
                                                           const std::string& program,
                                                           std::ostream& err);

int ExportCalendar(const TFileNames& names, const std::string& file, const std::string& program,
                   std::ostream& out, std::ostream& err);
int ImportCalendar(const TFileNames& names, const std::string& file, const std::string& program,
                   std::ostream& out, std::ostream& err);

}  // namespace app
