/*
 * Shows a report of missed runs, one line for each item in it. Further reports are merged into the
 * stored one and the list box is rebuilt from that, so the lines follow Report_ alone.
 */
#include "dialogs/missedrunsdialog.h"

#include <utility>

namespace dialogs {
namespace {

std::string StampText(const schedule::TTimeStamp& s) {
  // Keeps the first five characters of the time, as in "10:01".
  return s.DateText() + ' ' + s.TimeText().substr(0, 5);
}

}  // namespace

std::string MissedRunsLine(const schedule::TMissedRuns& Runs) {
  std::string line = Runs.Description + ": " + std::to_string(Runs.Count) + ' ' + kSkippedWord +
                     ", " + StampText(Runs.First);
  if (!(Runs.Last == Runs.First)) line += " bis " + StampText(Runs.Last);
  return line;
}

TMissedRunsDialog::TMissedRunsDialog(platform::Window* parent, schedule::TMissedReport report)
    : Dialog(parent, resources::MissedRunsDialogName), Report_(std::move(report)) {}

void TMissedRunsDialog::Add(const schedule::TMissedReport& more) {
  schedule::MergeMissedRuns(Report_, more);
  // Before the window exists the merge is enough, because SetupWindow draws the lines from
  // Report_.
  if (IsWindow()) ShowLines();
}

void TMissedRunsDialog::SetupWindow() {
  Dialog::SetupWindow();
  if (!IsWindow()) return;
  ShowLines();
  platform::CenterWindow(*this);
}

void TMissedRunsDialog::ShowLines() {
  while (Lines.GetCount() > 0) Lines.DeleteString(0);
  for (const schedule::TMissedRuns& runs : Report_) Lines.AddString(MissedRunsLine(runs));
}

}  // namespace dialogs
