#pragma once

#include <array>
#include <cstdint>

#include "clock/clocksettings.h"
#include "dialogs/rangeedit.h"
#include "platform/ui/dialog/dialog.h"

namespace dialogs {

// The settings dialog "EINSTELLUNG". It edits the clock's TClockSettings in
// place: nine spins (start, end and width of the three hands), the six style
// buttons and the five switches. Each spin shows its value in the number
// text beside it. The ranges arrive with the record (the icon's sizing sets
// them); nothing is checked, as the spins cannot leave their ranges.
//
// After "Übernehmen" the caller's flag is 1 when any control differs from
// what the dialog was given (changed and changed back is no change), else 0.
class TSettingsDialog : public platform::Dialog {
 public:
  // Sets `changedFlag` to 0; the caller owns it and `record`, and reads both
  // after the end.
  TSettingsDialog(platform::Window* parent, const char* name, iconclock::TClockSettings& record,
                  uint16_t& changedFlag);

 protected:
  void SetupWindow() override;
  bool CanClose() override;

 private:
  void SpinMoved(platform::Message& msg);
  void ShowNumber(int index);

  // Spins, style buttons and switches in the record's order; the number
  // texts last.
  std::array<TTrackingScrollBar, 9> Spins;
  std::array<TTrackingRadioButton, 6> StyleButtons;
  std::array<TTrackingCheckBox, 5> Switches;
  std::array<platform::Static, 9> Numbers;
  uint16_t& ChangedFlag;
};

}  // namespace dialogs
