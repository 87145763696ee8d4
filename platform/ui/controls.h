#pragma once

// The control objects of dialogs. Each binds to the control of its id in the
// dialog's template (made before the dialog window exists, bound when it is
// created) and, with its transfer flag set, owns the next stretch of the
// dialog's transfer record: Transfer(data, direction) moves its value and
// returns the bytes it took. Texts are Windows-1252.

#include <cstdint>
#include <string>

#include "platform/ui/window.h"

namespace platform {

// Transfer directions.
enum : int { TF_SIZEDATA = 0, TF_GETDATA = 1, TF_SETDATA = 2 };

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

  bool TransferEnabled() const { return transfer_; }
  void EnableTransfer() { transfer_ = true; }
  void DisableTransfer() { transfer_ = false; }

  // Moves the value between the control and `data` (TF_GETDATA: control to
  // record, TF_SETDATA: record to control) and returns the bytes it owns in
  // the record, also for TF_SIZEDATA.
  virtual uint16_t Transfer(void* data, int direction);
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
  bool transfer_ = true;
};

// A static text; its record field is `textLen` bytes.
class Static : public Control {
 public:
  Static(Window& parent, int resourceId, uint16_t textLen);
  uint16_t Transfer(void* data, int direction) override;
  uint16_t TextLen() const { return textLen_; }

 protected:
  uint16_t textLen_;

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
};

class Button : public Control {
 public:
  Button(Window& parent, int resourceId);
  uint16_t Transfer(void* data, int direction) override;

 private:
  bool Attached() override;
  void ShowCaption() override;
};

// An auto check box; its record field is a 16-bit word, 1 checked.
class CheckBox : public Control {
 public:
  CheckBox(Window& parent, int resourceId);
  uint16_t Transfer(void* data, int direction) override;
  uint16_t GetCheck() const;      // BM_GETCHECK
  void SetCheck(uint16_t state);  // BM_SETCHECK: sends nothing
  void Check() { SetCheck(BF_CHECKED); }
  void Uncheck() { SetCheck(BF_UNCHECKED); }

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
  uint16_t Transfer(void* data, int direction) override;

 private:
  bool Attached() override;
  void ShowCaption() override;
};

// One scroll bar's range and value in a transfer record, three signed 16-bit
// words.
struct ScrollBarData {
  int16_t Low;
  int16_t High;
  int16_t Position;
};
static_assert(sizeof(ScrollBarData) == 6);

// A scroll bar; a vertical one beside a number serves as its spin control.
// Each scroll action moves the position by the old rule (line and page
// steps, 1 and 10 at first; a negative step turns the arrows round), clamps
// it into the range, and then tells the dialog with WM_VSCROLL.
class ScrollBar : public Control {
 public:
  ScrollBar(Window& parent, int resourceId);
  uint16_t Transfer(void* data, int direction) override;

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
  // One scroll action (SB_ code) as the user's would be, notification included.
  void Scroll(unsigned code, int thumb = 0);

 private:
  bool Attached() override;
  int low_ = 0, high_ = 100, position_ = 0;
  int lineStep_ = 1, pageStep_ = 10;
};

// A list box; with LBS_SORT its lines keep the platform's alphabetical
// order without regard to case.
class ListBox : public Control {
 public:
  ListBox(Window& parent, int resourceId);
  uint16_t Transfer(void* data, int direction) override;

  int AddString(const std::string& text);  // LB_ADDSTRING: the line's index
  bool DeleteString(int index);            // LB_DELETESTRING
  int GetCurSel() const;                   // LB_GETCURSEL: LB_ERR for none
  bool SetCurSel(int index);               // LB_SETCURSEL: -1 for none
  std::string GetString(int index) const;  // LB_GETTEXT
  int GetCount() const;                    // LB_GETCOUNT
  // LB_SELECTSTRING: the first line after `start` (-1: from the top) that
  // begins with `prefix`, case ignored; selected. LB_ERR when none.
  int SelectString(int start, const std::string& prefix);
  void ClearList();  // LB_RESETCONTENT

 private:
  bool Attached() override;
};

// A drop-down list. Its own transfer is the text of the selected item
// (`textLen` bytes); TIndexComboBox transfers the index instead.
class ComboBox : public Control {
 public:
  ComboBox(Window& parent, int resourceId, uint16_t textLen);
  uint16_t Transfer(void* data, int direction) override;

  int AddString(const std::string& text);  // CB_ADDSTRING: the item's index
  int GetCurSel() const;                   // CB_GETCURSEL: CB_ERR for none
  bool SetCurSel(int index);               // CB_SETCURSEL: -1 for none
  std::string GetString(int index) const;  // CB_GETLBTEXT
  int GetCount() const;                    // CB_GETCOUNT
  void ClearList();                        // CB_RESETCONTENT
  uint16_t TextLen() const { return textLen_; }

 private:
  bool Attached() override;
  uint16_t textLen_;
};

// The text `text` into a record field of `size` bytes: cut to size - 1 and
// zero-terminated.
void CopyToField(char* field, uint16_t size, const std::string& text);
// The zero-terminated text of a record field of `size` bytes.
std::string ReadField(const char* field, uint16_t size);

}  // namespace platform
