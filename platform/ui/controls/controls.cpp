/*
 * Connects the program's control objects to the Qt widgets that show them. Methods look their
 * widget up at each call; without one, or with one of another class, getters give a fallback and
 * setters leave the screen alone. Attached checks the widget's class and, for controls that report
 * events, routes the widget's Notify to the object, while ShowCaption brings the object's caption
 * to the widget. FromAnsi and ToAnsi convert between the program's byte strings and Qt's text on
 * the way.
 */
#include "platform/ui/controls/controls.h"

#include <cstring>

#include "platform/core/codepage.h"
#include "platform/ui/controls/accessibility_p.h"
#include "platform/ui/controls/controlkeys_p.h"
#include "platform/ui/controls/controlwidgets_p.h"
#include "platform/ui/window/qtwindow_p.h"

namespace platform {
namespace {

// Gives null both when there is no widget and when it is of another class, so callers need one
// test for both. W may also be a base class, as with QAbstractButton below.
template <class W>
W* As(const Window& window) {
  return dynamic_cast<W*>(WidgetOf(window));
}

}  // namespace

// --- every control

Control::Control(Window& parent, int resourceId) : ChildWindow(parent, resourceId) {}

// Reads the caption kept by the object, not the widget; Edit has its own version because the user
// can change what it shows.
std::string Control::GetText() const { return Caption(); }

void Control::Enable(bool enable) {
  if (QWidget* widget = WidgetOf(*this)) widget->setEnabled(enable);
}

// Qt also reports a widget as disabled while a parent of it is disabled, so this can be false
// after Enable(true).
bool Control::IsEnabled() const {
  QWidget* widget = WidgetOf(*this);
  return widget && widget->isEnabled();
}

void Control::SetFocus() {
  if (QWidget* widget = WidgetOf(*this)) widget->setFocus(Qt::OtherFocusReason);
}

// The control that has the focus in its dialog, or will have it once the
// dialog shows.
bool Control::HasFocus() const {
  // Asks the window for its focus widget because QWidget::hasFocus is true only while the window
  // is active.
  QWidget* widget = WidgetOf(*this);
  return widget && widget->window()->focusWidget() == widget;
}

// --- static texts and edit fields

Static::Static(Window& parent, int resourceId) : Control(parent, resourceId) {}

bool Static::Attached() { return As<StaticWidget>(*this) != nullptr; }

void Static::ShowCaption() {
  // Frames and rectangles are StaticWidgets too; the test for NoFrame keeps a caption out of any
  // label that has a frame shape. The text is shown first, and only then are the controls named by
  // it told.
  if (auto* label = As<StaticWidget>(*this); label && label->frameShape() == QFrame::NoFrame) {
    ShowControlText(label, FromAnsi(Caption()));
    ControlTextShown(label);
  }
}

Edit::Edit(Window& parent, int resourceId, uint16_t textLen)
    : Static(parent, resourceId), textLen_(textLen) {}

// Before the widget exists the caption stands in for its text.
std::string Edit::GetText() const {
  auto* edit = As<EditWidget>(*this);
  return edit ? ToAnsi(edit->text()) : Caption();
}

bool Edit::IsModified() const {
  auto* edit = As<EditWidget>(*this);
  return edit && edit->isModified();
}

void Edit::SetSelection(int start, int end) {
  auto* edit = As<EditWidget>(*this);
  if (!edit) return;
  const int length = static_cast<int>(edit->text().size());
  // Start is clamped first because it is the lower bound for end. With 5 characters, (2, 99)
  // selects 3 from position 2, and (3, 1) gives an empty selection at 3.
  start = std::clamp(start, 0, length);
  end = std::clamp(end, start, length);
  edit->setSelection(start, end - start);
}

void Edit::LimitText(int maxChars) {
  // Here maxChars is the number of characters itself, unlike textLen_, which counts one more.
  // Negative limits become 0.
  if (auto* edit = As<EditWidget>(*this)) edit->setMaxLength(std::max(maxChars, 0));
}

// Returns UTF-8 taken straight from the widget, so characters outside the ANSI code page survive,
// which lets a caller show exactly what was typed.
std::string Edit::ShownText() const {
  auto* edit = As<EditWidget>(*this);
  return edit ? edit->text().toStdString() : Cp1252ToUtf8(Caption());
}

// Walks the text by code points while keeping positions in UTF-16 units, which setSelection needs.
// In "ab" followed by U+1F600, the pair sits at 2 and 3, so the selection is (2, 2). False means
// that nothing was found or that there is no widget.
bool Edit::SelectFirstUnstorable() {
  auto* edit = As<EditWidget>(*this);
  if (!edit) return false;
  const QString text = edit->text();
  for (int i = 0; i < text.size();) {
    char32_t c = text[i].unicode();
    int length = 1;
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      c = QChar::surrogateToUcs4(text[i], text[i + 1]);
      length = 2;
    } else if (text[i].isSurrogate()) {
      // Half a surrogate pair is no character. U+FFFD is not in code page 1252 either, so the
      // stray unit gets selected with length 1.
      c = 0xFFFD;
    }
    if (!InCp1252(c)) {
      edit->setSelection(i, length);
      return true;
    }
    i += length;
  }
  return false;
}

