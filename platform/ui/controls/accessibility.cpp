#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QGroupBox>
#include <QLabel>
#include <algorithm>
#include <utility>

#include "platform/ui/controls/accessibility_p.h"
#include "platform/ui/controls/controlnames.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/controls/controlwidgets_p.h"
#include "platform/ui/window/qtwindow_p.h"

namespace platform {
namespace {

// The template index of the control whose text names a widget.
constexpr char kNamedBy[] = "accessibleNamedBy";

QString ShownText(const QWidget* control) {
  if (auto* label = qobject_cast<const QLabel*>(control)) return label->text();
  if (auto* box = qobject_cast<const QGroupBox*>(control)) return box->title();
  if (auto* button = qobject_cast<const QAbstractButton*>(control)) return button->text();
  return {};
}

void SetName(QWidget* widget, const QString& name) {
  // Qt tells the screen reader of every call, also of one that changes nothing.
  if (widget->accessibleName() != name) widget->setAccessibleName(name);
}

// An auto radio button: Qt reads a radio button that is not auto-exclusive
// (the template's groups are the platform's, not Qt's) as a check box.
class RadioButtonAccessible : public QAccessibleWidget {
 public:
  explicit RadioButtonAccessible(RadioButtonWidget* button)
      : QAccessibleWidget(button, QAccessible::RadioButton) {}

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.checkable = true;
    state.checked = Button()->isChecked();
    state.pressed = Button()->isDown();
    return state;
  }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) {
      const QString name = Button()->accessibleName();
      return name.isEmpty() ? AccessibleText(Button()->text()) : name;
    }
    return QAccessibleWidget::text(t);
  }

  QStringList actionNames() const override {
    QStringList names;
    if (Button()->isEnabled()) names << toggleAction();
    return names + QAccessibleWidget::actionNames();
  }

  // As a click: it checks the button and tells the dialog.
  void doAction(const QString& action) override {
    if (!Button()->isEnabled()) return;
    if (action == toggleAction() || action == pressAction()) {
      Button()->click();
      return;
    }
    QAccessibleWidget::doAction(action);
  }

 private:
  RadioButtonWidget* Button() const { return static_cast<RadioButtonWidget*>(widget()); }
};

// A spin: the scroll bar beside a number, with the position as its value.
// Setting a value moves it as the thumb would, so the dialog hears of it as
// of the user's scroll; increasing goes one line towards the higher value,
// whichever arrow that is.
class SpinAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  explicit SpinAccessible(ScrollBarWidget* bar) : QAccessibleWidget(bar, QAccessible::SpinBox) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return QString::number(Bar()->Position());
    return QAccessibleWidget::text(t);
  }

  QVariant currentValue() const override { return Bar()->Position(); }
  void setCurrentValue(const QVariant& value) override {
    if (Bar()->isEnabled()) Bar()->Scroll(SB_THUMBPOSITION, value.toInt());
  }
  QVariant maximumValue() const override { return std::max(Bar()->Low(), Bar()->High()); }
  QVariant minimumValue() const override { return Bar()->Low(); }
  QVariant minimumStepSize() const override { return 1; }

  QStringList actionNames() const override {
    QStringList names;
    if (Bar()->isEnabled()) names << increaseAction() << decreaseAction();
    return names + QAccessibleWidget::actionNames();
  }

  void doAction(const QString& action) override {
    if (!Bar()->isEnabled()) return;
    const bool upAdds = Bar()->LineStep < 0;
    if (action == increaseAction()) {
      Bar()->Scroll(upAdds ? SB_LINEUP : SB_LINEDOWN);
    } else if (action == decreaseAction()) {
      Bar()->Scroll(upAdds ? SB_LINEDOWN : SB_LINEUP);
    } else {
      QAccessibleWidget::doAction(action);
    }
  }

 private:
  ScrollBarWidget* Bar() const { return static_cast<ScrollBarWidget*>(widget()); }
};

// The text interface of one line of text: a number field's, or the item a
// drop-down list shows, which counts as selected whole, as it is drawn.
class LineText : public QAccessibleTextInterface {
 public:
  virtual QString Whole() const = 0;
  virtual int Cursor() const { return 0; }
  virtual std::pair<int, int> Selected() const { return {0, static_cast<int>(Whole().size())}; }
  virtual void Select(int, int) {}
  virtual void PlaceCursor(int) {}

