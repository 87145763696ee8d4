#include "dialogs/listdialog.h"

#include "platform/ui/messagebox.h"
#include "schedule/entrylist.h"

namespace dialogs {

namespace {
enum : int { kLines = 101, kAdd = 102, kChange = 103, kDelete = 104 };
}

TListDialog::TListDialog(platform::Window* parent, const std::string& name,
                         schedule::TEntryList& entryList, const std::string& droppedFile,
                         uint16_t& changedFlag)
    : Dialog(parent, name), EntryList(entryList), ChangedFlag(changedFlag) {
  ChangedFlag = 0;
  BindCommand(kLines, &TListDialog::ListBoxNotify);
  BindCommand(kAdd, &TListDialog::AddClicked);
  BindCommand(kChange, &TListDialog::ChangeClicked);
  BindCommand(kDelete, &TListDialog::DeleteClicked);
  if (!droppedFile.empty()) {
    EditEntry(droppedFile, EntryDialogMode::Add);
    CloseAtOnce = 1;
  }
}

void TListDialog::SetupWindow() {
  Dialog::SetupWindow();
  if (platform::ListBox* lines = Lines())
    for (int i = 0; i < EntryList.Count(); ++i)
      lines->AddString(schedule::FieldText(EntryList.At(i).Description));
  platform::CenterWindow(*this);
  if (CloseAtOnce) PostMessage(platform::WM_CLOSE);
}

platform::ListBox* TListDialog::Lines() const {
  return IsWindow() ? ItemAs<platform::ListBox>(kLines) : nullptr;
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
  for (int id : {kChange, kDelete})
    if (platform::Control* button = Item(id)) button->Enable(HasSelection != 0);
}

void TListDialog::ListBoxNotify(platform::Message& msg) {
  UpdateButtons();
  // A double click below the last line selects nothing: no entry to show.
  if (platform::NotificationCode(msg) == platform::LBN_DBLCLK && HasSelection)
    ShowEntry(SelectedLine());
}

void TListDialog::AddClicked(platform::Message&) {
  EditEntry({}, EntryDialogMode::Add);
  UpdateButtons();
}

void TListDialog::ChangeClicked(platform::Message&) {
  if (HasSelection) EditEntry(SelectedLine(), EntryDialogMode::Change);
}

void TListDialog::DeleteClicked(platform::Message&) {
  platform::ListBox* lines = Lines();
  if (!lines || lines->GetCurSel() == platform::LB_ERR) return;
  const int sel = lines->GetCurSel();
  const std::string text = lines->GetString(sel);
  if (platform::MessageBox(this, DeleteQuestion(text), kDeleteCaption,
                           platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES)
    return;
  ChangedFlag = 1;
  lines->DeleteString(sel);
  EntryList.RemoveByDescription(text);
  for (int id : {kChange, kDelete})
    if (platform::Control* button = Item(id)) button->Enable(false);
  HasSelection = 0;
}

}  // namespace dialogs
