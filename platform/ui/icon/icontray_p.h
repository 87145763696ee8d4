#pragma once

// The icon as an item of the panel's tray, for platform::IconWindow and
// white-box tests.

#include <QImage>
#include <QObject>
#include <QString>
#include <QSystemTrayIcon>
#include <memory>

#include "platform/ui/icon/iconwindow.h"

class QMenu;

namespace platform {

// The window's picture, tooltip and system menu as a tray item: a
// StatusNotifierItem on the session bus, as Qt speaks it. Activating it asks
// the window to open (WM_QUERYOPEN), as a double click on the icon does; its
// menu's commands arrive as WM_SYSCOMMAND. While a modal window is open
// neither reaches the window, as the icon is blocked then too.
class IconTray : public QObject {
 public:
  explicit IconTray(IconWindow& owner);
  ~IconTray() override;

  // The picture and the menu's check marks as the window has them now, and
  // the tooltip when the picture or the minute changed or a command of the
  // item ran (it walks the whole list); each handed on only when it changed.
  // The first call shows the item.
  void Update();
  QSystemTrayIcon& Item() { return item_; }
  QMenu& ContextMenu() { return *menu_; }

 private:
  // Handed to the window from the message loop, as the icon's widget posts
  // its messages; the menu's marks follow what the command changed.
  void Deliver(unsigned msg, uintptr_t wParam);
  void SyncChecks();
  void AskToolTip();

  IconWindow& owner_;
  QSystemTrayIcon item_;
  std::unique_ptr<QMenu> menu_;
  QImage picture_;  // as last handed on
  QString toolTip_;
  int toolTipMinute_ = -1;  // of the day, when the tooltip was last asked for
};

// The sizes of the picture the item offers; hosts pick the one that fits
// their panel and scale it. The icon's own size is offered as it is.
inline constexpr int kTraySizes[] = {16, 22, 24, 32, 48, 64};

}  // namespace platform