  void selection(int index, int* start, int* end) const override {
    const auto [from, to] = index == 0 ? Selected() : std::pair<int, int>{0, 0};
    *start = from;
    *end = to;
  }
  int selectionCount() const override { return Selected().first < Selected().second ? 1 : 0; }
  void addSelection(int start, int end) override { Select(start, end); }
  void removeSelection(int) override { Select(0, 0); }
  void setSelection(int, int start, int end) override { Select(start, end); }
  int cursorPosition() const override { return Cursor(); }
  void setCursorPosition(int position) override { PlaceCursor(position); }
  QString text(int start, int end) const override {
    const QString whole = Whole();
    if (end < 0 || end > whole.size()) end = static_cast<int>(whole.size());
    return start < 0 || start > end ? QString() : whole.mid(start, end - start);
  }
  int characterCount() const override { return static_cast<int>(Whole().size()); }
  QRect characterRect(int) const override { return {}; }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int, int* start, int* end) const override {
    *start = 0;
    *end = characterCount();
    return {};
  }
};

// A number field with its spin: a spin button to a screen reader, its value
// the number it shows, stepped as the spin's arrows step it; its text can be
// read and typed as a field's.
class SpinFieldAccessible : public QAccessibleWidget,
                            public QAccessibleValueInterface,
                            public LineText,
                            public QAccessibleEditableTextInterface {
 public:
  explicit SpinFieldAccessible(EditWidget* field)
      : QAccessibleWidget(field, QAccessible::SpinBox) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface)
      return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = !Field()->isReadOnly();
    state.selectableText = true;
    return state;
  }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return Field()->text();
    return QAccessibleWidget::text(t);
  }
  using LineText::text;

  QVariant currentValue() const override { return Field()->text().trimmed().toInt(); }
  void setCurrentValue(const QVariant& value) override {
    if (Field()->isEnabled() && Spin()->isEnabled())
      Spin()->Scroll(SB_THUMBPOSITION, value.toInt());
  }
  QVariant maximumValue() const override { return std::max(Spin()->Low(), Spin()->High()); }
  QVariant minimumValue() const override { return std::min(Spin()->Low(), Spin()->High()); }
  QVariant minimumStepSize() const override { return 1; }

  QStringList actionNames() const override {
    QStringList names;
    if (Field()->isEnabled() && Spin()->isEnabled()) names << increaseAction() << decreaseAction();
    return names + QAccessibleWidget::actionNames();
  }
  void doAction(const QString& action) override {
    if (!Field()->isEnabled() || !Spin()->isEnabled()) return;
    const bool upAdds = Spin()->LineStep < 0;
    if (action == increaseAction()) {
      Spin()->ScrollByKey(upAdds ? Qt::Key_Up : Qt::Key_Down);
    } else if (action == decreaseAction()) {
      Spin()->ScrollByKey(upAdds ? Qt::Key_Down : Qt::Key_Up);
    } else {
      QAccessibleWidget::doAction(action);
    }
  }

  QString Whole() const override { return Field()->text(); }
  int Cursor() const override { return Field()->cursorPosition(); }
  std::pair<int, int> Selected() const override {
    if (!Field()->hasSelectedText()) return {0, 0};
    const int start = Field()->selectionStart();
    return {start, start + static_cast<int>(Field()->selectedText().size())};
  }
  void Select(int start, int end) override {
    if (start >= end) {
      Field()->deselect();
    } else {
      Field()->setSelection(start, end - start);
    }
  }
  void PlaceCursor(int position) override { Field()->setCursorPosition(position); }

  void deleteText(int start, int end) override { replaceText(start, end, {}); }
  void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
  void replaceText(int start, int end, const QString& text) override {
    if (Field()->isReadOnly() || start < 0 || end < start) return;
    Field()->setSelection(start, end - start);
    Field()->insert(text);
  }

 private:
  EditWidget* Field() const { return static_cast<EditWidget*>(widget()); }
  ScrollBarWidget* Spin() const { return Field()->Spin; }
};

