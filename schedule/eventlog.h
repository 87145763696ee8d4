#pragma once

#include <string>
#include <string_view>

#include "schedule/timestamp.h"

namespace schedule {

class UserInterface;

// Opening bytes of a new log file: a title line with the program's name and
// an empty line.
std::string LogHeader();
std::string LogFailureCaption();

// Appends one line for an executed entry to the event log at `LogFileName`
// (a path for the OS). A missing log is first created with its header, even
// with `KeepLog` off; the line itself is written only with `KeepLog` on.
// `Text` is the entry's command or message text in Windows-1252. A failure to
// write the line is shown in a message box through `Owner`; with `KeepLog`
// off nothing is reported. The file is opened and closed within the call.
void WriteLog(UserInterface* Owner, const std::string& LogFileName, bool KeepLog,
              const TTimeStamp& Stamp, std::string_view Text, bool IsMessage, bool Failed);

// The line WriteLog appends, CR LF included.
std::string EventLine(const TTimeStamp& Stamp, std::string_view Text, bool IsMessage, bool Failed);

}  // namespace schedule
