/*
 * Edits a clock settings record through tables that pair a control id with a record field. The
 * constructor builds the control arrays from these tables and binds control k to the field in row
 * k. Set-up lets the base class transfer the record into the controls, then writes the number
 * texts, which afterwards follow the spins' notifications. On closing, the controls' own change
 * tests are folded into the caller's flag before the base class decides.
 */
#include "dialogs/settingsdialog.h"

#include <algorithm>
#include <utility>

#include "resources/dialogids.h"
#include "schedule/timestamp.h"

namespace dialogs {
namespace {

using Ids = resources::SettingsIds;
using iconclock::TClockSettings;

// Each control and the record field it edits.
template <class Field>
struct Binding {
  // Not trivial to reorder: the row number doubles as the index of the control built from it.
  int Id;
  Field TClockSettings::*Member;
};

// Row order and ids must agree: SpinMoved finds the index by subtracting Ids::HourStart from the
// control's id, so the id in row k has to be HourStart + k. MinuteStart in row 3, for example,
// needs HourStart + 3. Numbers follows the same order.
constexpr Binding<iconclock::TScrollBarData> kSpins[9] = {
    {Ids::HourStart, &TClockSettings::HourStart},
    {Ids::HourEnd, &TClockSettings::HourEnd},
    {Ids::HourWidth, &TClockSettings::HourWidth},
    {Ids::MinuteStart, &TClockSettings::MinuteStart},
    {Ids::MinuteEnd, &TClockSettings::MinuteEnd},
    {Ids::MinuteWidth, &TClockSettings::MinuteWidth},
    {Ids::SecondStart, &TClockSettings::SecondStart},
    {Ids::SecondEnd, &TClockSettings::SecondEnd},
    {Ids::SecondWidth, &TClockSettings::SecondWidth},
};
constexpr Binding<uint16_t> kStyleButtons[6] = {
    {Ids::HourLine, &TClockSettings::HourLine},
    {Ids::HourTriangle, &TClockSettings::HourTriangle},
    {Ids::MinuteLine, &TClockSettings::MinuteLine},
    {Ids::MinuteTriangle, &TClockSettings::MinuteTriangle},
    {Ids::SecondLine, &TClockSettings::SecondLine},
    {Ids::SecondTriangle, &TClockSettings::SecondTriangle},
};
constexpr Binding<uint16_t> kSwitches[5] = {
    {Ids::ShowSeconds, &TClockSettings::ShowSeconds},
    {Ids::RememberIconPos, &TClockSettings::RememberIconPos},
    {Ids::ShowClock, &TClockSettings::ShowClock},
    {Ids::Autostart, &TClockSettings::Autostart},
    {Ids::KeepLog, &TClockSettings::KeepLog},
};

template <class Control, class Field, std::size_t N>
std::array<Control, N> MakeControls(platform::Window& dialog, const Binding<Field> (&bindings)[N]) {
  // The index pack expands to one braced initializer per row, so the controls are built in place
  // inside the array and need neither a default constructor nor a later assignment.
  return [&]<std::size_t... K>(std::index_sequence<K...>) {
    return std::array<Control, N>{{{dialog, bindings[K].Id}...}};
  }
  (std::make_index_sequence<N>());
}

}  // namespace

TSettingsDialog::TSettingsDialog(platform::Window* parent, const char* name, TClockSettings& record,
                                 uint16_t& changedFlag)
    : Dialog(parent, name),
      Spins(MakeControls<TTrackingScrollBar>(*this, kSpins)),
      StyleButtons(MakeControls<TTrackingRadioButton>(*this, kStyleButtons)),
      Switches(MakeControls<TTrackingCheckBox>(*this, kSwitches)),
      Numbers{{{*this, Ids::HourStartNumber},
               {*this, Ids::HourEndNumber},
               {*this, Ids::HourWidthNumber},
               {*this, Ids::MinuteStartNumber},
               {*this, Ids::MinuteEndNumber},
               {*this, Ids::MinuteWidthNumber},
               {*this, Ids::SecondStartNumber},
               {*this, Ids::SecondEndNumber},
               {*this, Ids::SecondWidthNumber}}},
      ChangedFlag(changedFlag) {
  // A dialog that ends without passing through CanClose leaves the caller with 0.
  ChangedFlag = 0;
  const auto bind = [&](auto& controls, const auto& bindings) {
    // The loop takes its length from the controls, so both arguments must stem from the same
    // table.
    for (std::size_t k = 0; k < controls.size(); ++k)
      BindTransfer(controls[k], record.*bindings[k].Member);
  };
  bind(Spins, kSpins);
  bind(StyleButtons, kStyleButtons);
  bind(Switches, kSwitches);
  // One handler serves the nine spins; it tells them apart by the id of the control in the
  // message.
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
  // This has to follow the transfer, as the texts are made from the positions it sets.
  for (int k = 0; k < int(Spins.size()); ++k) ShowNumber(k);
}

// Every notification of a spin: the number text beside it shows the new
// position.
void TSettingsDialog::SpinMoved(platform::Message& msg) {
  // A message from id HourStart + 4 gives index 4, the end of the minute hand.
  ShowNumber(msg.Control->Id() - Ids::HourStart);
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
  // The flag is written before the base class answers, so it is set even if closing is refused;
  // the next attempt works it out afresh.
  ChangedFlag = any ? 1 : 0;
  return Dialog::CanClose();
}

}  // namespace dialogs
