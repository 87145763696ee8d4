#include "dialogs/entrydialog.h"

#include <memory>

#include "dialogs/listdialog.h"
#include "dialogs/numbertext.h"
#include "platform/core/clock.h"
#include "platform/ui/beep.h"
#include "platform/ui/filedialog.h"
#include "platform/ui/messagebox.h"
#include "schedule/entrylist.h"
#include "schedule/timestamp.h"

namespace dialogs {

using platform::Message;

namespace {

enum : int { kCommand = 111, kBrowse = 131, kOk = 1 };

constexpr const char* kMonthNames[12] = {"Januar",    "Februar", "M\xE4rz",  "April",
                                         "Mai",       "Juni",    "Juli",     "August",
                                         "September", "Oktober", "November", "Dezember"};

std::vector<platform::FileFilter> ProgramFilters() {
  return {{"ausf\xFChrbare Dateien", "*.exe;*.com;*.bat;*.pif", true},
          {"EXE Dateien", "*.exe"},
          {"COM Dateien", "*.com"},
          {"Batch Dateien", "*.bat"},
          {"PIF Dateien", "*.pif"},
          {"alle Dateien", "*.*"}};
}

// The spin beside each number field and how wide it shows its number.
struct NumberWidth {
  int Spin;
  int Field;
  int Width;
};
constexpr NumberWidth kNumbers[] = {
    {113, 112, 2}, {115, 114, 2}, {117, 116, 2}, {120, 119, 4}, {129, 128, 3}};

}  // namespace

TEntryDialog::TEntryDialog(platform::Window* parent, const std::string& name, EntryDialogMode mode,
                           schedule::TEntryList& entryList)
    : Dialog(parent, name), Mode(mode), EntryList(entryList) {
  for (platform::ScrollBar* spin : {&HourSpin, &MinuteSpin, &DaySpin, &YearSpin, &CountSpin}) {
    spin->SetLineStep(-1);
    spin->SetPageStep(-10);
  }
  BindCommand(kCommand, &TEntryDialog::CommandChanged);
  BindCommand(kBrowse, &TEntryDialog::Browse);
  for (const NumberWidth& n : kNumbers) {
    BindCommand(n.Field, &TEntryDialog::FieldChanged);
    BindCommand(n.Spin, &TEntryDialog::SpinChanged);
  }
  BindCommand(118, &TEntryDialog::MonthChanged);
  BindCommand(130, &TEntryDialog::UnitChanged);
  BindCommand(139, &TEntryDialog::MessageChosen);
  BindCommand(140, &TEntryDialog::ProgramChosen);
}

void TEntryDialog::SetCommandText(const std::string& text) {
  FullCommand = text;
  if (IsWindow()) ShowCommand();
}

// A text longer than the field takes is shown whole: the field then takes as
// many characters, and CanClose asks for it to be shortened.
void TEntryDialog::ShowCommand() {
  if (FullCommand.size() > kCommandLength) Command.LimitText(static_cast<int>(FullCommand.size()));
  Command.SetText(FullCommand);
}

void TEntryDialog::SetupWindow() {
  Dialog::SetupWindow();
  if (!FullCommand.empty()) ShowCommand();
  SetCaption(Mode == EntryDialogMode::Add ? kAddCaption : kChangeCaption);
  for (const char* month : kMonthNames) Month.AddString(month);
  Month.SetCurSel(Month.Selection);
  for (int16_t unit = 0; unit <= 5; ++unit) Unit.AddString(schedule::IntervalUnitName(unit));
  Unit.SetCurSel(Unit.Selection);
  for (platform::ScrollBar* spin : {&HourSpin, &MinuteSpin, &YearSpin, &CountSpin}) {
    Message msg{platform::WM_VSCROLL, platform::SB_ENDSCROLL, 0, 0, spin};
    SpinChanged(msg);
  }
  ApplyMonthRule();
  IntervalEnabled = Unit.GetCurSel() != 0 ? 1 : 0;
  MessageMode = MessageButton.GetCheck() == platform::BF_CHECKED ? 1 : 0;
  Count.Enable(IntervalEnabled != 0);
  CountSpin.Enable(IntervalEnabled != 0);
  Minimized.Enable(MessageMode == 0);
  if (platform::Control* browse = Item(kBrowse)) browse->Enable(MessageMode == 0);
  platform::CenterWindow(*this);
}

void TEntryDialog::ShowSpin(const platform::ScrollBar& spin) {
  for (const NumberWidth& n : kNumbers)
    if (n.Spin == spin.Id())
      if (platform::Control* field = Item(n.Field))
        field->SetText(schedule::PadNumber(spin.GetPosition(), n.Width));
}

void TEntryDialog::SpinChanged(Message& msg) {
  auto* spin = dynamic_cast<platform::ScrollBar*>(msg.Control);
  if (!spin) return;
  ShowSpin(*spin);
  if (spin == &YearSpin) FollowYear();
}

// February follows the year, spun or typed: 29 days in every fourth year.
void TEntryDialog::FollowYear() {
  if (Month.GetCurSel() != 1) return;
  const bool was29 = DaySpin.GetPosition() == 29;
  DaySpin.SetRange(1, LastDayOfMonth(1, YearSpin.GetPosition()));
  if (was29) ShowSpin(DaySpin);
}

void TEntryDialog::ApplyMonthRule() {
  const int last = LastDayOfMonth(Month.GetCurSel(), YearSpin.GetPosition());
  if (last > 0) DaySpin.SetRange(1, last);
  ShowSpin(DaySpin);
}

void TEntryDialog::MonthChanged(Message&) { ApplyMonthRule(); }

// A number the user typed moves the spin (which clamps it); the text stays
// as typed.
void TEntryDialog::FieldChanged(Message& msg) {
  auto* field = dynamic_cast<TRangeEdit*>(msg.Control);
  if (!field || !field->IsModified()) return;
  const std::string text = field->GetText();
  if (text.empty()) return;
  const std::optional<int32_t> value = ReadNumber(text);
  if (!value || *value < field->Min || *value > field->Max) return;
  for (const NumberWidth& n : kNumbers)
    if (n.Field == field->Id())
      if (auto* spin = ItemAs<platform::ScrollBar>(n.Spin)) spin->SetPosition(*value);
  if (field == &Year) FollowYear();
}

void TEntryDialog::CommandChanged(Message&) {
  const bool empty = Command.GetText().empty();
  if (empty == (OkEnabled == 0)) return;
  OkEnabled = empty ? 0 : 1;
  if (platform::Control* ok = Item(kOk)) ok->Enable(!empty);
}

void TEntryDialog::UnitChanged(Message&) {
  const bool once = Unit.GetCurSel() == 0;
  if (once == (IntervalEnabled == 0)) return;
  IntervalEnabled = once ? 0 : 1;
  Count.Enable(!once);
  CountSpin.Enable(!once);
}

void TEntryDialog::MessageChosen(Message&) {
  if (MessageMode || MessageButton.GetCheck() != platform::BF_CHECKED) return;
  MessageMode = 1;
  CommandLabel.SetText(kMessageLabel);
  Minimized.Enable(false);
  if (platform::Control* browse = Item(kBrowse)) browse->Enable(false);
}

void TEntryDialog::ProgramChosen(Message&) {
  if (!MessageMode || ProgramButton.GetCheck() != platform::BF_CHECKED) return;
  MessageMode = 0;
  CommandLabel.SetText(kCommandLabel);
  Minimized.Enable(true);
  if (platform::Control* browse = Item(kBrowse)) browse->Enable(true);
}

void TEntryDialog::Browse(Message&) {
  platform::OpenFileName ofn;
  ofn.Owner = this;
  ofn.Filters = ProgramFilters();
  ofn.FilterIndex = 1;
  ofn.Flags =
      platform::OFN_HIDEREADONLY | platform::OFN_PATHMUSTEXIST | platform::OFN_FILEMUSTEXIST;
  ofn.DefExt = "exe";
  if (!platform::GetOpenFileName(ofn)) return;
  if (const std::string refusal = UnstorablePathMessage(ofn.Path); !refusal.empty()) {
    platform::MessageBoxUtf8(this, refusal, kInputErrorCaption,
                             platform::MB_OK | platform::MB_ICONEXCLAMATION);
    return;
  }
  SetCommandText(ofn.FileName);
}

// Nothing becomes '?' unseen: the field keeps the focus with the first
// character that cannot be stored selected.
bool TEntryDialog::Storable(platform::Edit& field, const char* subject) {
  const std::string refusal = UnstorableMessage(subject, field.ShownText());
  if (refusal.empty()) return true;
  platform::MessageBoxUtf8(this, refusal, kInputErrorCaption,
                           platform::MB_OK | platform::MB_ICONEXCLAMATION);
  field.SetFocus();
  field.SelectFirstUnstorable();
  return false;
}

bool TEntryDialog::CanClose() {
  if (!Dialog::CanClose()) return false;
  const std::string command = Command.GetText();
  if (command.size() > kCommandLength) {
    platform::MessageBox(this, MessageMode ? kMessageTooLong : kCommandTooLong, kInputErrorCaption,
                         platform::MB_OK | platform::MB_ICONEXCLAMATION);
    Command.SetFocus();
    Command.SetSelection(static_cast<int>(kCommandLength), 32767);  // what does not fit
    return false;
  }
  if (!Storable(Description, kDescriptionSubject) ||
      !Storable(Command, MessageMode ? kMessageSubject : kCommandSubject))
    return false;
  std::string description = Description.GetText();
  if (description.empty()) {
    description = DefaultDescription(command, ProgramButton.GetCheck() == platform::BF_CHECKED);
    Description.SetText(description);
  }
  if (EntryList.FindByDescription(description)) {
    platform::MessageBeep(0);
    platform::MessageBox(this, kDuplicateDescription, kInputErrorCaption,
                         platform::MB_OK | platform::MB_ICONEXCLAMATION);
    Description.SetFocus();
    Description.SetSelection(0, 32767);
    return false;
  }
  return true;
}

void TListDialog::EditEntry(const std::string& text, EntryDialogMode mode) {
  std::unique_ptr<schedule::TEntry> old;
  if (mode == EntryDialogMode::Add) {
    FillAddData(EntryData, platform::GetLocalTime(), text);
  } else {
    old = EntryList.RemoveByDescription(text);
    if (!old) return;
    FillChangeData(EntryData, *old);
  }
  // Out of the list while the dialog is open, so the tick does not run it;
  // a save made meanwhile still writes it, where a cancel puts it back.
  EntryList.HoldOut(old.get());
  auto dialog = std::make_unique<TEntryDialog>(this, kEntryTemplate, mode, EntryList);
  dialog->TransferBuffer = &EntryData;
  if (mode == EntryDialogMode::Add) dialog->SetCommandText(text);
  const int result = platform::ExecDialog(std::move(dialog));
  EntryList.EndHold(old.get());

  if (result != platform::IDOK) {
    if (old) EntryList.Append(std::move(old));
    return;
  }
  ChangedFlag = 1;
  platform::ListBox* lines = Lines();
  if (old && lines) lines->DeleteString(lines->GetCurSel());
  old.reset();
  const std::string description = schedule::FieldText(EntryData.Description);
  // The new line is selected by its index: a search by its beginning could
  // find another line that starts with the same text ("Backup" in "backup alt").
  if (EntryList.Append(EntryFromData(EntryData)) && lines)
    lines->SetCurSel(lines->AddString(description));
}

}  // namespace dialogs
