#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <string>

#include "platform/core/clock.h"
#include "platform/ui/icon/icontray_p.h"
#include "platform/ui/icon/iconwidget_p.h"
#include "platform/ui/icon/iconwindow_p.h"
#include "platform/ui/window/qtwindow_p.h"

namespace platform {

IconTray::IconTray(IconWindow& owner) : owner_(owner), menu_(std::make_unique<QMenu>()) {
  AddMenuItems(*menu_, owner_.SystemMenu());
  for (QAction* action : menu_->findChildren<QAction*>()) {
    if (!action->data().isValid()) continue;  // a popup's own action
    const unsigned id = action->data().toUInt();
    // Nothing on the desktop to move while the clock is in the tray.
    if (id == SC_MOVE) action->setEnabled(false);
    connect(action, &QAction::triggered, this, [this, id] { Deliver(WM_SYSCOMMAND, id); });
  }
  item_.setContextMenu(menu_.get());
  connect(&item_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason why) {
    if (why == QSystemTrayIcon::Trigger) Deliver(WM_QUERYOPEN, 0);
  });
}

// The item leaves the host before its menu goes.
IconTray::~IconTray() {
  item_.hide();
  item_.setContextMenu(nullptr);
}

void IconTray::Deliver(unsigned msg, uintptr_t wParam) {
  if (QApplication::activeModalWidget()) return;
  QMetaObject::invokeMethod(
      this,
      [this, msg, wParam] {
        QPointer<IconTray> alive(this);
        if (!owner_.IsWindow() || QApplication::activeModalWidget()) return;
        owner_.SendMessage(msg, wParam);
        // The command may have ended the tray, or the window; it may have
        // changed the list, and so the tooltip.
        if (!alive || !owner_.IsWindow()) return;
        SyncChecks();
        AskToolTip();
      },
      Qt::QueuedConnection);
}

void IconTray::SyncChecks() {
  for (QAction* action : menu_->findChildren<QAction*>()) {
    if (!action->isCheckable()) continue;
    const Menu::Item* item = owner_.SystemMenu().Find(action->data().toUInt());
    if (item && action->isChecked() != item->Checked) action->setChecked(item->Checked);
  }
}

void IconTray::AskToolTip() {
  const LocalTime now = GetLocalTime();
  toolTipMinute_ = now.Hour * 60 + now.Minute;
  std::string text;
  owner_.SendMessage(WM_ICONTOOLTIP, 0, reinterpret_cast<intptr_t>(&text));
  if (const QString toolTip = FromAnsi(text); toolTip != toolTip_) {
    toolTip_ = toolTip;
    item_.setToolTip(toolTip_);
  }
}

void IconTray::Update() {
  const QImage& surface = Surface(owner_);
  if (surface.isNull() || !owner_.IsWindow()) return;
  // Each new icon has the host fetch the item's properties again; the Surface
  // is drawn anew every tick, mostly to the same picture.
  const bool changed = surface != picture_;
  if (changed) {
    picture_ = surface.copy();
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(picture_));
    for (int size : kTraySizes) {
      if (size == picture_.width()) continue;
      icon.addPixmap(QPixmap::fromImage(
          picture_.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    }
    item_.setIcon(icon);
  }
  const LocalTime now = GetLocalTime();
  if (changed || now.Hour * 60 + now.Minute != toolTipMinute_) AskToolTip();
  SyncChecks();
  if (!item_.isVisible()) item_.show();
}

}  // namespace platform
