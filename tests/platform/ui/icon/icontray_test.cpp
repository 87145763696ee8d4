// The icon as a tray item, under the offscreen platform: no host shows it,
// but the item holds what a host would be given.
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QIcon>
#include <QMenu>
#include <QMessageBox>
#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/cp1252literal.h"
#include "platform/ui/dialog/messagebox.h"
#include "platform/ui/icon/icontray_p.h"
#include "platform/ui/icon/iconwidget_p.h"
#include "platform/ui/icon/iconwindow_p.h"
#include "platform/ui/window/qtwindow_p.h"
#include "support/input.h"
#include "support/modal.h"

namespace platform {
namespace {

using testsupport::ProcessPosted;

constexpr unsigned kSwitch = 20;

// A window with the icon's menu and tooltip that records what reaches it.
class TrayWindow : public IconWindow {
 public:
  TrayWindow() : IconWindow(nullptr, "Deroziri") {
    auto settings = std::make_shared<Menu>();
    settings->AppendCommand(10, "Allgemeines");
    settings->AppendCheckCommand(kSwitch, "Uhr im Systembereich", true);
    SystemMenu().AppendCommand(SC_MOVE, "Verschieben");
    SystemMenu().AppendCommand(SC_CLOSE, "Schließen"_cp);
    SystemMenu().AppendPopup(settings, "Einstellung");
    Bind(WM_QUERYOPEN, [this](Message&) { ++Opens; });
    Bind(WM_SYSCOMMAND, [this](Message& m) {
      Commands.push_back(static_cast<unsigned>(m.WParam));
      if (m.WParam == kSwitch)
        SystemMenu().SetChecked(kSwitch, !SystemMenu().Find(kSwitch)->Checked);
    });
    Bind(WM_ICONTOOLTIP, [this](Message& m) {
      ++ToolTipsAsked;
      *reinterpret_cast<std::string*>(m.LParam) = Tip;
    });
  }
  IconTray& Tray() { return *IconAccess::Of(*this).Tray; }

