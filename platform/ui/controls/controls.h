#pragma once

// The control objects of dialogs. Each binds to the control of its id in the
// dialog's template (made before the dialog window exists, bound when it is
// created). Those with a value give it to a field of the dialog's record with
// GetData and take it from one with SetData; the dialog binds them to their
// fields (Dialog::BindTransfer). Texts are Windows-1252.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/scrollbardata.h"
#include "platform/core/text.h"
#include "platform/ui/window/window.h"

namespace platform {

// Notification codes (WM_COMMAND's, in LParam's high word).
enum : unsigned {
  BN_CLICKED = 0,
  EN_SETFOCUS = 0x0100,
  EN_KILLFOCUS = 0x0200,
  EN_CHANGE = 0x0300,
  LBN_SELCHANGE = 1,
  LBN_DBLCLK = 2,
  LBN_SETFOCUS = 4,
  LBN_KILLFOCUS = 5,
  CBN_SELCHANGE = 1,
  CBN_SETFOCUS = 3,
  CBN_KILLFOCUS = 4,
};

// The "no item" answer of list and combo boxes.
inline constexpr int LB_ERR = -1;
inline constexpr int CB_ERR = -1;

// Check states.
enum : uint16_t { BF_UNCHECKED = 0, BF_CHECKED = 1 };

class Control : public ChildWindow {
 public:
  Control(Window& parent, int resourceId);

  // Whether the dialog may close with OK; the dialog asks its controls in
  // creation order.
  virtual bool CanClose() { return true; }

  // The control's text: what it shows, or what the user typed.
  virtual std::string GetText() const;
  void SetText(const std::string& text) { SetCaption(text); }

  void Enable(bool enable);
  bool IsEnabled() const;
  void SetFocus();
  bool HasFocus() const;

 private:
  friend class Dialog;
  // The dialog has bound the object to its template control's widget:
  // false when the widget is not of this kind.
  virtual bool Attached() = 0;
};

// A static text; its record field is a zero-terminated text of the field's
// size, cut to fit.
class Static : public Control {
 public:
  Static(Window& parent, int resourceId);
  template <std::size_t N>
  void SetData(const char (&field)[N]) {
    SetText(FieldText(field));
  }
  template <std::size_t N>
  void GetData(char (&field)[N]) const {
    CopyText(field, GetText());
  }

 private:
  bool Attached() override;
  void ShowCaption() override;
};

// An edit field: the user types at most textLen - 1 characters.
class Edit : public Static {
 public:
  Edit(Window& parent, int resourceId, uint16_t textLen);
  std::string GetText() const override;
  // EM_GETMODIFY: changed by the user since the program last set the text.
  bool IsModified() const;
  // EM_SETSEL: selects characters start..end (32767: to the end).
  void SetSelection(int start, int end);
  // EM_LIMITTEXT: the user may type at most `maxChars` characters from now
  // on; the record field keeps its width.
  void LimitText(int maxChars);
  // The text as the field shows it, in UTF-8: GetText() gives '?' for what
  // Windows-1252 cannot hold.
  std::string ShownText() const;
  // Selects the first character that Windows-1252 cannot hold; false when
  // there is none.
  bool SelectFirstUnstorable();

 private:
  bool Attached() override;
  void ShowCaption() override;
  uint16_t textLen_;
};

class Button : public Control {
 public:
  Button(Window& parent, int resourceId);

 private:
  bool Attached() override;
  void ShowCaption() override;
};

// An auto check box; its record field is a 16-bit word, 1 checked.
class CheckBox : public Control {
 public:
  CheckBox(Window& parent, int resourceId);
  void SetData(const uint16_t& field) { SetCheck(field); }
  void GetData(uint16_t& field) const { field = GetCheck(); }
  uint16_t GetCheck() const;      // BM_GETCHECK
  void SetCheck(uint16_t state);  // BM_SETCHECK: sends nothing

 private:
  bool Attached() override;
  void ShowCaption() override;
};

// An auto radio button: checking it by a click clears the others of its
// template group.
class RadioButton : public CheckBox {
 public:
  RadioButton(Window& parent, int resourceId);

 private:
  bool Attached() override;
};

class GroupBox : public Control {
 public:
  GroupBox(Window& parent, int resourceId);

 private:
  bool Attached() override;
  void ShowCaption() override;
};

// A scroll bar; a vertical one beside a number serves as its spin control.
// Each scroll action moves the position by the old rule (line and page
// steps, 1 and 10 at first; a negative step turns the arrows round), clamps
// it into the range, and then tells the dialog with WM_VSCROLL.
// The range and the position are the widget's: before the dialog's window
// exists (and after it has gone) the object reads 0..100 at 0, and setting
// them does nothing.
class ScrollBar : public Control {
 public:
  ScrollBar(Window& parent, int resourceId);
  // The range first, so the position clamps into the new one.
  void SetData(const ScrollBarData& field);
  void GetData(ScrollBarData& field) const;

  int GetPosition() const;
  // Clamped into the range; drawn again only when it changes.
  void SetPosition(int position);
  void GetRange(int& low, int& high) const;
  // The position clamps into the new range.
  void SetRange(int low, int high);
  int LineStep() const { return lineStep_; }
  int PageStep() const { return pageStep_; }
  void SetLineStep(int step);
  void SetPageStep(int step);

 private:
  bool Attached() override;
  // Kept for the widget, which the dialog makes later than this object; the
  // range and the position are the widget's alone.
  int lineStep_ = 1, pageStep_ = 10;
};

// A list box; with LBS_SORT its lines keep the platform's alphabetical
// order without regard to case.
class ListBox : public Control {
 public:
  ListBox(Window& parent, int resourceId);

  int AddString(const std::string& text);  // LB_ADDSTRING: the line's index
  bool DeleteString(int index);            // LB_DELETESTRING
  int GetCurSel() const;                   // LB_GETCURSEL: LB_ERR for none
  bool SetCurSel(int index);               // LB_SETCURSEL: -1 for none
  std::string GetString(int index) const;  // LB_GETTEXT
  int GetCount() const;                    // LB_GETCOUNT
  // LB_SELECTSTRING: the first line after `start` (-1: from the top) that
  // begins with `prefix`, case ignored; selected. LB_ERR when none.
  int SelectString(int start, const std::string& prefix);

 private:
  bool Attached() override;
};

// A drop-down list.
class ComboBox : public Control {
 public:
  ComboBox(Window& parent, int resourceId);

  int AddString(const std::string& text);  // CB_ADDSTRING: the item's index
  int GetCurSel() const;                   // CB_GETCURSEL: CB_ERR for none
  bool SetCurSel(int index);               // CB_SETCURSEL: -1 for none

 private:
  bool Attached() override;
};

}  // namespace platform
