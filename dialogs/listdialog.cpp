#include "dialogs/listdialog.h"

#include <memory>

#include "dialogs/entrydialog.h"
#include "dialogs/viewdialog.h"
#include "platform/core/clock.h"
#include "platform/ui/dialog/messagebox.h"
#include "resources/dialogids.h"
#include "schedule/entrylist.h"

namespace dialogs {

using ListIds = resources::ListIds;

namespace {

// The first line that reads exactly `text`; LB_ERR for none. Lines may move
// while a box of the dialog is open (a change from outside), so a line is
// found again by its text rather than kept by its index.
int LineOf(const platform::ListBox& lines, const std::string& text) {
  for (int i = 0; i < lines.GetCount(); ++i)
    if (lines.GetString(i) == text) return i;
  return platform::LB_ERR;
}

}  // namespace

TListDialog::TListDialog(platform::Window* parent, const std::string& name,
                         schedule::TEntryList& entryList, const std::string& droppedFile,
                         uint16_t& changedFlag)
    : Dialog(parent, name), EntryList(entryList), ChangedFlag(changedFlag) {
  ChangedFlag = 0;
  BindCommand(ListIds::Lines, &TListDialog::ListBoxNotify);
  BindCommand(ListIds::Add, &TListDialog::AddClicked);
  BindCommand(ListIds::Change, &TListDialog::ChangeClicked);
  BindCommand(ListIds::Delete, &TListDialog::DeleteClicked);
  if (!droppedFile.empty()) {
    EditEntry(droppedFile, forms::EntryDialogMode::Add);
    CloseAtOnce = 1;
  }
}

void TListDialog::SetupWindow() {
  Dialog::SetupWindow();
  if (platform::ListBox* lines = Lines())
    for (int i = 0; i < EntryList.Count(); ++i)
      lines->AddString(schedule::FieldText(EntryList.At(i).Description));
  platform::CenterWindow(*this);
  // The list takes the focus with Tab, but the dialog opens on "Hinzufügen"
  // as before.
  if (platform::Control* add = Item(ListIds::Add)) add->SetFocus();
  if (CloseAtOnce) PostMessage(platform::WM_CLOSE);
}

platform::ListBox* TListDialog::Lines() const {
  return IsWindow() ? ItemAs<platform::ListBox>(ListIds::Lines) : nullptr;
}

std::string TListDialog::SelectedLine() const {
  platform::ListBox* lines = Lines();
  return lines ? lines->GetString(lines->GetCurSel()) : std::string();
}

void TListDialog::UpdateButtons() {
  platform::ListBox* lines = Lines();
  if (!lines) return;
  const int sel = lines->GetCurSel();
  if ((sel == platform::LB_ERR) == (HasSelection == 0)) return;
  HasSelection = sel == platform::LB_ERR ? 0 : 1;
  for (int id : {ListIds::Change, ListIds::Delete})
    if (platform::Control* button = Item(id)) button->Enable(HasSelection != 0);
}

void TListDialog::ListBoxNotify(platform::Message& msg) {
  UpdateButtons();
  // A double click below the last line selects nothing: no entry to show.
  if (platform::NotificationCode(msg) == platform::LBN_DBLCLK && HasSelection)
    ShowEntry(SelectedLine());
}

void TListDialog::AddClicked(platform::Message&) {
  EditEntry({}, forms::EntryDialogMode::Add);
  UpdateButtons();
}

void TListDialog::ChangeClicked(platform::Message&) {
  if (HasSelection) EditEntry(SelectedLine(), forms::EntryDialogMode::Change);
}

void TListDialog::DeleteClicked(platform::Message&) {
  platform::ListBox* lines = Lines();
  if (!lines || lines->GetCurSel() == platform::LB_ERR) return;
  const std::string text = lines->GetString(lines->GetCurSel());
  if (platform::MessageBox(this, forms::DeleteQuestion(text), forms::kDeleteCaption,
                           platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES)
    return;
  // Removed from outside while the question was open: nothing left to do.
  const std::unique_ptr<schedule::TEntry> gone = EntryList.RemoveByDescription(text);
  if (!gone) return;
  ChangedFlag = 1;
  lines->DeleteString(LineOf(*lines, text));
  for (int id : {ListIds::Change, ListIds::Delete})
    if (platform::Control* button = Item(id)) button->Enable(false);
  HasSelection = 0;
  if (EntryGone) EntryGone(*gone);
}

void TListDialog::EditEntry(const std::string& text, forms::EntryDialogMode mode) {
  std::unique_ptr<schedule::TEntry> old;
  if (mode == forms::EntryDialogMode::Add) {
    forms::FillAddData(EntryData, platform::GetLocalTime(), text);
  } else {
    old = EntryList.RemoveByDescription(text);
    if (!old) return;
    forms::FillChangeData(EntryData, *old);
  }
  // Out of the list while the dialog is open, so the tick does not run it;
  // a save made meanwhile still writes it, where a cancel puts it back.
  EntryList.HoldOut(old.get());
  auto dialog =
      std::make_unique<TEntryDialog>(this, resources::EntryDialogName, mode, EntryList, EntryData);
  if (mode == forms::EntryDialogMode::Add) dialog->SetCommandText(text);
  const int result = platform::ExecDialog(std::move(dialog));
  EntryList.EndHold(old.get());

  if (result != platform::IDOK) {
    if (old) EntryList.Append(std::move(old));
    return;
  }
  ChangedFlag = 1;
  platform::ListBox* lines = Lines();
  const std::string description = schedule::FieldText(EntryData.Description);
  if (old) {
    const std::string former = schedule::FieldText(old->Description);
    if (lines) lines->DeleteString(LineOf(*lines, former));
    if (former != description && Renamed) Renamed(former, description);
  }
  // The new line is selected by its index: a search by its beginning could
  // find another line that starts with the same text ("Backup" in "backup alt").
  if (EntryList.Append(forms::EntryFromData(EntryData)) && lines)
    lines->SetCurSel(lines->AddString(description));
  if (old && EntryGone) EntryGone(*old);
}

void TListDialog::ShowAdded(const std::string& description) {
  platform::ListBox* lines = Lines();
  if (!lines) return;  // not set up yet: it will show the whole list
  lines->AddString(description);
  UpdateButtons();
}

void TListDialog::ShowRemoved(const std::string& description) {
  platform::ListBox* lines = Lines();
  if (!lines) return;
  lines->DeleteString(LineOf(*lines, description));
  UpdateButtons();
}

void TListDialog::ShowEntry(const std::string& description) {
  const schedule::TEntry* entry = EntryList.FindByDescription(description);
  if (!entry) return;
  schedule::TViewTexts texts = schedule::ViewTexts(*entry);
  if (ViewNote) texts.KindText += ViewNote(*entry);
  forms::FillViewData(ViewData, texts);
  platform::ExecDialog(
      std::make_unique<TViewDialog>(this, resources::ViewDialogName, texts, ViewData));
}

}  // namespace dialogs
