// The icon from the keyboard and for a screen reader: it takes the focus,
// Return, Enter or space open it, the menu key or Shift+F10 its menu; its
// accessible description is its tooltip, asked for when it is read.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <string>

#include "platform/core/cp1252literal.h"
#include "platform/ui/icon/iconwidget_p.h"
#include "platform/ui/icon/iconwindow.h"
#include "platform/ui/window/qtwindow_p.h"
#include "support/input.h"

namespace platform {
namespace {

class KeyWindow : public IconWindow {
 public:
  KeyWindow() : IconWindow(nullptr, "Deroziri") {
    Bind(WM_QUERYOPEN, [this](Message&) { ++Opened; });
    Bind(WM_ICONTOOLTIP,
         [this](Message& msg) { *reinterpret_cast<std::string*>(msg.LParam) = Text; });
    SystemMenu().AppendCommand(SC_MOVE, "Verschieben");
    SystemMenu().AppendCommand(SC_CLOSE, "Schließen"_cp);
  }
  int Opened = 0;
  std::string Text;
};

// The item the menu shows active once it has settled, and the menu closed;
// "(no menu)" when the key opened none. The menu runs its own loop, so the
// key returns only once the menu is closed.
QString MenuOpenedBy(QWidget* icon, int key, Qt::KeyboardModifiers modifiers) {
  QString active = QStringLiteral("(no menu)");
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu || !menu->activeAction()) return;
    active = testsupport::Unmarked(menu->activeAction()->text());
    menu->close();
  });
  poll.start();
  QTest::keyClick(icon, static_cast<Qt::Key>(key), modifiers);
  return active;
}

TEST(IconKeys, TheKeyboardOpensTheIconAndItsMenu) {
  KeyWindow window;
  ASSERT_TRUE(window.CreateIcon());
  window.Show(SW_MINIMIZE);
  auto* icon = static_cast<IconWidget*>(WidgetOf(window));
  EXPECT_TRUE(icon->focusPolicy() & Qt::TabFocus);
  icon->setFocus();
  const struct {
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
    int Opened;
  } keys[] = {{Qt::Key_Return, {}, 1},
              {Qt::Key_Enter, Qt::KeypadModifier, 2},
              {Qt::Key_Space, {}, 3},
              {Qt::Key_Return, Qt::ControlModifier, 3},
              {Qt::Key_A, {}, 3}};
  for (const auto& k : keys) {
    QTest::keyClick(icon, k.Key, k.Modifiers);
    testsupport::ProcessPosted();
    EXPECT_EQ(window.Opened, k.Opened) << k.Key;
  }
  EXPECT_EQ(MenuOpenedBy(icon, Qt::Key_Menu, {}), "Verschieben");
  EXPECT_EQ(MenuOpenedBy(icon, Qt::Key_F10, Qt::ShiftModifier), "Verschieben");
  EXPECT_EQ(MenuOpenedBy(icon, Qt::Key_F10, {}), "(no menu)");
  EXPECT_EQ(window.Opened, 3);
}

TEST(IconKeys, AScreenReaderReadsItsTooltipAndCanOpenIt) {
  KeyWindow window;
  ASSERT_TRUE(window.CreateIcon());
  window.Show(SW_MINIMIZE);
  auto* icon = static_cast<IconWidget*>(WidgetOf(window));
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(icon);
  ASSERT_NE(iface, nullptr);
  EXPECT_EQ(iface->role(), QAccessible::Window);
  EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Deroziri"));
  window.Text = "Montag, 21. Dezember 2026  10:00 Uhr\nkeine Ausführung geplant"_cp;
  EXPECT_EQ(iface->text(QAccessible::Description),
            QString::fromUtf8("Montag, 21. Dezember 2026  10:00 Uhr\nkeine Ausführung geplant"));
  // Asked when read, with no tooltip shown: it follows the clock.
  window.Text = "Montag, 21. Dezember 2026  10:01 Uhr"_cp;
  EXPECT_EQ(iface->text(QAccessible::Description),
            QStringLiteral("Montag, 21. Dezember 2026  10:01 Uhr"));
  ASSERT_NE(iface->actionInterface(), nullptr);
  iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  testsupport::ProcessPosted();
  EXPECT_EQ(window.Opened, 1);
}

}  // namespace
}  // namespace platform
