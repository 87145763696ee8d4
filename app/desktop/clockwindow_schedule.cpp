#include <algorithm>
#include <cstdio>

#include "app/common/calendarfolder.h"
#include "app/common/entryrequests.h"
#include "app/desktop/clockwindow.h"
#include "dialogs/listdialog.h"
#include "dialogs/missedrunsdialog.h"
#include "platform/core/codepage.h"
#include "platform/core/cp1252literal.h"
#include "platform/core/folderwatch.h"
#include "platform/core/program.h"
#include "platform/ui/desktop/channelserver.h"
#include "platform/ui/desktop/descriptorwatch.h"
#include "platform/ui/desktop/trayhost.h"
#include "platform/ui/dialog/dialog.h"
#include "resources/dialogids.h"
#include "schedule/datafile.h"
#include "schedule/entry.h"
#include "schedule/entrylist.h"
#include "schedule/entrytexts.h"
#include "schedule/objectstream.h"
#include "schedule/outlook.h"
#include "schedule/scheduler.h"

namespace app {

namespace {

// The texts of the list's message entries: what their snoozes show.
std::vector<std::string> MessageTexts(const schedule::TEntryList& list) {
  std::vector<std::string> texts;
  for (int i = 0; i < list.Count(); ++i) {
    const schedule::TEntry& e = list.At(i);
    if (e.IsMessage) texts.push_back(schedule::FieldText(e.Command));
  }
  return texts;
}

}  // namespace

TClockWindow::~TClockWindow() {
  MissedWindow_.reset();
  DestroyWindow();
}

schedule::TEntryList& TClockWindow::EntryList() {
  if (!EntryList_) LoadEntryList();
  return *EntryList_;
}

void TClockWindow::ReadEntriesAhead(platform::Message&) {
  if (!EntryList_ && !EntriesAhead_) {
    EntriesAhead_ = std::make_unique<schedule::TEntryFileAhead>(Names.DataFileName);
  }
}

// As the start-up load was: what the file holds when the list is first
// needed (the read ahead only if the file is still the one it read), moved
// past the runs missed by the constructor's clock.
void TClockWindow::LoadEntryList() {
  if (EntriesAhead_) EntryList_ = EntriesAhead_->Take(Names.DataFileName);
  EntriesAhead_.reset();
  if (!EntryList_) EntryList_ = schedule::LoadEntries(Names.DataFileName);
  SkipMissedRuns(StartTime_);
  StartCalendarFolder();
}

void TClockWindow::SkipMissedRuns(const platform::LocalTime& now) {
  schedule::TMissedReport report;
  schedule::SkipMissedRuns(*EntryList_, schedule::StampOf(now),
                           Switches_.ReportMissed ? &report : nullptr);
  if (report.empty()) return;
  const bool posted = !MissedRuns_.empty();
  schedule::MergeMissedRuns(MissedRuns_, report);
  if (!posted) PostMessage(kMissedRunsMessage);
}

// One window for all of it: while it is open, what was skipped since is
// added to it.
void TClockWindow::ShowMissedRuns(platform::Message&) {
  schedule::TMissedReport report = std::move(MissedRuns_);
  MissedRuns_.clear();
  if (report.empty() || !IsWindow()) return;
  if (dialogs::TMissedRunsDialog* open = MissedRunsWindow()) {
    open->Add(report);
    return;
  }
  MissedWindow_ = std::make_unique<dialogs::TMissedRunsDialog>(this, std::move(report));
  if (!MissedWindow_->Create()) MissedWindow_.reset();
}

dialogs::TMissedRunsDialog* TClockWindow::MissedRunsWindow() const {
  return MissedWindow_ && MissedWindow_->IsWindow() ? MissedWindow_.get() : nullptr;
}

void TClockWindow::CheckDueEntries(const platform::LocalTime& now) {
  // A machine that slept is a time the program was not running: the runs
  // that fell into it are skipped or folded as at a start. A clock set by
  // hand is no sleep; the running program's rule catches up on it.
  if (SleepWatch_.Woke()) {
    EntryList();
    SkipMissedRuns(now);
  }
  Notifier_.Tick(schedule::StampOf(now));
  const schedule::TSchedulerContext context{&ScheduleUi_, EntryList(), Names.DataFileName,
                                            Names.LogFileName, Settings_.KeepLog != 0};
  // The seconds are not passed on: the check works by the minute.
  schedule::CheckEntries(context, now.DayOfWeek, now.Day, now.Month, now.Year, now.Hour,
                         now.Minute);
}

int TClockWindow::ExecEntryList(const std::string& fileName, uint16_t& changed) {
  auto dialog = std::make_unique<dialogs::TListDialog>(this, resources::ListDialogName, EntryList(),
                                                       fileName, changed);
  if (Mirror_) {
    // Every entry is in the calendar folder; a program entry runs where its
    // command was made or confirmed.
    dialog->ViewNote = [](const schedule::TEntry& e) -> std::string {
      return e.IsMessage ? ", im Kalenderordner: auf jedem Rechner"
                         : ", im Kalenderordner: läuft auf jedem Rechner, der den Befehl "
                           "bestätigt hat"_cp;
    };
    dialog->Renamed = [this](const std::string& from, const std::string& to) {
      if (Mirror_) Mirror_->Renamed(from, to);
    };
  }
  // Its snoozes go with the entry at once: they may come due before the list
  // closes.
  dialog->EntryGone = [this](const schedule::TEntry& e) {
    if (e.IsMessage) DropSnoozesOfGone({schedule::FieldText(e.Command)}, EntryList());
  };
  dialogs::TListDialog* const outer = std::exchange(OpenList_, dialog.get());
  const std::vector<std::string> before = MessageTexts(EntryList());
  const int result = platform::ExecDialog(std::move(dialog));
  OpenList_ = outer;
  DropSnoozesOfGone(before, EntryList());
  return result;
}

// A snooze belongs to its message entry: deleted (or changed to another
// text), the entry takes it along.
void TClockWindow::DropSnoozesOfGone(const std::vector<std::string>& before,
                                     const schedule::TEntryList& list) {
  const std::vector<std::string> now = MessageTexts(list);
  std::vector<std::string> gone;
  for (const std::string& text : before)
    if (std::find(now.begin(), now.end(), text) == now.end()) gone.push_back(text);
  if (!gone.empty()) Notifier_.DropSnoozesOf(gone);
}

std::string TClockWindow::ChannelRequest(const std::string& payload) {
  const auto requests = DecodeRequests(payload);
  if (!requests || ScheduleUi_.Ending()) return {};
  schedule::TEntryList& list = EntryList();
  const std::vector<std::string> before = MessageTexts(list);
  std::vector<TRequestResult> results = ApplyRequests(list, *requests, platform::GetLocalTime());
  DropSnoozesOfGone(before, list);
  for (std::size_t i = 0; i < results.size(); ++i) {
    if (results[i].Status != 0 || !OpenList_) continue;
    if ((*requests)[i].Action == TEntryRequest::Verb::Add) {
      OpenList_->ShowAdded(results[i].Description);
    } else {
      OpenList_->ShowRemoved(results[i].Description);
    }
  }
  if (!AnyDone(results)) return EncodeResults(results);
  // Saved as a dialog's change is saved; but the terminal waits, so the
  // retry box of a failed save is left for after the answer.
  if (const int16_t status = schedule::WriteEntries(list, Names.DataFileName); status != 0) {
    MarkNotSaved(results, schedule::StreamErrorText(status),
                 "; " + platform::Program().Name + " fragt auf dem Desktop nach.");
    PostMessage(kSaveAgainMessage);
    return EncodeResults(results);
  }
  SyncCalendarFolder();
  return EncodeResults(results);
}

void TClockWindow::SaveAgain(platform::Message&) { SaveEntryList(); }

void TClockWindow::ListenForCommands() {
  Channel_ = std::make_unique<platform::ChannelServer>(
      ChannelPathOf(Names), [this](const std::string& request) { return ChannelRequest(request); });
  // Without a channel the terminal's commands wait in vain: said once, here.
  if (!Channel_->Listening()) {
    std::fprintf(stderr, "%s: %s%s\n", platform::Program().FileName.c_str(),
                 platform::Cp1252ToUtf8("Kein Kanal für Befehle aus dem Terminal: "_cp).c_str(),
                 Channel_->Failure().c_str());
    std::fflush(stderr);
  }
}

void TClockWindow::WMIconToolTip(platform::Message& msg) {
  *reinterpret_cast<std::string*>(msg.LParam) =
      schedule::ToolTipText(EntryList(), schedule::StampOf(platform::GetLocalTime()));
}

void TClockWindow::SaveEntryList() {
  if (!schedule::SaveEntries(&ScheduleUi_, EntryList(), Names.DataFileName)) return;
  if (Mirror_) Mirror_->ListSaved();
  SyncCalendarFolder();
}

}  // namespace app