bool Edit::Attached() {
  auto* edit = As<EditWidget>(*this);
  if (!edit) return false;
  // textLen_ leaves room for a terminating zero: 21 allows 20 characters. Zero leaves the widget's
  // own limit, and testing for it also avoids a limit of -1.
  if (textLen_ > 0) edit->setMaxLength(textLen_ - 1);
  // The callback keeps this, so the object must live as long as the widget can still call it. The
  // same holds for the other Attached methods that set Notify.
  edit->Notify = [this](unsigned code) { Notify(code); };
  return true;
}

// A text set by the program is no change by the user.
void Edit::ShowCaption() {
  if (auto* edit = As<EditWidget>(*this)) {
    // The text is set directly, not through ShowControlText: a field has no underlined letter, and
    // an '&' in it is plain content.
    edit->setText(FromAnsi(Caption()));
    edit->setModified(false);
  }
}

// --- buttons

Button::Button(Window& parent, int resourceId) : Control(parent, resourceId) {}

bool Button::Attached() {
  auto* button = As<PushButtonWidget>(*this);
  if (!button) return false;
  button->Notify = [this](unsigned code) { Notify(code); };
  return true;
}

void Button::ShowCaption() {
  // Going through ShowControlText keeps the button's Alt letter when its text changes.
  if (auto* button = As<QAbstractButton>(*this)) ShowControlText(button, FromAnsi(Caption()));
}

CheckBox::CheckBox(Window& parent, int resourceId) : Control(parent, resourceId) {}

// Uses QAbstractButton so that RadioButton, which derives from this class, can share it along with
// SetCheck and ShowCaption.
uint16_t CheckBox::GetCheck() const {
  auto* button = As<QAbstractButton>(*this);
  return button && button->isChecked() ? BF_CHECKED : BF_UNCHECKED;
}

void CheckBox::SetCheck(uint16_t state) {
  // Any state but BF_UNCHECKED checks the button, and GetCheck then gives BF_CHECKED; no third
  // state is kept.
  if (auto* button = As<QAbstractButton>(*this)) button->setChecked(state != BF_UNCHECKED);
}

bool CheckBox::Attached() {
  auto* box = As<CheckBoxWidget>(*this);
  if (!box) return false;
  box->Notify = [this](unsigned code) { Notify(code); };
  return true;
}

void CheckBox::ShowCaption() {
  if (auto* button = As<QAbstractButton>(*this)) ShowControlText(button, FromAnsi(Caption()));
}

RadioButton::RadioButton(Window& parent, int resourceId) : CheckBox(parent, resourceId) {}

// Needs its own version because the inherited one accepts only a CheckBoxWidget.
bool RadioButton::Attached() {
  auto* radio = As<RadioButtonWidget>(*this);
  if (!radio) return false;
  radio->Notify = [this](unsigned code) { Notify(code); };
  return true;
}

GroupBox::GroupBox(Window& parent, int resourceId) : Control(parent, resourceId) {}

bool GroupBox::Attached() { return As<GroupBoxWidget>(*this) != nullptr; }

void GroupBox::ShowCaption() {
  if (auto* box = As<GroupBoxWidget>(*this)) {
    box->setTitle(FromAnsi(Caption()));
    // A group's title can be the name of controls inside it, so they must hear of the new one.
    ControlTextShown(box);
  }
}

// --- scroll bars

ScrollBar::ScrollBar(Window& parent, int resourceId) : Control(parent, resourceId) {}

void ScrollBar::SetData(const ScrollBarData& field) {
  // The range goes first, so that the position is set against the new limits and not the old ones.
  SetRange(field.Low, field.High);
  SetPosition(field.Position);
}

void ScrollBar::GetData(ScrollBarData& field) const {
  int low, high;
  GetRange(low, high);
  // The fields hold 16 bits, so the bar's values must lie between -32768 and 32767; 40000 would
  // come back as -25536.
  field = {static_cast<int16_t>(low), static_cast<int16_t>(high),
           static_cast<int16_t>(GetPosition())};
}

