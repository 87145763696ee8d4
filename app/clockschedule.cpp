/*
 * Connects the clock window to the scheduler: the due check, list dialog, tooltip and saving share
 * the one EntryList_. LoadEntryList must run first, since the others dereference that pointer.
 */
#include "app/clockwindow.h"
#include "dialogs/listdialog.h"
#include "platform/dialog.h"
#include "schedule/datafile.h"
#include "schedule/entrylist.h"
#include "schedule/outlook.h"
#include "schedule/scheduler.h"

namespace app {

// Called here because a base destructor could no longer reach this class's overrides or members.
TClockWindow::~TClockWindow() { DestroyWindow(); }

// Take may hand over nothing; the data file is then read directly. Missed runs are skipped
// whichever way the list came.
void TClockWindow::LoadEntryList(schedule::TEntryFileAhead* entriesAhead) {
  if (entriesAhead) EntryList_ = entriesAhead->Take(Names.DataFileName);
  if (!EntryList_) EntryList_ = schedule::LoadEntries(Names.DataFileName);
  schedule::SkipMissedRuns(*EntryList_);
}

void TClockWindow::CheckDueEntries(const platform::LocalTime& now) {
  const schedule::TSchedulerContext context{&ScheduleUi_, *EntryList_, Names.DataFileName,
                                            Names.LogFileName, Settings_.KeepLog != 0};
  // The seconds are not passed on: the check works by the minute.
  schedule::CheckEntries(context, now.DayOfWeek, now.Day, now.Month, now.Year, now.Hour,
                         now.Minute);
}

int TClockWindow::ExecEntryList(const std::string& fileName, uint16_t& changed) {
  return platform::ExecDialog(std::make_unique<dialogs::TListDialog>(
      this, dialogs::kListTemplate, *EntryList_, fileName, changed));
}

// LParam carries the address of the sender's string, which is filled in place.
void TClockWindow::WMIconToolTip(platform::Message& msg) {
  *reinterpret_cast<std::string*>(msg.LParam) =
      schedule::ToolTipText(*EntryList_, schedule::StampOf(platform::GetLocalTime()));
}

void TClockWindow::SaveEntryList() {
  schedule::SaveEntries(&ScheduleUi_, *EntryList_, Names.DataFileName);
}

}  // namespace app
