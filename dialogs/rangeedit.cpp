#include "dialogs/rangeedit.h"

#include <cstring>

#include "dialogs/numbertext.h"
#include "platform/ui/messagebox.h"

namespace dialogs {

using platform::TF_GETDATA;
using platform::TF_SETDATA;

TRangeEdit::TRangeEdit(platform::Window& parent, int resourceId, uint16_t textLen, int16_t min,
                       int16_t max)
    : Edit(parent, resourceId, textLen), Min(min), Max(max) {}

bool TRangeEdit::CanClose() {
  const std::string text = GetText().substr(0, 128);
  if (const auto value = ReadNumber(text); value && Min <= *value && *value <= Max) return true;
  platform::MessageBox(this, RangeMessage(Min, Max), kInputErrorCaption,
                       platform::MB_OK | platform::MB_ICONEXCLAMATION);
  SetSelection(0, 32767);
  SetFocus();
  return false;
}

TIndexComboBox::TIndexComboBox(platform::Window& parent, int resourceId, uint16_t textLen)
    : ComboBox(parent, resourceId, textLen) {}

uint16_t TIndexComboBox::Transfer(void* data, int direction) {
  if (direction == TF_GETDATA) {
    const auto index = static_cast<int16_t>(GetCurSel());
    std::memcpy(data, &index, sizeof index);
  } else if (direction == TF_SETDATA) {
    std::memcpy(&Selection, data, sizeof Selection);
  }
  return 2;
}

TTrackingCheckBox::TTrackingCheckBox(platform::Window& parent, int resourceId)
    : CheckBox(parent, resourceId) {}

uint16_t TTrackingCheckBox::Transfer(void* data, int direction) {
  const uint16_t size = CheckBox::Transfer(data, direction);
  if (direction == TF_SETDATA) Initial = GetCheck();
  return size;
}

bool TTrackingCheckBox::Changed() const { return GetCheck() != Initial; }

TTrackingRadioButton::TTrackingRadioButton(platform::Window& parent, int resourceId)
    : RadioButton(parent, resourceId) {}

uint16_t TTrackingRadioButton::Transfer(void* data, int direction) {
  const uint16_t size = RadioButton::Transfer(data, direction);
  if (direction == TF_SETDATA) Initial = GetCheck();
  return size;
}

bool TTrackingRadioButton::Changed() const { return GetCheck() != Initial; }

TTrackingScrollBar::TTrackingScrollBar(platform::Window& parent, int resourceId)
    : ScrollBar(parent, resourceId) {}

uint16_t TTrackingScrollBar::Transfer(void* data, int direction) {
  const uint16_t size = ScrollBar::Transfer(data, direction);
  if (direction == TF_SETDATA) Initial = static_cast<int16_t>(GetPosition());
  return size;
}

bool TTrackingScrollBar::Changed() const { return GetPosition() != Initial; }

}  // namespace dialogs
