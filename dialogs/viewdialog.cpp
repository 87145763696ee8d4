#include "dialogs/viewdialog.h"

#include <algorithm>

#include "platform/ui/draw/textextent.h"

namespace dialogs {

TViewDialog::TViewDialog(platform::Window* parent, const std::string& name,
                         const schedule::TViewTexts& texts, forms::TViewDialogData& record)
    : Dialog(parent, name), Texts(texts) {
  BindTransfer(KindLabel, record.KindLabel);
  BindTransfer(Description, record.Description);
  BindTransfer(Command, record.Command);
  BindTransfer(FirstRunText, record.FirstRunText);
  BindTransfer(IntervalText, record.IntervalText);
  BindTransfer(DaysText, record.DaysText);
  BindTransfer(LastRunText, record.LastRunText);
  BindTransfer(NextRunText, record.NextRunText);
  BindTransfer(KindText, record.KindText);
}

void TViewDialog::SetupWindow() {
  Dialog::SetupWindow();
  // The record holds 50 characters a text; these two may have 80, the kind
  // its note.
  Description.SetText(Texts.Description);
  Command.SetText(Texts.Command);
  KindText.SetText(Texts.KindText);
  FitTexts();
  platform::CenterWindow(*this);
}

void TViewDialog::FitTexts() {
  constexpr int kMargin = 4;  // pixels, so the last letter keeps clear of the frame
  int need = 0;
  for (const platform::Static* value : {&Description, &Command, &FirstRunText, &IntervalText,
                                        &DaysText, &LastRunText, &NextRunText, &KindText})
    need = std::max(need, platform::GetTextExtent(*value, value->GetText()) + kMargin);
  // A child's rectangle is in its dialog's coordinates.
  const platform::Rect value = platform::GetWindowRect(Command);
  const platform::Rect frame = platform::GetWindowRect(*this);
  const int frameWidth = frame.Right - frame.Left;
  const int grow = std::min(need - (value.Right - value.Left),
                            platform::GetSystemMetrics(platform::SM_CXSCREEN) - frameWidth);
  if (grow <= 0) return;
  // The value texts and their frames reach the right-hand column; the button
  // below them moves along.
  for (platform::ChildWindow* child : Children()) {
    const platform::Rect r = platform::GetWindowRect(*child);
    if (child->Id() == platform::IDOK)
      platform::MoveWindow(*child, r.Left + grow, r.Top, r.Right - r.Left, r.Bottom - r.Top, true);
    else if (r.Right >= value.Right)
      platform::MoveWindow(*child, r.Left, r.Top, r.Right - r.Left + grow, r.Bottom - r.Top, true);
  }
  platform::MoveWindow(*this, frame.Left, frame.Top, frameWidth + grow, frame.Bottom - frame.Top,
                       true);
}

}  // namespace dialogs
