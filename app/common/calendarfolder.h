#pragma once

#include <map>
#include <string>

#include "app/common/filenames.h"
#include "calendar/mirror.h"
#include "forms/entryform.h"
#include "platform/core/clock.h"

namespace schedule {
class TEntryList;
class UserInterface;
}  // namespace schedule

// The calendar folder as both halves use it: the setting, the state beside
// the data file, one round of the mirror with what it names in the log.
namespace app {

inline constexpr char kCalendarSection[] = "Kalender";
inline constexpr char kCalendarFolderKey[] = "Ordner";

// [Kalender] Ordner of the settings file `iniFileName`, UTF-8; empty: off.
std::string CalendarFolderSetting(const std::string& iniFileName);
// Why `path` (UTF-8) cannot be the calendar folder (Windows-1252), or empty.
std::string CalendarFolderRefusal(const std::string& path);
// <data directory><name>.KAL: what this machine knows of the folder.
std::string CalendarStateFileName(const TFileNames& names);

// The entry form an event fills in, as "Übernehmen" would check it.
forms::TEntryForm CalendarEventForm(const schedule::TCalendarEntry& event);
// An event as an entry exactly as --import makes one: the checks of
// "Übernehmen", the description `replacing` (Windows-1252) counted as free.
calendar::TTaken TakeCalendarEvent(const schedule::TCalendarEntry& event,
                                   const schedule::TEntryList& list, const std::string& replacing,
                                   const platform::LocalTime& now);

// The mirror of one folder and this machine's state of it.
class TCalendarMirror {
 public:
  TCalendarMirror(std::string folder, std::string stateFileName);
  const std::string& Folder() const { return folder_; }

  // One round at `now`. The state is kept only once the caller has saved the
  // list it changed (Keep), else it is read again (Drop), so that the state
  // never tells of entries the data file does not hold. The files it skipped
  // are named in the log (`keepLog` as the settings say).
  calendar::TMirrorReport Sync(schedule::TEntryList& list, const platform::LocalTime& now,
                               schedule::UserInterface* ui, const std::string& logFileName,
                               bool keepLog);
  // The list about to be synced first was read from a damaged data file:
  // the entries it lost come back from the folder instead of deleting their
  // files. For the next round only.
  void ListWasDamaged() { damaged_ = true; }
  // An entry's description changed here from `from` to `to` (Windows-1252):
  // its file follows it in the next round that is kept.
  void Renamed(const std::string& from, const std::string& to);
  // The data file was saved: the renames it holds are kept with the state
  // at once, before a round carries them out (one may not come before the
  // program stops). False: they could not be written.
  bool ListSaved();
  // Writes the state with the renames it still needs.
  bool Keep();
  void Drop();
  // The user's yes to a waiting program entry; kept at once.
  bool Confirm(const std::string& file, const std::string& command);

 private:
  void Load();
  // Drops the renames no file's record still needs.
  void ForgetRenames();

  std::string folder_;
  std::string stateFileName_;
  calendar::TMirrorState state_;
  bool damaged_ = false;
  std::map<std::string, std::string> renamed_;
  std::map<std::string, std::string> keptRenamed_;  // as the state file holds them
};

}  // namespace app
