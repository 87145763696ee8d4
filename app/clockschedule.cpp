#include "app/clockwindow.h"

#include "schedule/entrylist.h"

namespace app {

TClockWindow::~TClockWindow() { DestroyWindow(); }

void TClockWindow::LoadEntryList() { EntryList_ = std::make_unique<schedule::TEntryList>(); }

void TClockWindow::CheckDueEntries(const platform::LocalTime&) {}

void TClockWindow::SaveEntryList() {}

}  // namespace app