  int Opens = 0;
  int ToolTipsAsked = 0;
  std::vector<unsigned> Commands;
  std::string Tip = "Montag, 21. Dezember 2026  10:00 Uhr\nkeine Ausführung geplant"_cp;
};

QAction* ActionOf(QMenu& menu, unsigned id) {
  for (QAction* action : menu.findChildren<QAction*>())
    if (action->data().isValid() && action->data().toUInt() == id) return action;
  return nullptr;
}

QRgb PixelOfSize(const QIcon& icon, int size) {
  return icon.pixmap(QSize(size, size)).toImage().pixel(size / 2, size / 2);
}

// The desktop icon goes while the item shows, and comes back where it was;
// the item shows the Surface at every size, as it changes, with the tooltip
// and the menu of the icon.
TEST(IconTray, TakesThePlaceOfTheDesktopIconAndShowsWhatItShows) {
  TrayWindow window;
  ASSERT_TRUE(window.CreateIcon());
  window.Show(SW_SHOWNORMAL);
  MoveWindow(window, 100, 120, 36, 36, false);
  ProcessPosted();
  QWidget* widget = WidgetOf(window);
  const QPoint place = widget->pos();

  window.ShowInTray(true);
  ASSERT_TRUE(window.InTray());
  EXPECT_FALSE(widget->isVisible());
  QSystemTrayIcon& item = window.Tray().Item();
  EXPECT_TRUE(item.isVisible());
  std::vector<int> sizes;
  for (const QSize& size : item.icon().availableSizes()) sizes.push_back(size.width());
  std::sort(sizes.begin(), sizes.end());
  EXPECT_EQ(sizes, (std::vector<int>{16, 22, 24, 32, 36, 48, 64}));
  EXPECT_EQ(item.toolTip(), QString::fromUtf8("Montag, 21. Dezember 2026  10:00 Uhr\n"
                                              "keine Ausführung geplant"));

  // A change of the picture reaches the item at the end of the drawing.
  Surface(window).fill(QColor(255, 0, 0));
  SurfaceChanged(window);
  ProcessPosted();
  for (int size : {16, 36, 64}) EXPECT_EQ(PixelOfSize(item.icon(), size), qRgb(255, 0, 0)) << size;
  // The same picture drawn again is not handed on again.
  const qint64 handedOn = item.icon().cacheKey();
  Surface(window).fill(QColor(255, 0, 0));
  SurfaceChanged(window);
  ProcessPosted();
  EXPECT_EQ(item.icon().cacheKey(), handedOn);

  QMenu& menu = window.Tray().ContextMenu();
  EXPECT_EQ(menu.actions().size(), 3);
  ASSERT_NE(ActionOf(menu, SC_MOVE), nullptr);
  EXPECT_FALSE(ActionOf(menu, SC_MOVE)->isEnabled());  // nothing on the desktop to move
  EXPECT_TRUE(ActionOf(menu, SC_CLOSE)->isEnabled());
  QAction* toggle = ActionOf(menu, kSwitch);
  ASSERT_NE(toggle, nullptr);
  EXPECT_TRUE(toggle->isCheckable());
  EXPECT_TRUE(toggle->isChecked());

  window.ShowInTray(false);
  EXPECT_FALSE(window.InTray());
  EXPECT_TRUE(widget->isVisible());
  EXPECT_EQ(widget->pos(), place);
}

// In the tray from before the first showing, as at a start with the switch
// on: the desktop icon never shows, the item gets the first picture.
TEST(IconTray, ChosenBeforeTheFirstShowingTheDesktopIconNeverShows) {
  TrayWindow window;
  ASSERT_TRUE(window.CreateIcon());
  window.ShowInTray(true);
  EXPECT_FALSE(window.Tray().Item().isVisible());  // nothing to show yet
  window.Show(SW_SHOWNORMAL);
  ProcessPosted();
  EXPECT_FALSE(WidgetOf(window)->isVisible());
  EXPECT_TRUE(window.Tray().Item().isVisible());
  window.ShowInTray(false);
  EXPECT_TRUE(WidgetOf(window)->isVisible());
}

// The tooltip walks the whole list: asked for with a new picture, a new
// minute or after a command of the item, not at every tick.
TEST(IconTray, AsksForTheToolTipOnlyWhenItMayHaveChanged) {
  ScopedTestClock clock(2026, 12, 21, 10, 0, 10);
  TrayWindow window;
  ASSERT_TRUE(window.CreateIcon());
  window.Show(SW_SHOWNORMAL);
  window.ShowInTray(true);
  QSystemTrayIcon& item = window.Tray().Item();
  const auto tick = [&] {
    clock->AdvanceSeconds(1);
    SurfaceChanged(window);
    ProcessPosted();
  };
  tick();
  const int asked = window.ToolTipsAsked;
  window.Tip = "anders";
  for (int i = 0; i < 5; ++i) tick();  // the same picture, the same minute
  EXPECT_EQ(window.ToolTipsAsked, asked);
  EXPECT_NE(item.toolTip(), QString("anders"));

  ActionOf(window.Tray().ContextMenu(), 10)->trigger();  // a command of the item
  ProcessPosted();
  EXPECT_EQ(item.toolTip(), QString("anders"));
  EXPECT_EQ(window.ToolTipsAsked, asked + 1);

  window.Tip = "10:01";
  clock->Set(2026, 12, 21, 10, 1, 0);
  SurfaceChanged(window);
  ProcessPosted();
  EXPECT_EQ(item.toolTip(), QString("10:01"));
  Surface(window).fill(QColor(0, 0, 255));  // a new picture
  window.Tip = "neu";
  SurfaceChanged(window);
  ProcessPosted();
  EXPECT_EQ(item.toolTip(), QString("neu"));
}

// Activating the item asks to open, as a double click on the icon; the menu's
// commands arrive as WM_SYSCOMMAND and the check marks follow them. While a
// modal window is open neither reaches the window.
TEST(IconTray, ActivationAndCommandsReachTheWindowUnlessAModalWindowIsOpen) {
  TrayWindow window;
  ASSERT_TRUE(window.CreateIcon());
  window.Show(SW_SHOWNORMAL);
  window.ShowInTray(true);
  QSystemTrayIcon& item = window.Tray().Item();
  QAction* toggle = ActionOf(window.Tray().ContextMenu(), kSwitch);
  ASSERT_NE(toggle, nullptr);

  emit item.activated(QSystemTrayIcon::Trigger);
  emit item.activated(QSystemTrayIcon::Context);  // the host opens the menu itself
  ProcessPosted();
  EXPECT_EQ(window.Opens, 1);
  toggle->trigger();
  ProcessPosted();
  EXPECT_EQ(window.Commands, std::vector<unsigned>{kSwitch});
  EXPECT_FALSE(toggle->isChecked());

  testsupport::ModalDriver user(
      [&](QDialog& dialog) {
        emit item.activated(QSystemTrayIcon::Trigger);
        ActionOf(window.Tray().ContextMenu(), 10)->trigger();
        ProcessPosted();
        dialog.reject();
      },
      5000);
  MessageBox(&window, "Text", "Deroziri", MB_OK);
  ProcessPosted();
  EXPECT_EQ(window.Opens, 1);
  EXPECT_EQ(window.Commands, std::vector<unsigned>{kSwitch});
}

}  // namespace
}  // namespace platform
