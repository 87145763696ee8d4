#include <QMenu>
#include <QScreen>
#include <QTimer>

#include "platform/ui/icon/iconwidget_p.h"
#include "platform/ui/icon/placement_p.h"
#include "platform/ui/window/mnemonics_p.h"
#include "platform/ui/window/qtwindow_p.h"

namespace platform {

constexpr int kMenuSettles = 150;  // ms

// Each level of the menu chooses its own Alt+letters over its items' texts.
void AddMenuItems(QMenu& target, const Menu& menu) {
  QStringList texts;
  for (const auto& item : menu.Items) texts << FromAnsi(item.Text);
  QString taken;
  const std::vector<int> letters = ChooseMnemonics(texts, taken);
  for (size_t i = 0; i < menu.Items.size(); ++i) {
    const Menu::Item& item = menu.Items[i];
    const QString text = WithMnemonic(texts[static_cast<qsizetype>(i)], letters[i]);
    switch (item.Type) {
      case Menu::Kind::Separator:
        target.addSeparator();
        break;
      case Menu::Kind::Command: {
        QAction* action = target.addAction(text);
        action->setData(item.Id);
        action->setCheckable(item.Checkable);
        action->setChecked(item.Checked);
        break;
      }
      case Menu::Kind::Popup:
        if (item.Popup) AddMenuItems(*target.addMenu(text), *item.Popup);
        break;
    }
  }
}

std::unique_ptr<QMenu> IconWidget::BuildSystemMenu() {
  auto menu = std::make_unique<QMenu>();
  AddMenuItems(*menu, owner_.SystemMenu());
  return menu;
}

void IconWidget::OpenSystemMenu() { OpenMenu(false); }

void IconWidget::OpenMenu(bool byKey) {
  if (!owner_.IsWindow()) return;
  auto menu = BuildSystemMenu();
  const QRect desktop = screen() ? screen()->availableGeometry() : QRect(0, 0, 640, 480);
  // Opened from the keyboard, the menu starts on its first item, which a
  // screen reader then reads; and the focus it had goes back to the icon.
  // Qt tells the screen reader of the icon's window once more as the menu
  // grabs the keys: the item comes after that.
  if (byKey && !menu->actions().isEmpty()) {
    QMenu* shown = menu.get();
    QTimer::singleShot(kMenuSettles, shown, [shown] {
      if (!shown->activeAction()) shown->setActiveAction(shown->actions().first());
    });
  }
  QAction* chosen = menu->exec(PlaceMenu(frameGeometry(), menu->sizeHint(), desktop));
  if (byKey && hasFocus()) TellFocus();
  // Posted, as the system sent it after the menu had closed.
  if (chosen && owner_.IsWindow()) owner_.PostMessage(WM_SYSCOMMAND, chosen->data().toUInt());
}

}  // namespace platform
