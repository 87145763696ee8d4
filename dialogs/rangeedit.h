#pragma once

#include <cstdint>

#include "platform/ui/controls.h"

namespace dialogs {

// An edit field for a whole number between Min and Max. Nothing is checked
// while the user types; OK asks CanClose, which refuses a wrong or empty
// number with the range message, selects the text and focuses the field.
// Enabled or not, the field is checked.
class TRangeEdit : public platform::Edit {
 public:
  TRangeEdit(platform::Window& parent, int resourceId, uint16_t textLen, int16_t min, int16_t max);

  bool CanClose() override;

  int16_t Min;
  int16_t Max;
};

// A drop-down list whose transfer value is the index of the selected item
// (-1 for none). The set transfer only keeps the index in Selection: the
// dialog adds the items in its SetupWindow and then selects Selection.
class TIndexComboBox : public platform::ComboBox {
 public:
  TIndexComboBox(platform::Window& parent, int resourceId, uint16_t textLen);

  uint16_t Transfer(void* data, int direction) override;

  int16_t Selection = -1;
};

// Check box, radio button and scroll bar that remember their state after the
// set transfer; Changed tells whether the user has changed it since (changed
// and changed back counts as unchanged).
class TTrackingCheckBox : public platform::CheckBox {
 public:
  TTrackingCheckBox(platform::Window& parent, int resourceId);
  uint16_t Transfer(void* data, int direction) override;
  bool Changed() const;

  uint16_t Initial = 0;
};

class TTrackingRadioButton : public platform::RadioButton {
 public:
  TTrackingRadioButton(platform::Window& parent, int resourceId);
  uint16_t Transfer(void* data, int direction) override;
  bool Changed() const;

  uint16_t Initial = 0;
};

class TTrackingScrollBar : public platform::ScrollBar {
 public:
  TTrackingScrollBar(platform::Window& parent, int resourceId);
  uint16_t Transfer(void* data, int direction) override;
  bool Changed() const;

  // The position after the set transfer, clamped into the range.
  int16_t Initial = 0;
};

}  // namespace dialogs
