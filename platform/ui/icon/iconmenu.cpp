#include <QMenu>
#include <QScreen>

#include "platform/ui/icon/iconwidget_p.h"
#include "platform/ui/icon/placement_p.h"
#include "platform/ui/window/qtwindow_p.h"

namespace platform {

void AddMenuItems(QMenu& target, const Menu& menu) {
  for (const auto& item : menu.Items) {
    switch (item.Type) {
      case Menu::Kind::Separator:
        target.addSeparator();
        break;
      case Menu::Kind::Command: {
        QAction* action = target.addAction(FromAnsi(item.Text));
        action->setData(item.Id);
        action->setCheckable(item.Checkable);
        action->setChecked(item.Checked);
        break;
      }
      case Menu::Kind::Popup:
        if (item.Popup) AddMenuItems(*target.addMenu(FromAnsi(item.Text)), *item.Popup);
        break;
    }
  }
}

std::unique_ptr<QMenu> IconWidget::BuildSystemMenu() {
  auto menu = std::make_unique<QMenu>();
  AddMenuItems(*menu, owner_.SystemMenu());
  return menu;
}

void IconWidget::OpenSystemMenu() {
  if (!owner_.IsWindow()) return;
  auto menu = BuildSystemMenu();
  const QRect desktop = screen() ? screen()->availableGeometry() : QRect(0, 0, 640, 480);
  QAction* chosen = menu->exec(PlaceMenu(frameGeometry(), menu->sizeHint(), desktop));
  // Posted, as the system sent it after the menu had closed.
  if (chosen && owner_.IsWindow()) owner_.PostMessage(WM_SYSCOMMAND, chosen->data().toUInt());
}

}  // namespace platform
