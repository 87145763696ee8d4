#include "app/clockwindow.h"
#include "dialogs/listdialog.h"
#include "platform/ui/dialog.h"
#include "resources/dialogids.h"
#include "schedule/datafile.h"
#include "schedule/entrylist.h"
#include "schedule/outlook.h"
#include "schedule/scheduler.h"

namespace app {

TClockWindow::~TClockWindow() { DestroyWindow(); }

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
  schedule::SkipMissedRuns(*EntryList_, schedule::StampOf(StartTime_));
}

void TClockWindow::CheckDueEntries(const platform::LocalTime& now) {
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
