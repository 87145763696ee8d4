/*
 * Number fields judge their current text afresh on each close request, keeping no parsed value
 * between attempts.
 */
#include "dialogs/rangeedit.h"

#include "forms/numbertext.h"
#include "platform/ui/dialog/messagebox.h"

namespace dialogs {

TRangeEdit::TRangeEdit(platform::Window& parent, int resourceId, uint16_t textLen, int16_t min,
                       int16_t max)
    : Edit(parent, resourceId, textLen), Min(min), Max(max) {}

bool TRangeEdit::CanClose() {
  if (forms::NumberInRange(GetText(), Min, Max)) return true;
  platform::MessageBox(this, forms::RangeMessage(Min, Max), forms::kInputErrorCaption,
                       platform::MB_OK | platform::MB_ICONEXCLAMATION);
  // Done after the modal box has closed; the end lies far past these short texts, so typing
  // replaces the whole entry.
  SetSelection(0, 32767);
  SetFocus();
  return false;
}

TIndexComboBox::TIndexComboBox(platform::Window& parent, int resourceId)
    : ComboBox(parent, resourceId) {}

}  // namespace dialogs
