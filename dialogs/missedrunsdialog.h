#pragma once

#include <string>

#include "platform/core/cp1252literal.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/dialog/dialog.h"
#include "resources/dialogids.h"
#include "schedule/missedruns.h"

namespace dialogs {

inline constexpr const auto& kSkippedWord = "übersprungen"_cp_array;

// One line of the window: "Sicherung: 120 übersprungen, 21.12.2026 10:01 bis
// 21.12.2026 12:00" (a single run shows its time once).
std::string MissedRunsLine(const schedule::TMissedRuns& Runs);

// The modeless window "Deroziri - Verpasste Ausführungen": each entry whose
// runs were skipped or folded into one while the program was away, in the
// order reported; OK closes it.
class TMissedRunsDialog : public platform::Dialog {
 public:
  TMissedRunsDialog(platform::Window* parent, schedule::TMissedReport report);

  // More of the same while it is open: entries already listed count on.
  void Add(const schedule::TMissedReport& more);
  const schedule::TMissedReport& Report() const { return Report_; }

 protected:
  void SetupWindow() override;

 private:
  void ShowLines();

  platform::ListBox Lines{*this, resources::MissedIds::Lines};
  schedule::TMissedReport Report_;
};

}  // namespace dialogs
