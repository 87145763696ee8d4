#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/common/entryrequests.h"
#include "app/common/filenames.h"
#include "app/terminal/terminalcall.h"

// The commands that change the schedule: --neu and --loeschen, and the road
// every change from a terminal takes (--import's too).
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

// The requests carried out as CarryOut does, in parts when one message of
// the channel cannot hold them all: Results for the first requests in order;
// Failure (UTF-8) says why the rest, when there is a rest, was not done.
struct TCarriedOut {
  std::vector<TRequestResult> Results;
  std::string Failure;
};
TCarriedOut CarryOutInParts(const std::vector<TEntryRequest>& requests, const TFileNames& names);

// The options' work: the values are checked here, not by count.
int RunNew(const TTerminalCall& call);
int RunDelete(const TTerminalCall& call);

// One request's work; returns the exit status. `program` names the program
// in messages.
int RunEntryRequest(const TEntryRequest& request, const TFileNames& names,
                    const std::string& program, std::ostream& out, std::ostream& err);

}  // namespace app