int ScrollBar::GetPosition() const {
  auto* bar = As<ScrollBarWidget>(*this);
  return bar ? bar->Position() : 0;
}

void ScrollBar::SetPosition(int position) {
  if (auto* bar = As<ScrollBarWidget>(*this)) bar->SetPosition(position);
}

void ScrollBar::GetRange(int& low, int& high) const {
  auto* bar = As<ScrollBarWidget>(*this);
  // Without a widget the range reads as 0 to 100, and GetPosition as 0.
  low = bar ? bar->Low() : 0;
  high = bar ? bar->High() : 100;
}

void ScrollBar::SetRange(int low, int high) {
  if (auto* bar = As<ScrollBarWidget>(*this)) bar->SetRange(low, high);
}

void ScrollBar::SetLineStep(int step) {
  // The step is kept in the object as well, so it can be set before there is a widget; Attached
  // hands it over. Range and position have no such copy and take effect only once the widget is
  // there.
  lineStep_ = step;
  if (auto* bar = As<ScrollBarWidget>(*this)) bar->LineStep = step;
}

void ScrollBar::SetPageStep(int step) {
  pageStep_ = step;
  if (auto* bar = As<ScrollBarWidget>(*this)) bar->PageStep = step;
}

bool ScrollBar::Attached() {
  auto* bar = As<ScrollBarWidget>(*this);
  if (!bar) return false;
  bar->LineStep = lineStep_;
  bar->PageStep = pageStep_;
  // Scrolling is reported as WM_VSCROLL whatever the shape of the bar, with the thumb position
  // beside the code.
  bar->Notify = [this](unsigned code, int thumb) { NotifyScroll(WM_VSCROLL, code, thumb); };
  return true;
}

// --- list and combo boxes

ListBox::ListBox(Window& parent, int resourceId) : Control(parent, resourceId) {}

int ListBox::AddString(const std::string& text) {
  auto* list = As<ListBoxWidget>(*this);
  return list ? list->AddString(FromAnsi(text)) : LB_ERR;
}

bool ListBox::DeleteString(int index) {
  auto* list = As<ListBoxWidget>(*this);
  return list && list->DeleteString(index);
}

int ListBox::GetCurSel() const {
  auto* list = As<ListBoxWidget>(*this);
  return list ? list->CurSel() : LB_ERR;
}

bool ListBox::SetCurSel(int index) {
  auto* list = As<ListBoxWidget>(*this);
  return list && list->SetCurSel(index);
}

std::string ListBox::GetString(int index) const {
  auto* list = As<ListBoxWidget>(*this);
  // The index is checked before the item is dereferenced. A bad index, such as the LB_ERR of an
  // empty selection, gives an empty string, just as an empty item does.
  if (!list || index < 0 || index >= list->count()) return {};
  return ToAnsi(list->item(index)->text());
}

int ListBox::GetCount() const {
  auto* list = As<ListBoxWidget>(*this);
  // Zero rather than LB_ERR, so that a loop over the items simply does not run.
  return list ? list->count() : 0;
}

int ListBox::SelectString(int start, const std::string& prefix) {
  auto* list = As<ListBoxWidget>(*this);
  return list ? list->SelectString(start, FromAnsi(prefix)) : LB_ERR;
}

bool ListBox::Attached() {
  auto* list = As<ListBoxWidget>(*this);
  if (!list) return false;
  list->Notify = [this](unsigned code) { Notify(code); };
  return true;
}

ComboBox::ComboBox(Window& parent, int resourceId) : Control(parent, resourceId) {}

int ComboBox::AddString(const std::string& text) {
  auto* combo = As<ComboBoxWidget>(*this);
  // CB_ERR tells the caller that no item was added because there is no combo box to hold it; the
  // text is not kept for later.
  return combo ? combo->AddString(FromAnsi(text)) : CB_ERR;
}

int ComboBox::GetCurSel() const {
  auto* combo = As<ComboBoxWidget>(*this);
  return combo ? combo->CurSel() : CB_ERR;
}

bool ComboBox::SetCurSel(int index) {
  auto* combo = As<ComboBoxWidget>(*this);
  return combo && combo->SetCurSel(index);
}

bool ComboBox::Attached() {
  auto* combo = As<ComboBoxWidget>(*this);
  if (!combo) return false;
  combo->Notify = [this](unsigned code) { Notify(code); };
  return true;
}

}  // namespace platform
