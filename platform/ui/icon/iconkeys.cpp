// The icon from the keyboard and for a screen reader: the window manager's
// Alt+Tab or the program's own Ctrl+Alt+U gives it the focus; Return or
// space opens it (the execution list, as a double click), the menu key or
// Shift+F10 opens its menu beside it. A screen reader reads it as a window
// named as the icon, described by its tooltip (the time and what runs next),
// and while the menu's "Verschieben" runs, by the place the arrows move it to.

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>

#include "platform/ui/icon/iconwidget_p.h"
#include "platform/ui/x11/globalkey_p.h"

namespace platform {
namespace {

// Ctrl+Alt+U, "Uhr".
constexpr char kGlobalLetter = 'u';

class IconAccessible : public QAccessibleWidget {
 public:
  explicit IconAccessible(IconWidget* icon) : QAccessibleWidget(icon, QAccessible::Window) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return Icon()->windowTitle();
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

QString IconWidget::AccessibleDescription() {
  if (moving_) {
    const QPoint at = place_.Target();
    return QStringLiteral("Verschieben: %1, %2").arg(at.x()).arg(at.y());
  }
  return toolTip_.Current();
}

void IconWidget::TellDescription() {
  if (!QAccessible::isActive()) return;
  QAccessibleEvent event(this, QAccessible::DescriptionChanged);
  QAccessible::updateAccessibility(&event);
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
      OpenSystemMenu();
      return true;
    case Qt::Key_F10:
      if (modifiers != Qt::ShiftModifier) return false;
      OpenSystemMenu();
      return true;
    default:
      return false;
  }
}

}  // namespace platform
