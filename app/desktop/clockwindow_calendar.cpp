/*
 * Keeps the entry list and a calendar folder in step and puts what needs the user into boxes.
 * StartCalendarFolder builds the mirror from the setting; SyncCalendarFolder then runs rounds
 * after saves, folder signals and confirmed commands, and saves a changed list before the mirror's
 * state is kept. A null Mirror_ means that no folder is in use, and rounds then do nothing. Rounds
 * queue notices and questions, which ShowCalendarNotices shows when a posted message arrives.
 */
#include "app/common/calendarfolder.h"
#include "app/desktop/clockwindow.h"
#include "dialogs/listdialog.h"
#include "platform/core/codepage.h"
#include "platform/core/folderwatch.h"
#include "platform/core/profile.h"
#include "platform/core/program.h"
#include "platform/ui/desktop/descriptorwatch.h"
#include "platform/ui/dialog/filedialog.h"
#include "platform/ui/dialog/messagebox.h"
#include "schedule/datafile.h"
#include "schedule/entrylist.h"

namespace app {
namespace {

// Long enough for a sync tool's burst of files to be one round.
constexpr int kFolderQuietMs = 300;

using platform::Utf8ToCp1252;

std::string Quoted(const std::string& cp1252) { return "„"_cp + cp1252 + "“"_cp; }

}  // namespace

// Serves as a restart too, for a changed or emptied setting. The notifier goes first, as its
// callbacks use FolderWatch_ and it was given that watch's descriptor.
void TClockWindow::StartCalendarFolder() {
  FolderNotifier_.reset();
  FolderWatch_.reset();
  Mirror_.reset();
  const std::string folder = CalendarFolderSetting(Names.IniFileName);
  if (folder.empty()) return;
  if (std::string refusal = CalendarFolderRefusal(folder); !refusal.empty()) {
    if (refusal == FolderRefusal_) return;
    FolderRefusal_ = refusal;
    CalendarNotices_.push_back(std::move(refusal));
    PostMessage(kCalendarMessage);
    return;
  }
  Mirror_ = std::make_unique<TCalendarMirror>(folder, CalendarStateFileName(Names));
  // What a damaged data file lost is in the folder still: it comes back
  // rather than being deleted there too (and so on every other machine).
  if (schedule::ReadEntryFile(Names.DataFileName).Result ==
      schedule::TEntryFileReading::Outcome::Damaged)
    Mirror_->ListWasDamaged();
  // The first round also sets up the watch. It needs EntryList_ to be set already, which
  // LoadEntryList does before it comes here.
  SyncCalendarFolder();
}

// A folder that vanished (or was not there at the start) is watched again
// from the next round on, which its coming back (seen in the folder it lies
// in) or any save brings.
void TClockWindow::WatchCalendarFolder() {
  if (FolderWatch_ && FolderWatch_->Watching()) return;
  FolderNotifier_.reset();
  FolderWatch_ = std::make_unique<platform::FolderWatch>(Mirror_->Folder());
  if (!FolderWatch_->Listening()) return;
  FolderNotifier_ = std::make_unique<platform::DescriptorWatch>(
      FolderWatch_->Fd(), kFolderQuietMs, [this] { return FolderWatch_->Drain(); },
      [this] { PostMessage(kCalendarSyncMessage); });
}

void TClockWindow::CalendarFolderChanged(platform::Message&) { SyncCalendarFolder(); }

void TClockWindow::SyncCalendarFolder() {
  if (!Mirror_ || !EntryList_ || ScheduleUi_.Ending()) return;
  // A box of this round (a failed save) runs the message loop, where the
  // watch may ask for another round: it follows this one.
  if (Syncing_) {
    // A nested call only leaves this mark, so Mirror_->Sync is not entered twice at once; the
    // outer loop clears it and goes round again.
    SyncAgain_ = true;
    return;
  }
  Syncing_ = true;
  bool post = false;
  do {
    SyncAgain_ = false;
    WatchCalendarFolder();
    schedule::TEntryList& list = *EntryList_;
    const calendar::TMirrorReport report = Mirror_->Sync(
        list, platform::GetLocalTime(), &ScheduleUi_, Names.LogFileName, Settings_.KeepLog != 0);
    if (OpenList_) {
      for (const std::string& d : report.Removed) OpenList_->ShowRemoved(d);
      for (const std::string& d : report.Replaced) OpenList_->ShowRemoved(d);
      for (const std::string& d : report.Updated) OpenList_->ShowAdded(d);
      for (const std::string& d : report.Added) OpenList_->ShowAdded(d);
    }
    // An unchanged list counts as saved without a write, so a round that changed only the state
    // goes on to Keep. If the list changed and its save fails, Drop runs instead, whatever
    // StateChanged says.
    const bool saved =
        !report.ListChanged() || schedule::SaveEntries(&ScheduleUi_, list, Names.DataFileName);
    if (!saved) {
      Mirror_->Drop();
    } else if (report.StateChanged) {
      Mirror_->Keep();
    }
    for (const std::string& d : report.Conflicts) {
      CalendarNotices_.push_back("Der Eintrag "_cp + Quoted(d) +
                                 " wurde zugleich hier und im Kalenderordner geändert.\n"
                                 "Es gilt die Änderung hier; sie steht jetzt auch im "
                                 "Kalenderordner."_cp);
      post = true;
    }
    for (const auto& w : report.Waiting) {
      // Each pair of file and command is asked about once. A file that waits with the same command
      // in two rounds is skipped in the second; with another command the key differs and a new
      // question is queued.
      const std::string key = w.File + '\n' + w.Command;
      if (std::find(CalendarAsked_.begin(), CalendarAsked_.end(), key) != CalendarAsked_.end())
        continue;
      CalendarAsked_.push_back(key);
      CalendarQuestions_.push_back({w.File, w.Description, w.Command});
      post = true;
    }
  } while (SyncAgain_ && Mirror_);
  Syncing_ = false;
  // Posted once after the last round, with Syncing_ already off, so that the boxes' message loop
  // can start rounds of its own.
  if (post) PostMessage(kCalendarMessage);
}

void TClockWindow::ShowCalendarNotices(platform::Message&) {
  const std::string caption = platform::Program().Name;
  // Emptied before the first box: its message loop may run a round that queues more, which must
  // not alter the vector being walked.
  const std::vector<std::string> notices = std::exchange(CalendarNotices_, {});
  for (const std::string& text : notices)
    platform::MessageBox(this, text, caption, platform::MB_OK | platform::MB_ICONINFORMATION);
  const auto questions = std::exchange(CalendarQuestions_, {});
  bool confirmed = false;
  for (const auto& [file, description, command] : questions) {
    const std::string text =
        "Im Kalenderordner steht ein Programmeintrag, der auf diesem Rechner noch nicht "
        "bestätigt ist:\n\n"_cp +
        Quoted(Utf8ToCp1252(description)) + "\nBefehlszeile: " + Utf8ToCp1252(command) +
        "\n\nSoll " + caption +
        " ihn auf diesem Rechner ausführen? Mit \"Nein\" wartet er, ohne zu laufen."_cp;
    // Mirror_ is tested after the answer, since it may have been reset while the box was open.
    if (platform::MessageBox(this, text, caption, platform::MB_YESNO | platform::MB_ICONQUESTION) ==
            platform::IDYES &&
        Mirror_ && Mirror_->Confirm(file, command))
      confirmed = true;
  }
  if (confirmed) SyncCalendarFolder();
}

void TClockWindow::ChooseCalendarFolder() {
  // Loads the list on first use, which starts the folder too; without it Mirror_ could still be
  // null although a folder is set.
  EntryList();
  const std::string caption = platform::Program().Name;
  std::string path = Mirror_ ? Mirror_->Folder() : CalendarFolderSetting(Names.IniFileName);
  // Cancelling the choice is also the way to switch the mirroring off, offered only while a mirror
  // exists.
  if (!platform::GetFolderName(this, "Kalenderordner wählen"_cp, path)) {
    if (Mirror_ && platform::MessageBox(this,
                                        "Den Kalenderordner "_cp + Utf8ToCp1252(Mirror_->Folder()) +
                                            " nicht mehr abgleichen?"_cp,
                                        caption, platform::MB_YESNO | platform::MB_ICONQUESTION) ==
                       platform::IDYES) {
      platform::WritePrivateProfileString(kCalendarSection, kCalendarFolderKey, "",
                                          Names.IniFileName);
      StartCalendarFolder();
    }
    return;
  }
  const std::string stored = Utf8ToCp1252(path);
  // The setting is stored in Windows-1252, where a path with, say, a Cyrillic letter would come
  // back changed. The round trip catches this before anything is written.
  if (platform::Cp1252ToUtf8(stored) != path ||
      !platform::WritePrivateProfileString(kCalendarSection, kCalendarFolderKey, stored,
                                           Names.IniFileName)) {
    platform::MessageBox(this,
                         "Der Pfad lässt sich in den Einstellungen nicht speichern: "_cp + stored,
                         caption, platform::MB_OK | platform::MB_ICONERROR);
    return;
  }
  StartCalendarFolder();
}

}  // namespace app
