#pragma once

#include <cstdint>
#include <type_traits>

#include "platform/ui/controls/controls.h"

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

// A drop-down list whose record field is the index of the selected item
// (-1 for none). The set-up only keeps the index in Selection: the dialog
// adds the items in its SetupWindow and then selects Selection.
class TIndexComboBox : public platform::ComboBox {
 public:
  TIndexComboBox(platform::Window& parent, int resourceId);

  void SetData(const int16_t& field) { Selection = field; }
  void GetData(int16_t& field) const { field = static_cast<int16_t>(GetCurSel()); }

  int16_t Selection = -1;
};

// A check box, radio button or scroll bar that remembers its state after the
// set-up filled it; Changed tells whether the user has changed it since
// (changed and changed back counts as unchanged). A scroll bar's state is
// its position, clamped into the range.
template <class Base>
class TTracking : public Base {
 public:
  using Base::Base;

  template <class Field>
  void SetData(const Field& field) {
    Base::SetData(field);
    Initial = State();
  }
  bool Changed() const { return State() != Initial; }

  static constexpr bool kIsScrollBar = std::is_base_of_v<platform::ScrollBar, Base>;
  std::conditional_t<kIsScrollBar, int16_t, uint16_t> Initial = 0;

 private:
  auto State() const {
    if constexpr (kIsScrollBar) {
      return static_cast<int16_t>(this->GetPosition());
    } else {
      return this->GetCheck();
    }
  }
};

using TTrackingCheckBox = TTracking<platform::CheckBox>;
using TTrackingRadioButton = TTracking<platform::RadioButton>;
using TTrackingScrollBar = TTracking<platform::ScrollBar>;

}  // namespace dialogs
