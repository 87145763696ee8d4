#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QGroupBox>
#include <QLabel>
#include <algorithm>

#include "platform/ui/controls/accessibility_p.h"
#include "platform/ui/controls/controlnames.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/controls/controlwidgets_p.h"

namespace platform {
namespace {

// The template index of the control whose text names a widget.
constexpr char kNamedBy[] = "accessibleNamedBy";
constexpr char kShowsValue[] = "accessibleShowsValue";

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

void SetDescription(QWidget* widget, const QString& description) {
  if (widget->accessibleDescription() != description) widget->setAccessibleDescription(description);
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

// A drop-down list. Qt on Linux names a combo box by its item and leaves the
// label to a relation with a buddy label, which would also give the label a
// mnemonic; here the name is what names the box in the template, the item
// its value, and the open list its child.
class ComboBoxAccessible : public QAccessibleWidget {
 public:
  explicit ComboBoxAccessible(ComboBoxWidget* box)
      : QAccessibleWidget(box, QAccessible::ComboBox) {}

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
    if (name.ShowsValue) widgets[i]->setProperty(kShowsValue, true);
    if (name.Source == NameSource::Label || name.Source == NameSource::GroupTitle)
      widgets[i]->setProperty(kNamedBy, name.From);
  }
  for (QWidget* widget : widgets) ControlTextShown(widget);
}

void ControlTextShown(QWidget* control) {
  if (!control) return;
  if (control->property(kShowsValue).toBool()) SetDescription(control, ShownText(control));
  QWidget* dialog = control->parentWidget();
  const QVariant index = control->property(kTemplateIndex);
  if (!dialog || !index.isValid()) return;
  const QString name = AccessibleText(ShownText(control));
  for (QWidget* named : dialog->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (named->property(kNamedBy) == index) SetName(named, name);
  }
}

}  // namespace platform
