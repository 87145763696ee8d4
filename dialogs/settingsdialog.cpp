#include "dialogs/settingsdialog.h"

#include <algorithm>

#include "clock/clocksettings.h"
#include "schedule/timestamp.h"

namespace dialogs {
namespace {

constexpr int kFirstSpin = 101;

// The record is the spins' nine scroll-bar records, then one word for each
// button and switch.
static_assert(sizeof(iconclock::TClockSettings) == 9 * sizeof(platform::ScrollBarData) + 11 * 2);

}  // namespace

TSettingsDialog::TSettingsDialog(platform::Window* parent, const char* name, uint16_t& changedFlag)
    : Dialog(parent, name),
      Spins{{{*this, 101},
             {*this, 102},
             {*this, 103},
             {*this, 104},
             {*this, 105},
             {*this, 106},
             {*this, 107},
             {*this, 108},
             {*this, 109}}},
      StyleButtons{
          {{*this, 121}, {*this, 122}, {*this, 124}, {*this, 125}, {*this, 127}, {*this, 128}}},
      Switches{{{*this, 134}, {*this, 136}, {*this, 138}, {*this, 140}, {*this, 141}}},
      // Start and end take three characters with their terminator, widths two.
      Numbers{{{*this, 111, 3},
               {*this, 112, 3},
               {*this, 113, 2},
               {*this, 114, 3},
               {*this, 115, 3},
               {*this, 116, 2},
               {*this, 117, 3},
               {*this, 118, 3},
               {*this, 119, 2}}},
      ChangedFlag(changedFlag) {
  ChangedFlag = 0;
  for (auto& number : Numbers) number.DisableTransfer();
  for (const auto& spin : Spins) BindCommand(spin.Id(), &TSettingsDialog::SpinMoved);
}

void TSettingsDialog::SetupWindow() {
  Dialog::SetupWindow();  // the set transfer: ranges, clamped positions, Initial
  platform::CenterWindow(*this);
  // Negative steps make the upper arrow add.
  for (auto& spin : Spins) {
    spin.SetLineStep(-1);
    spin.SetPageStep(-10);
  }
  for (int k = 0; k < int(Spins.size()); ++k) ShowNumber(k);
}

// Every notification of a spin: the number text beside it (its id plus 10)
// shows the new position.
void TSettingsDialog::SpinMoved(platform::Message& msg) {
  ShowNumber(msg.Control->Id() - kFirstSpin);
}

// 0 shows as 00, 7 as 07, -5 as -5.
void TSettingsDialog::ShowNumber(int index) {
  Numbers[index].SetText(schedule::PadNumber(Spins[index].GetPosition(), 2));
}

bool TSettingsDialog::CanClose() {
  const auto changed = [](const auto& control) { return control.Changed(); };
  const bool any = std::any_of(Spins.begin(), Spins.end(), changed) ||
                   std::any_of(StyleButtons.begin(), StyleButtons.end(), changed) ||
                   std::any_of(Switches.begin(), Switches.end(), changed);
  ChangedFlag = any ? 1 : 0;
  return Dialog::CanClose();
}

}  // namespace dialogs
