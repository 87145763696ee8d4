#pragma once

// The Qt widgets behind the dialog controls, for the platform layer only (and
// white-box tests). Each behaves as the old system's control of its class and
// style; what it tells its dialog goes through its Notify callback with the
// old notification code. Changes made by the program send nothing, except a
// new text of an edit field (EN_CHANGE), as on the old system.

#include <QCheckBox>
#include <QCollator>
#include <QComboBox>
#include <QDialog>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRect>
#include <QScrollBar>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/controls/controls.h"
#include "platform/ui/controls/dialogtemplate.h"
#include "platform/ui/window/window.h"

namespace platform {

using NotifyFn = std::function<void(unsigned code)>;

// --- dialog units

// a * b / c rounded to the nearest integer, halves away from zero.
int MulDiv(int a, int b, int c);

// The base units of a dialog font: a quarter of BaseX is one horizontal
// dialog unit, an eighth of BaseY one vertical unit.
struct DialogUnits {
  int BaseX = 0;
  int BaseY = 0;
  int X(int units) const { return MulDiv(units, BaseX, 4); }
  int Y(int units) const { return MulDiv(units, BaseY, 8); }
  QRect ToPixels(int x, int y, int width, int height) const {
    return {X(x), Y(y), X(width), Y(height)};
  }
};

// BaseX: the width of "A..Za..z" over 52, rounded; BaseY: the font's height.
DialogUnits BaseUnitsOf(const QFont& font);
// The font of a template: the desktop's sans serif at the template's size.
QFont DialogFont(int points);

// --- controls

class StaticWidget : public QLabel {
 public:
  StaticWidget(uint32_t style, QWidget* parent);
};

// A group box holds the controls inside its frame as its children, so that a
// screen reader entering the group hears its title.
class GroupBoxWidget : public QGroupBox {
 public:
  explicit GroupBoxWidget(QWidget* parent);
};

class PushButtonWidget : public QPushButton {
 public:
  PushButtonWidget(bool isDefault, QWidget* parent);
  NotifyFn Notify;
};

class CheckBoxWidget : public QCheckBox {
 public:
  CheckBoxWidget(bool textLeft, QWidget* parent);
  NotifyFn Notify;
};

// An auto radio button: a click checks it and clears the others of its
// group; the arrow keys move to the next or previous enabled button of the
// group and check it, as a click would. (Its class name gives it its own
// accessible interface, platform/ui/controls/accessibility_p.h.)
class RadioButtonWidget : public QRadioButton {
  Q_OBJECT
 public:
  explicit RadioButtonWidget(QWidget* parent);
  NotifyFn Notify;
  // The buttons of the group, this one included, in template order.
  std::shared_ptr<std::vector<RadioButtonWidget*>> Group;

  void ClickFromKeyboard();

 protected:
  void nextCheckState() override;
  void keyPressEvent(QKeyEvent* event) override;
};

class ScrollBarWidget;

// An edit field: at most MaxChars characters, Qt's modified flag as
// EM_GETMODIFY (cleared by every text the program sets). A number field with
// a spin beside it steps with the arrow and page keys as that spin's arrows
// do, and a screen reader reads it as a spin button.
class EditWidget : public QLineEdit {
 public:
  EditWidget(uint32_t style, QWidget* parent);
  NotifyFn Notify;
  ScrollBarWidget* Spin = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
};

// A vertical scroll bar with the old control's own range, position and
// steps; Qt only draws it and reports the user's actions, which this turns
// into the old scroll codes: the position moves by the old rule, clamped,
// then Notify tells the dialog the code and the thumb position. A screen
// reader reads it as a spin (platform/ui/controls/accessibility_p.h).
class ScrollBarWidget : public QScrollBar {
  Q_OBJECT
 public:
  explicit ScrollBarWidget(QWidget* parent);
  std::function<void(unsigned code, int thumb)> Notify;

  int Low() const { return low_; }
  int High() const { return high_; }
  int Position() const { return position_; }
  int LineStep = 1;
  int PageStep = 10;

  // The position clamps into the range; Qt redraws only on a real change.
  void SetRange(int low, int high);
  void SetPosition(int position);
  // One scroll action as the user's input gives it.
  void Scroll(unsigned code, int thumb = 0);
  // The arrow and page keys: as a click on the spin's up or down arrow, or
  // in the trough above or below the thumb.
  bool ScrollByKey(int key);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void OnAction(int action);
  int low_ = 0;
  int high_ = 100;
  int position_ = 0;
};

// A list box with an optional sort in the platform's alphabetical order,
// without regard to case; at most one line selected. A change by the program
// sends nothing (its signals are blocked meanwhile).
class ListBoxWidget : public QListWidget {
 public:
  ListBoxWidget(uint32_t style, QWidget* parent);
  NotifyFn Notify;

  int AddString(const QString& text);
  bool DeleteString(int index);
  int CurSel() const;
  // -1 clears the selection; false for an index past the end.
  bool SetCurSel(int index);
  // The first line after `start` (-1: from the top), wrapping round, that
  // begins with `prefix` without regard to case; it is selected.
  int SelectString(int start, const QString& prefix);

 protected:
  // Return on a selected line is its double click.
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  bool sorted_;
  bool notifies_;
  std::vector<QCollatorSortKey> keys_;  // of the lines, in their order, when sorted
};

// A drop-down list: items, and a selection that can be none. A screen
// reader reads it by its label, not by its item (platform/ui/controls/accessibility_p.h).
class ComboBoxWidget : public QComboBox {
  Q_OBJECT
 public:
  explicit ComboBoxWidget(QWidget* parent);
  NotifyFn Notify;

  int AddString(const QString& text);
  int CurSel() const { return currentIndex(); }
  bool SetCurSel(int index);

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  // Tells a screen reader the item now shown, as a new text of the box.
  void TellShown();
  QString told_;
};

// The new position of a scroll action (SB_ code), clamped into low..high
// (low where the range is upside down); codes that move nothing keep it.
int ScrollPosition(unsigned code, int position, int lineStep, int pageStep, int low, int high,
                   int thumb);

// --- the dialog's window

// A dialog frame: caption, no system menu, fixed client size. Escape and the
// window manager's close arrive as callbacks; Enter presses the default push
// button, or the focused push button in its place (Qt's auto-default). Enter
// while that button is disabled is refused: OnRefused hears of it.
class DialogWidget : public QDialog {
 public:
  explicit DialogWidget(QWidget* owner);
  std::function<void()> OnEscape;
  std::function<void()> OnClose;
  std::function<void()> OnRefused;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;
};

// The property that holds a control widget's index in its template.
inline constexpr char kTemplateIndex[] = "templateIndex";

// The widgets of a template's controls inside `dialog`, in template order, at
// their positions and sizes converted with `units`, with their texts (given
// in Qt's Unicode), styles, tab order and radio groups, named for a screen
// reader as the template names them.
std::vector<QWidget*> CreateControlWidgets(const DialogTemplate& dialogTemplate,
                                           const DialogUnits& units, QWidget* dialog);

}  // namespace platform