// A drop-down list. Qt on Linux names a combo box by its item; here the
// name is what names the box in the template, the item its value and its
// text (where screen readers read a combo box's item), and the open list its
// child.
class ComboBoxAccessible : public QAccessibleWidget, public LineText {
 public:
  explicit ComboBoxAccessible(ComboBoxWidget* box)
      : QAccessibleWidget(box, QAccessible::ComboBox) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }
  QString Whole() const override { return Box()->currentText(); }
  using LineText::text;

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return Box()->currentText();
    if (t == QAccessible::Name && Box()->accessibleName().isEmpty()) return Box()->currentText();
    return QAccessibleWidget::text(t);
  }

  int childCount() const override { return 1; }
  QAccessibleInterface* child(int index) const override {
    return index == 0 ? QAccessible::queryAccessibleInterface(Box()->view()) : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return child && child->object() == Box()->view() ? 0 : -1;
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.expandable = true;
    state.expanded = Box()->view()->isVisible();
    return state;
  }

  QStringList actionNames() const override {
    return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
  }
  void doAction(const QString& action) override {
    if (action == showMenuAction() || action == pressAction()) {
      if (Box()->view()->isVisible()) {
        Box()->hidePopup();
      } else {
        Box()->showPopup();
      }
      return;
    }
    QAccessibleWidget::doAction(action);
  }

 private:
  ComboBoxWidget* Box() const { return static_cast<ComboBoxWidget*>(widget()); }
};

QAccessibleInterface* PlatformInterface(const QString& className, QObject* object) {
  // An edit field has no class name of its own: Qt asks for "QLineEdit".
  if (className == QLatin1String("QLineEdit")) {
    auto* field = dynamic_cast<EditWidget*>(object);
    return field && field->Spin ? new SpinFieldAccessible(field) : nullptr;
  }
  if (className == QLatin1String(RadioButtonWidget::staticMetaObject.className()))
    return new RadioButtonAccessible(static_cast<RadioButtonWidget*>(object));
  if (className == QLatin1String(ScrollBarWidget::staticMetaObject.className()))
    return new SpinAccessible(static_cast<ScrollBarWidget*>(object));
  if (className == QLatin1String(ComboBoxWidget::staticMetaObject.className()))
    return new ComboBoxAccessible(static_cast<ComboBoxWidget*>(object));
  return nullptr;
}

}  // namespace

QString AccessibleText(const QString& text) {
  QString name;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;
    name += text[i];
  }
  name = name.trimmed();
  if (name.endsWith(QLatin1Char(':'))) name = name.chopped(1).trimmed();
  return name;
}

void InstallAccessibleInterfaces() {
  // Qt keeps a factory once, however often it is installed.
  QAccessible::installFactory(PlatformInterface);
}

void NameControlWidgets(const DialogTemplate& dialog, const std::vector<QWidget*>& widgets) {
  const std::vector<ControlName> names = ControlNames(dialog);
  for (size_t i = 0; i < widgets.size() && i < names.size(); ++i) {
    const ControlName& name = names[i];
    if (name.ShowsValue) {
      // A value reads as what it shows; the label before it is its label,
      // as for a field.
      auto* label = name.Source == NameSource::Label
                        ? qobject_cast<QLabel*>(widgets[static_cast<size_t>(name.From)])
                        : nullptr;
      if (label && !label->buddy()) label->setBuddy(widgets[i]);
      continue;
    }
    if (name.Source == NameSource::OwnText && qobject_cast<ComboBoxWidget*>(widgets[i]))
      SetName(widgets[i], AccessibleText(FromAnsi(dialog.Controls[i].Text)));
    if (name.Source == NameSource::Label || name.Source == NameSource::GroupTitle)
      widgets[i]->setProperty(kNamedBy, name.From);
  }
  for (QWidget* widget : widgets) ControlTextShown(widget);
}

void ControlTextShown(QWidget* control) {
  if (!control) return;
  const QVariant index = control->property(kTemplateIndex);
  if (!index.isValid()) return;
  const QString name = AccessibleText(ShownText(control));
  for (QWidget* named : control->window()->findChildren<QWidget*>()) {
    if (named->property(kNamedBy) == index) SetName(named, name);
  }
}

}  // namespace platform
