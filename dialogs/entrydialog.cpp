#include "dialogs/entrydialog.h"

#include <variant>

#include "forms/numbertext.h"
#include "platform/core/cp1252literal.h"
#include "platform/core/program.h"
#include "platform/ui/dialog/filedialog.h"
#include "platform/ui/dialog/messagebox.h"
#include "platform/ui/window/beep.h"
#include "schedule/entrylist.h"
#include "schedule/timestamp.h"

namespace dialogs {

using platform::Message;

namespace {

using Ids = resources::EntryIds;

constexpr const char* kMonthNames[12] = {"Januar",    "Februar", "März"_cp,  "April",
                                         "Mai",       "Juni",    "Juli",     "August",
                                         "September", "Oktober", "November", "Dezember"};

std::vector<platform::FileFilter> ProgramFilters() {
  return {{"ausführbare Dateien"_cp, "*.exe;*.com;*.bat;*.pif", true},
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
// Read in both directions, from spin to field in ShowSpin and from field to spin in FieldChanged,
// and used to bind both handlers. A new number field needs its row here.
constexpr NumberWidth kNumbers[] = {{Ids::HourSpin, Ids::Hour, 2},
                                    {Ids::MinuteSpin, Ids::Minute, 2},
                                    {Ids::DaySpin, Ids::Day, 2},
                                    {Ids::YearSpin, Ids::Year, 4},
                                    {Ids::CountSpin, Ids::Count, 3}};

}  // namespace

TEntryDialog::TEntryDialog(platform::Window* parent, const std::string& name,
                           forms::EntryDialogMode mode, schedule::TEntryList& entryList,
                           forms::TEntryDialogData& record)
    : Dialog(parent, name), Mode(mode), EntryList(entryList) {
  BindTransfer(CommandLabel, record.CommandLabel);
  BindTransfer(Description, record.Description);
  BindTransfer(Command, record.Command);
  BindTransfer(Hour, record.HourText);
  BindTransfer(Minute, record.MinuteText);
  BindTransfer(Day, record.DayText);
  BindTransfer(Year, record.YearText);
  BindTransfer(Count, record.CountText);
  BindTransfer(HourSpin, record.HourSpin);
  BindTransfer(MinuteSpin, record.MinuteSpin);
  BindTransfer(DaySpin, record.DaySpin);
  BindTransfer(YearSpin, record.YearSpin);
  BindTransfer(CountSpin, record.CountSpin);
  for (int k = 0; k < 7; ++k) BindTransfer(Days[k], record.Days[k]);
  BindTransfer(CatchUpAll, record.CatchUpAll);
  BindTransfer(CatchUpLast, record.CatchUpLast);
  BindTransfer(CatchUpNone, record.CatchUpNone);
  BindTransfer(MessageButton, record.IsMessage);
  BindTransfer(ProgramButton, record.IsProgram);
  BindTransfer(Minimized, record.Minimized);
  BindTransfer(Month, record.MonthIndex);
  BindTransfer(Unit, record.UnitIndex);
  for (platform::ScrollBar* spin : {&HourSpin, &MinuteSpin, &DaySpin, &YearSpin, &CountSpin}) {
    spin->SetLineStep(-1);
    spin->SetPageStep(-10);
  }
  BindCommand(Ids::Command, &TEntryDialog::CommandChanged);
  BindCommand(Ids::Browse, &TEntryDialog::Browse);
  for (const NumberWidth& n : kNumbers) {
    BindCommand(n.Field, &TEntryDialog::FieldChanged);
    BindCommand(n.Spin, &TEntryDialog::SpinChanged);
  }
  BindCommand(Ids::Month, &TEntryDialog::MonthChanged);
  BindCommand(Ids::Unit, &TEntryDialog::UnitChanged);
  BindCommand(Ids::Message, &TEntryDialog::MessageChosen);
  BindCommand(Ids::Program, &TEntryDialog::ProgramChosen);
}

// May be called before the window exists: the text is then only kept, and SetupWindow shows it.
void TEntryDialog::SetCommandText(const std::string& text) {
  FullCommand = text;
  if (IsWindow()) ShowCommand();
}

// A text longer than the field takes is shown whole: the field then takes as
// many characters, and CanClose asks for it to be shortened.
void TEntryDialog::ShowCommand() {
  if (FullCommand.size() > forms::kCommandLength)
    Command.LimitText(static_cast<int>(FullCommand.size()));
  Command.SetText(FullCommand);
}

void TEntryDialog::SetupWindow() {
  Dialog::SetupWindow();
  if (!FullCommand.empty()) ShowCommand();
  SetCaption(platform::Program().Name + (Mode == forms::EntryDialogMode::Add
                                             ? " - neuen Eintrag hinzufügen"_cp
                                             : " - bestehenden Eintrag verändern"_cp));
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
  if (platform::Control* browse = Item(Ids::Browse)) browse->Enable(MessageMode == 0);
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
  DaySpin.SetRange(1, forms::LastDayOfMonth(1, YearSpin.GetPosition()));
  if (was29) ShowSpin(DaySpin);
}

void TEntryDialog::ApplyMonthRule() {
  const int last = forms::LastDayOfMonth(Month.GetCurSel(), YearSpin.GetPosition());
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
  const std::optional<int32_t> value = forms::ReadNumber(text);
  if (!value || *value < field->Min || *value > field->Max) return;
  for (const NumberWidth& n : kNumbers)
    if (n.Field == field->Id())
      if (auto* spin = ItemAs<platform::ScrollBar>(n.Spin)) spin->SetPosition(*value);
  if (field == &Year) FollowYear();
}

void TEntryDialog::CommandChanged(Message&) {
  const bool empty = Command.GetText().empty();
  // Nothing to do while the button already fits the text. With OkEnabled 0, the first character
  // makes the two sides differ and enables OK.
  if (empty == (OkEnabled == 0)) return;
  OkEnabled = empty ? 0 : 1;
  if (platform::Control* ok = Item(platform::IDOK)) ok->Enable(!empty);
}

void TEntryDialog::UnitChanged(Message&) {
  // Unit 0 means a single run, which has no interval to count.
  const bool once = Unit.GetCurSel() == 0;
  if (once == (IntervalEnabled == 0)) return;
  IntervalEnabled = once ? 0 : 1;
  Count.Enable(!once);
  CountSpin.Enable(!once);
}

void TEntryDialog::MessageChosen(Message&) {
  if (MessageMode || MessageButton.GetCheck() != platform::BF_CHECKED) return;
  MessageMode = 1;
  CommandLabel.SetText(forms::kMessageLabel);
  Minimized.Enable(false);
  if (platform::Control* browse = Item(Ids::Browse)) browse->Enable(false);
}

void TEntryDialog::ProgramChosen(Message&) {
  if (!MessageMode || ProgramButton.GetCheck() != platform::BF_CHECKED) return;
  MessageMode = 0;
  CommandLabel.SetText(forms::kCommandLabel);
  Minimized.Enable(true);
  if (platform::Control* browse = Item(Ids::Browse)) browse->Enable(true);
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
  if (const std::string refusal = forms::UnstorablePathMessage(ofn.Path); !refusal.empty()) {
    platform::MessageBoxUtf8(this, refusal, forms::kInputErrorCaption,
                             platform::MB_OK | platform::MB_ICONEXCLAMATION);
    return;
  }
  SetCommandText(ofn.FileName);
}

// "Übernehmen" is disabled while the command or message is empty.
void TEntryDialog::DefaultRefused() {
  Dialog::DefaultRefused();
  if (platform::ScreenReaderListens())
    platform::MessageBox(this, MessageMode ? forms::kNoMessage : forms::kNoCommand,
                         forms::kInputErrorCaption, platform::MB_OK | platform::MB_ICONEXCLAMATION);
}

bool TEntryDialog::CanClose() {
  if (!Dialog::CanClose()) return false;
  const auto checked = forms::CheckEntryTexts(
      Description.ShownText(), Command.ShownText(), MessageMode != 0,
      ProgramButton.GetCheck() == platform::BF_CHECKED,
      [this](const std::string& d) { return EntryList.FindByDescription(d) != nullptr; });
  if (const auto* texts = std::get_if<forms::TEntryTexts>(&checked)) {
    if (Description.GetText().empty()) Description.SetText(texts->Description);
    return true;
  }
  const forms::TEntryRefusal& refusal = std::get<forms::TEntryRefusal>(checked);
  platform::Edit& field = refusal.Field == forms::EntryField::Command ? Command : Description;
  // The default made for an empty description is shown, selected.
  if (refusal.Kind == forms::RefusalKind::Duplicate) Description.SetText(refusal.Taken);
  const unsigned style = platform::MB_OK | platform::MB_ICONEXCLAMATION;
  switch (refusal.Kind) {
    case forms::RefusalKind::Unstorable:
      // Nothing becomes '?' unseen: the first character that cannot be
      // stored is selected.
      platform::MessageBoxUtf8(this, refusal.Message, forms::kInputErrorCaption, style);
      field.SetFocus();
      field.SelectFirstUnstorable();
      break;
    case forms::RefusalKind::TooLong:
      platform::MessageBox(this, refusal.Message, forms::kInputErrorCaption, style);
      field.SetFocus();
      field.SetSelection(static_cast<int>(forms::kCommandLength), 32767);  // what does not fit
      break;
    default:
      platform::MessageBeep(0);
      platform::MessageBox(this, refusal.Message, forms::kInputErrorCaption, style);
      field.SetFocus();
      field.SetSelection(0, 32767);
      break;
  }
  return false;
}

}  // namespace dialogs
