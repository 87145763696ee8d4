#include "schedule/eventlog.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/codepage.h"
#include "platform/core/cp1252literal.h"
#include "platform/core/file.h"
#include "platform/core/program.h"
#include "schedule/userinterface.h"

namespace schedule {
namespace {

using platform::File;
using platform::FileStatus;

constexpr const char* WeekdayNames[] = {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"};

// A Ctrl-Z in the last 128 bytes is an old end-of-text mark; the new line
// replaces everything from the first such byte on.
constexpr long long CtrlZWindow = 128;

// Creates the log with its header. False when the file could not be made
// or its header not written; a file that appeared meanwhile is kept as is.
// A header cut short (full disk) is removed again, so that the next call
// makes the file anew instead of keeping it headless for good.
bool CreateWithHeader(const std::string& path) {
  File file = File::CreateNew(path, 0600);
  if (!file.IsOpen()) return platform::FileExists(path);
  const std::string header = LogHeader();
  const bool written = file.Write(header.data(), header.size()) == FileStatus::Ok;
  const bool ok = file.Close() == FileStatus::Ok && written;
  if (!ok) std::remove(path.c_str());
  return ok;
}

bool CutAtCtrlZ(File& file) {
  const long long size = file.Size();
  if (size < 0) return false;
  const long long start = std::max(0LL, size - CtrlZWindow);
  char tail[CtrlZWindow];
  const auto length = static_cast<std::size_t>(size - start);
  // An unreadable tail (zero-filled) simply holds no mark.
  if (!file.Seek(start) || file.Read(tail, length) != FileStatus::Ok) return file.Seek(size);
  const char* mark = std::find(tail, tail + length, '\x1A');
  if (mark == tail + length) return file.Seek(size);
  const long long cut = start + (mark - tail);
  return file.Truncate(cut) && file.Seek(cut);
}

bool AppendLine(const std::string& path, const std::string& line) {
  File file = File::Open(path, File::Mode::ReadWrite);
  bool positioned = false;
  if (file.IsOpen()) {
    positioned = CutAtCtrlZ(file);
  } else {
    // A log we may write but not read still gets its line, without the cut.
    file = File::Open(path, File::Mode::Append);
    positioned = file.IsOpen();
  }
  if (!positioned) return false;
  const long long end = file.Size();
  const bool written = file.Write(line.data(), line.size()) == FileStatus::Ok;
  // A line cut short would run into the next one: take its bytes back.
  if (!written && end >= 0) file.Truncate(end);
  return file.Close() == FileStatus::Ok && written;
}

}  // namespace

std::string LogHeader() { return platform::Program().Name + " Protokolldatei\r\n\r\n"; }

std::string LogFailureCaption() { return platform::Program().Name + " - Fehlerinformation"; }

std::string EventLine(const TTimeStamp& Stamp, std::string_view Text, bool IsMessage, bool Failed) {
  const unsigned weekday = Stamp.DayOfWeek();
  std::string line = Failed ? "- " : "  ";
  line += weekday < 7 ? WeekdayNames[weekday] : "  ";
  line += ' ';
  line += Stamp.DateText();
  line += ' ';
  line += Stamp.TimeText();
  line += IsMessage ? " N " : " P ";
  line += Text;
  line += "\r\n";
  return line;
}

void WriteLog(UserInterface* Owner, const std::string& LogFileName, bool KeepLog,
              const TTimeStamp& Stamp, std::string_view Text, bool IsMessage, bool Failed) {
  // Existence by the name alone: a log we cannot read is still never re-created.
  bool ok = platform::FileExists(LogFileName) || CreateWithHeader(LogFileName);
  if (!KeepLog) return;
  ok = AppendLine(LogFileName, EventLine(Stamp, Text, IsMessage, Failed)) && ok;
  if (ok) return;
  // No blank before "ist": the text reads exactly like this.
  std::string message = "Beim Schreiben des Protokolls für das Ereignis \""_cp;
  message += Text;
  message += "\" in die Datei ";
  message += platform::Utf8ToCp1252(LogFileName);
  message += "ist ein Fehler aufgetreten";
  ShowMessageBox(Owner, message, LogFailureCaption(), platform::MB_ICONERROR | platform::MB_OK);
}

}  // namespace schedule
