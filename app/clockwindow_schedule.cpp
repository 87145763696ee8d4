#include "app/clockwindow.h"
#include "dialogs/listdialog.h"
#include "dialogs/missedrunsdialog.h"
#include "platform/ui/dialog.h"
#include "resources/dialogids.h"
#include "schedule/datafile.h"
#include "schedule/entrylist.h"
#include "schedule/outlook.h"
#include "schedule/scheduler.h"

namespace app {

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
  return platform::ExecDialog(std::make_unique<dialogs::TListDialog>(
      this, resources::ListDialogName, EntryList(), fileName, changed));
}

void TClockWindow::WMIconToolTip(platform::Message& msg) {
  *reinterpret_cast<std::string*>(msg.LParam) =
      schedule::ToolTipText(EntryList(), schedule::StampOf(platform::GetLocalTime()));
}

void TClockWindow::SaveEntryList() {
  schedule::SaveEntries(&ScheduleUi_, EntryList(), Names.DataFileName);
}

}  // namespace app
