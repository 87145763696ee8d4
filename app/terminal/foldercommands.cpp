/*
 * Brings the schedule and the calendar folder into step from a terminal. MirrorUnderLock does one
 * round on a list that its caller has read under the instance lock, and saves the data file before
 * the mirror's own state. RunCalendarFolder is a whole --kalender run around it: it checks the
 * folder, takes the lock, reads the data file, mirrors and lets Tell print the report. ChangeFile
 * calls the same round after its own save.
 */
#include "app/terminal/foldercommands.h"

#include <ostream>

#include "app/common/calendarfolder.h"
#include "platform/core/clock.h"
#include "platform/core/codepage.h"
#include "platform/core/cp1252literal.h"
#include "platform/core/instancelock.h"
#include "platform/core/paths.h"
#include "platform/core/profile.h"
#include "platform/core/program.h"
#include "schedule/datafile.h"
#include "schedule/entrylist.h"
#include "schedule/objectstream.h"

namespace app {
namespace {

using platform::Cp1252ToUtf8;

// Just the exact value Ja turns the log on; a missing key yields the empty default and leaves it
// off.
bool KeepLog(const TFileNames& names) {
  return platform::GetPrivateProfileString("Allgemeines", "Protokoll", "", 16, names.IniFileName) ==
         "Ja";
}

std::string Quoted(const std::string& cp1252) { return Cp1252ToUtf8("„"_cp + cp1252 + "“"_cp); }

// What changed goes to out; what was skipped or still waits for a confirmation goes to err with
// the program's name, so a redirected output holds the changes alone.
void Tell(const calendar::TMirrorReport& report, std::ostream& out, std::ostream& err,
          const std::string& program) {
  for (const std::string& d : report.Added) out << "Aus dem Kalender: " << Quoted(d) << '\n';
  for (const std::string& d : report.Updated)
    out << Cp1252ToUtf8("Aus dem Kalender geändert: "_cp) << Quoted(d) << '\n';
  for (const std::string& d : report.Removed)
    out << Cp1252ToUtf8("Im Kalender gelöscht: "_cp) << Quoted(d) << '\n';
  for (const std::string& d : report.Conflicts)
    out << Cp1252ToUtf8("Im Kalender und hier geändert, es gilt die Änderung hier: "_cp)
        << Quoted(d) << '\n';
  for (const auto& s : report.Skipped)
    err << program << ": " << Cp1252ToUtf8("Übersprungen: \""_cp) << s.Name << "\": " << s.Reason
        << " (" << s.File << ")\n";
  for (const auto& w : report.Waiting)
    err << program << ": "
        << Cp1252ToUtf8("Programmeintrag wartet auf Bestätigung auf dem Desktop: \""_cp)
        << w.Description << "\": " << w.Command << '\n';
}

}  // namespace

std::optional<calendar::TMirrorReport> MirrorUnderLock(schedule::TEntryList& list,
                                                       const TFileNames& names) {
  const std::string folder = CalendarFolderSetting(names.IniFileName);
  // A refused folder is passed over silently here, because a change made by --neu has to work
  // without it. RunCalendarFolder names the refusal itself before it calls.
  if (folder.empty() || !CalendarFolderRefusal(folder).empty()) return std::nullopt;
  TCalendarMirror mirror(folder, CalendarStateFileName(names));
  calendar::TMirrorReport report =
      mirror.Sync(list, platform::GetLocalTime(), nullptr, names.LogFileName, KeepLog(names));
  // The data file comes first, the state second. The other way round, a failed save would leave a
  // kept state that tells of changes the data file does not have.
  if (report.ListChanged() && schedule::WriteEntries(list, names.DataFileName) != 0) {
    mirror.Drop();
    return report;
  }
  if (report.StateChanged) mirror.Keep();
  return report;
}

int RunCalendarFolder(const TTerminalCall& call) {
  const std::string folder = CalendarFolderSetting(call.Names.IniFileName);
  if (folder.empty()) {
    call.Err << call.Program << ": "
             << "Kein Kalenderordner eingestellt ([Kalender] Ordner in den Einstellungen).\n";
    return 1;
  }
  if (const std::string refusal = CalendarFolderRefusal(folder); !refusal.empty()) {
    call.Err << call.Program << ": " << Cp1252ToUtf8(refusal) << '\n';
    return 2;
  }
  const TFileNames& names = call.Names;
  // Cuts after the last slash: /a/b/lock gives /a/b/. Without a slash, npos + 1 is 0 and the path
  // is empty. The directory has to exist before the lock file can be created in it.
  platform::MakeDirectories(names.LockFileName.substr(0, names.LockFileName.rfind('/') + 1));
  // Lives until the function returns, so reading, mirroring and saving happen under one lock.
  const platform::InstanceLock lock(names.LockFileName);
  if (!lock.Held()) {
    call.Out << Cp1252ToUtf8(platform::Program().Name +
                             " läuft und gleicht den Kalenderordner selbst ab."_cp)
             << '\n';
    return 0;
  }
  using Outcome = schedule::TEntryFileReading::Outcome;
  schedule::TEntryFileReading reading = schedule::ReadEntryFile(names.DataFileName);
  // As in ChangeFile, a partly read list must not go on: the round may save it over the full file.
  if (reading.Result == Outcome::Unreadable || reading.Result == Outcome::Damaged) {
    call.Err << call.Program << ": "
             << Cp1252ToUtf8(
                    "Die Datendatei ist beschädigt oder nicht lesbar; nichts geändert: "_cp)
             << names.DataFileName << '\n';
    return 1;
  }
  const auto report = MirrorUnderLock(*reading.List, names);
  // The folder was checked above, but MirrorUnderLock reads the setting again and may return
  // nothing; the test keeps *report from being used then.
  if (!report || !report->Available) {
    call.Err << call.Program << ": "
             << Cp1252ToUtf8("Der Kalenderordner lässt sich nicht lesen: "_cp) << folder << '\n';
    return 1;
  }
  Tell(*report, call.Out, call.Err, call.Program);
  // Entries that were skipped or are waiting leave the status at 0; it is Failed that makes it 1.
  return report->Failed > 0 ? 1 : 0;
}

}  // namespace app
