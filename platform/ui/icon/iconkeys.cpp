// The icon from the keyboard and for a screen reader: the window manager's
// Alt+Tab or the program's own Ctrl+Alt+U gives it the focus; Return or
// space opens it (the execution list, as a double click), the menu key or
// Shift+F10 opens its menu beside it. A screen reader reads it as a window
// named as the icon, described by its tooltip (the time and what runs next);
// while the menu's "Verschieben" runs, its name is the place the arrows move
// it to.

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QKeyEvent>

#include "platform/ui/icon/iconwidget_p.h"
#include "platform/ui/x11/globalkey_p.h"

namespace platform {
namespace {

// Ctrl+Alt+U, "Uhr".
constexpr char kGlobalLetter = 'u';
constexpr int kPlaceScale = 1 << 15;

// Its value is its place (x and y in one number), so that a step of a move
// reaches a screen reader as a new value of the focused window, which it
// answers by reading the window's name; Qt hands it no text with a new name.
class IconAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  explicit IconAccessible(IconWidget* icon) : QAccessibleWidget(icon, QAccessible::Window) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }
  QVariant currentValue() const override { return Icon()->PlaceValue(); }
  void setCurrentValue(const QVariant&) override {}
  QVariant maximumValue() const override { return kPlaceScale * kPlaceScale - 1; }
  QVariant minimumValue() const override { return 0; }
  QVariant minimumStepSize() const override { return 1; }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return Icon()->AccessibleName();
    if (t == QAccessible::Description) return Icon()->AccessibleDescription();
    return QAccessibleWidget::text(t);
  }

  QStringList actionNames() const override {
    return QStringList{pressAction(), showMenuAction()} + QAccessibleWidget::actionNames();
  }
  void doAction(const QString& action) override {
    if (action == pressAction()) {
      Icon()->Open();
    } else if (action == showMenuAction()) {
      Icon()->OpenSystemMenu();
    } else {
      QAccessibleWidget::doAction(action);
    }
  }

 private:
  IconWidget* Icon() const { return static_cast<IconWidget*>(widget()); }
};

QAccessibleInterface* IconInterface(const QString& className, QObject* object) {
  if (className == QLatin1String(IconWidget::staticMetaObject.className()))
    return new IconAccessible(static_cast<IconWidget*>(object));
  return nullptr;
}

}  // namespace

void IconWidget::InstallKeys() {
  QAccessible::installFactory(IconInterface);
  // Tab focus only: a click still opens the menu and nothing else.
  setFocusPolicy(Qt::TabFocus);
}

void IconWidget::GrabGlobalKey() {
  if (!globalKey_) globalKey_ = GlobalKey::Grab(*this, kGlobalLetter);
}

bool IconWidget::GlobalKeyPressed(const QByteArray& type, const void* message) const {
  return globalKey_ && globalKey_->Pressed(type, message);
}

void IconWidget::Summon() {
  if (!owner_.IsWindow() || !isVisible()) return;
  raise();
  activateWindow();
  setFocus(Qt::ShortcutFocusReason);
}

void IconWidget::Open() {
  if (owner_.IsWindow()) owner_.PostMessage(WM_QUERYOPEN);
}

// While the menu's "Verschieben" runs, the name says where the icon is.
QString IconWidget::AccessibleName() const {
  if (!moving_) return windowTitle();
  const QPoint at = place_.Target();
  return QStringLiteral("Verschieben: %1, %2").arg(at.x()).arg(at.y());
}

QString IconWidget::AccessibleDescription() { return moving_ ? QString() : toolTip_.Current(); }

void IconWidget::TellFocus() {
  if (!QAccessible::isActive()) return;
  QAccessibleEvent event(this, QAccessible::Focus);
  QAccessible::updateAccessibility(&event);
}

int IconWidget::PlaceValue() const {
  const QPoint at = place_.Target();
  return (at.y() & (kPlaceScale - 1)) * kPlaceScale + (at.x() & (kPlaceScale - 1));
}

void IconWidget::TellPlace() {
  if (!QAccessible::isActive()) return;
  QAccessibleEvent named(this, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&named);
  QAccessibleValueChangeEvent moved(this, PlaceValue());
  QAccessible::updateAccessibility(&moved);
}

bool IconWidget::KeyOpens(QKeyEvent* event) {
  const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      if (modifiers != Qt::NoModifier) return false;
      Open();
      return true;
    case Qt::Key_Menu:
      if (modifiers != Qt::NoModifier) return false;
      OpenMenu(true);
      return true;
    case Qt::Key_F10:
      if (modifiers != Qt::ShiftModifier) return false;
      OpenMenu(true);
      return true;
    default:
      return false;
  }
}

}  // namespace platform
