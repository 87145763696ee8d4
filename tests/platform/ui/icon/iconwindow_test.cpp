/*
 * Drives icon windows through real Qt events and window messages and checks what comes back:
 * messages recorded, positions, pixels, menu entries, dropped names. Most tests use a window that
 * logs a few messages and still passes them to the default handling, so the behaviour under test
 * stays in place. The usual order is to create the icon, show it, act on its widget, then run the
 * posted events before counting, since painting and drops arrive through the queue. Two tests need
 * no window: they check the arithmetic that places a menu and brings a frame onto the screen.
 */
#include "platform/ui/icon/iconwindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <algorithm>
#include <functional>
#include <memory>

#include "platform/core/cp1252literal.h"
#include "platform/ui/dialog/messagebox.h"
#include "platform/ui/icon/iconwidget_p.h"
#include "platform/ui/window/qtwindow_p.h"
#include "support/input.h"
#include "support/modal.h"
#include "support/screen_size.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

// A window that records the messages it handles.
class RecordingWindow : public IconWindow {
 public:
  RecordingWindow() : IconWindow(nullptr, "Test") {
    // Only these four messages get into Seen; Count() gives 0 for any other, WM_DROPFILES
    // included.
    for (unsigned msg : {WM_QUERYOPEN, WM_PAINTICON, WM_SIZE, WM_DESTROY}) {
      Bind(msg, [this](Message& m) {
        Seen.push_back(m.Msg);
        // The default handling still runs after the message is logged, so binding these messages
        // does not switch off what the tests check.
        DefWindowProc(m);
        // OnPaintIcon is empty until a test sets it, and calling an empty std::function throws,
        // hence the check. It runs after the default handling, so what a test draws is not painted
        // over by it.
        if (m.Msg == WM_PAINTICON && OnPaintIcon) OnPaintIcon();
      });
    }
    Bind(WM_DROPFILES, [this](Message& m) {
      auto drop = reinterpret_cast<HDROP>(m.WParam);
      // The index 0xFFFF asks for the number of files instead of a name; the indices from 0 up
      // then give the names in the order they were dropped.
      const unsigned count = DragQueryFile(drop, 0xFFFF);
      for (unsigned i = 0; i < count; ++i) {
        std::string name;
        DragQueryFile(drop, i, &name);
        Dropped.push_back(name);
      }
      // The handler owns the drop handle and gives it back here, after the last name has been
      // copied out.
      DragFinish(drop);
    });
  }
  int Count(unsigned msg) const {
    return static_cast<int>(std::count(Seen.begin(), Seen.end(), msg));
  }

  std::vector<unsigned> Seen;
  std::vector<std::string> Dropped;
  std::function<void()> OnPaintIcon;
  int DoneCalls = 0;

 protected:
  // Counts the calls instead of acting on them, so that a test can see the end of the window
  // reported exactly once.
  void Done() override { ++DoneCalls; }
};

using testsupport::ProcessPosted;
using testsupport::ScopedScreenSize;

TEST(IconWindow, IsAFramelessToolWindowOfIconSize) {
  RecordingWindow window;
  ASSERT_TRUE(window.CreateIcon());
  window.Show(SW_SHOWNORMAL);
  QWidget* widget = WidgetOf(window);
  ASSERT_NE(widget, nullptr);
  EXPECT_EQ(widget->size(), QSize(36, 36));
  EXPECT_TRUE(widget->windowFlags() & Qt::FramelessWindowHint);
  // The type bits are compared as a whole: Qt::Tool shares bits with Qt::Window and Qt::Popup, so
  // testing it with a plain & would also succeed for those.
  EXPECT_EQ(widget->windowFlags() & Qt::WindowType_Mask, Qt::Tool);  // not in the task bar
  EXPECT_EQ(window.Count(WM_SIZE), 1);
  EXPECT_EQ(Surface(window).size(), QSize(36, 36));
}

TEST(IconWindow, PaintsTheIconOutsideItsPaintEvent) {
  RecordingWindow window;
  ASSERT_TRUE(window.CreateIcon());
  window.Show(SW_SHOWNORMAL);
  QWidget* widget = WidgetOf(window);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(widget));
  // Lets the first paint request through, so that the counts below start from a settled 1.
  ProcessPosted();
  EXPECT_EQ(window.Count(WM_PAINTICON), 1);
  // The clock's own drawing shows without WM_PAINTICON.
  SurfaceChanged(window);
  // repaint() runs the paint event at once, without the queue. A WM_PAINTICON sent from inside it
  // would raise the count right here.
  widget->repaint();
  EXPECT_EQ(window.Count(WM_PAINTICON), 1);
  // WM_PAINTICON's handler may write files: the paint event never sends it;
  // it is handled from the queue, once for several requests, before the copy.
  InvalidateRect(window, true);
  InvalidateRect(window, true);
  widget->repaint();
  EXPECT_EQ(window.Count(WM_PAINTICON), 1);
  window.OnPaintIcon = [&] { Surface(window).fill(QColor(255, 0, 0)); };
  ProcessPosted();
  EXPECT_EQ(window.Count(WM_PAINTICON), 2);
  EXPECT_EQ(widget->grab().toImage().pixelColor(3, 3), QColor(255, 0, 0));
  // UpdateWindow paints at once, outside any paint event too.
  window.OnPaintIcon = [&] { Surface(window).fill(QColor(0, 0, 255)); };
  InvalidateRect(window, true);
  UpdateWindow(window);
  EXPECT_EQ(window.Count(WM_PAINTICON), 3);
  EXPECT_EQ(widget->grab().toImage().pixelColor(3, 3), QColor(0, 0, 255));
  // UpdateWindow has used up the request made before it: the queue must not paint a second time,
  // so the count stays 3.
  ProcessPosted();
  EXPECT_EQ(window.Count(WM_PAINTICON), 3);
}

// The caption goes in and comes back as Windows-1252 bytes, while the widget's title is Unicode;
// both sides are checked, at creation and after a change.
TEST(IconWindow, CaptionIsWindows1252) {
  IconWindow window(nullptr, "Über Deroziri"_cp);
  ASSERT_TRUE(window.CreateIcon());
  EXPECT_EQ(WidgetOf(window)->windowTitle(), QString::fromUtf8("Über Deroziri"));
  window.SetCaption("Grüße"_cp);
  EXPECT_EQ(WidgetOf(window)->windowTitle(), QString::fromUtf8("Grüße"));
  EXPECT_EQ(window.Caption(), "Grüße"_cp);
}

TEST(IconWindow, MenuOpensBesideTheIconWhereItFits) {
  const QRect screen(0, 0, 640, 480);
  const QSize menu(150, 200);
  struct Case {
    const char* Name;
    QRect Icon;
    QPoint Expected;
  } cases[] = {
      {"top left: below", QRect(8, 8, 36, 36), QPoint(8, 44)},
      {"lower left, the default place: above", QRect(8, 436, 36, 36), QPoint(8, 236)},
      {"lower right: above, held on the screen", QRect(600, 436, 36, 36), QPoint(490, 236)},
      {"neither below nor above: to the right", QRect(8, 180, 36, 150), QPoint(44, 180)},
      {"at the right edge: to the left", QRect(560, 180, 36, 150), QPoint(410, 180)},
  };
  // Below is tried first, then above, then the sides. For the lower left icon, 436 + 36 + 200 =
  // 672 passes the 480 of the screen, so the menu goes to 436 - 200 = 236. At the lower right x is
  // also pulled back from 600 to 640 - 150 = 490. The tall icon at y 180 has room neither below
  // (330 + 200 = 530) nor above (180 - 200 = -20), so the menu moves to x 8 + 36 = 44.
  for (const Case& c : cases) {
    const QPoint p = PlaceMenu(c.Icon, menu, screen);
    EXPECT_EQ(p, c.Expected) << c.Name;
    EXPECT_TRUE(screen.contains(QRect(p, menu))) << c.Name;
    EXPECT_FALSE(QRect(p, menu).intersects(c.Icon)) << c.Name;
  }
}

// A framed icon goes just as far as keeps the whole frame on the screen; a
// frame larger than the screen keeps its upper left corner on it.
TEST(IconWindow, FrameIsBroughtWhollyOntoTheScreen) {
  const QRect screen(0, 0, 640, 480);
  const struct {
    const char* Name;
    QRect Frame;
    QPoint Shift;
  } cases[] = {
      {"on the screen", QRect(300, 200, 40, 65), QPoint(0, 0)},
      {"a title bar below the lower edge", QRect(8, 436, 40, 65), QPoint(0, -21)},
      {"a title bar above the upper edge", QRect(-2, -27, 40, 65), QPoint(2, 27)},
      {"off at the right", QRect(620, 100, 40, 40), QPoint(-20, 0)},
      {"wider than the screen", QRect(-10, 0, 700, 40), QPoint(10, 0)},
      {"taller than the screen, off at the bottom", QRect(0, 100, 40, 500), QPoint(0, -100)},
  };
  // The result is a shift to add, not a position: a frame from 436 with height 65 ends at 501, 21
  // past the screen, which gives -21. Where the frame cannot fit, the upper left corner wins: 500
  // high at y 100 moves up by 100 and still hangs over below.
  for (const auto& c : cases) EXPECT_EQ(IntoScreen(c.Frame, screen), c.Shift) << c.Name;
}

TEST(IconWindow, DoubleClickAsksToOpen) {
  RecordingWindow window;
  ASSERT_TRUE(window.CreateIcon());
  window.Show(SW_SHOWNORMAL);
  QTest::mouseDClick(WidgetOf(window), Qt::LeftButton, Qt::NoModifier, QPoint(18, 18));
  ProcessPosted();
  EXPECT_EQ(window.Count(WM_QUERYOPEN), 1);
}

TEST(IconWindow, MovesByHandAndThroughTheMenusMove) {
  RecordingWindow window;
  ASSERT_TRUE(window.CreateIcon());
  window.Show(SW_SHOWNORMAL);
  QWidget* widget = WidgetOf(window);
  widget->move(100, 100);
  // Dragged with the left button: the icon follows, and no menu opens.
  QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  // The distance from the press counts: (25, 15) less (5, 5) moves the icon by (20, 10), from
  // (100, 100) to (120, 110).
  QTest::mouseMove(widget, QPoint(25, 15));
  // Positions are relative to the widget, which has followed the cursor, so the cursor is over (5,
  // 5) again.
  QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  EXPECT_EQ(widget->pos(), QPoint(120, 110));
  // The menu's Move: arrow keys, then Enter keeps, Escape goes back.
  window.SendMessage(WM_SYSCOMMAND, SC_MOVE);
  // One arrow key moves the icon 8 pixels, so Right and Down lead from (120, 110) to (128, 118).
  QTest::keyClick(widget, Qt::Key_Right);
  QTest::keyClick(widget, Qt::Key_Down);
  QTest::keyClick(widget, Qt::Key_Return);
  EXPECT_EQ(widget->pos(), QPoint(128, 118));
  window.SendMessage(WM_SYSCOMMAND, SC_MOVE);
  QTest::keyClick(widget, Qt::Key_Left);
  QTest::keyClick(widget, Qt::Key_Escape);
  EXPECT_EQ(widget->pos(), QPoint(128, 118));

  // The menu's Move follows the mouse with no button pressed; a click puts
  // the icon down (and opens no menu), Escape puts it back.
  QCursor::setPos(widget->mapToGlobal(QPoint(18, 18)));
  ProcessPosted();
  window.SendMessage(WM_SYSCOMMAND, SC_MOVE);
  QTest::mouseMove(widget, QPoint(28, 25));
  EXPECT_EQ(widget->pos(), QPoint(138, 125));
  QTest::mouseMove(widget, QPoint(28, 25));  // the icon moved with the cursor
  EXPECT_EQ(widget->pos(), QPoint(148, 132));
  QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(18, 18));
  // The move has ended with the click, so the same mouse movement as before now leaves the icon
  // where it is.
  QTest::mouseMove(widget, QPoint(28, 25));
  EXPECT_EQ(widget->pos(), QPoint(148, 132));
  // Waits out the double click time, so that a menu held back until the click is known to be
  // single would have opened by now.
  QTest::qWait(QApplication::doubleClickInterval() + 50);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

  QCursor::setPos(widget->mapToGlobal(QPoint(18, 18)));
  ProcessPosted();
  window.SendMessage(WM_SYSCOMMAND, SC_MOVE);
  QTest::mouseMove(widget, QPoint(10, 10));
  EXPECT_EQ(widget->pos(), QPoint(140, 124));
  // Escape goes back to where this move began, (148, 132), and not to the place before the earlier
  // one.
  QTest::keyClick(widget, Qt::Key_Escape);
  EXPECT_EQ(widget->pos(), QPoint(148, 132));
}

// A box that opens while the icon is being moved gets the keys and the
// mouse: the icon is put down where it is. `answer` runs on the open box.
int BoxDuringMove(IconWindow& window, const std::function<void(QMessageBox&)>& answer) {
  // The driver has to exist before the box opens, because MessageBox returns only once the box is
  // closed. Both grabs must be gone before `answer` runs, or its key or click would go to the
  // icon.
  testsupport::ModalDriver user(
      [&](QDialog& dialog) {
        auto* box = qobject_cast<QMessageBox*>(&dialog);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
        EXPECT_EQ(QWidget::keyboardGrabber(), nullptr);
        answer(*box);
      },
      5000);
  return MessageBox(&window, "Text", "Deroziri", MB_OKCANCEL);
}

TEST(IconWindow, ABoxOpeningDuringAMovePutsTheIconDown) {
  RecordingWindow window;
  ASSERT_TRUE(window.CreateIcon());
  window.Show(SW_SHOWNORMAL);
  auto* widget = static_cast<IconWidget*>(WidgetOf(window));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(widget));
  widget->move(100, 100);
  ProcessPosted();

  // The menu's Move: Return reaches the box, not the icon.
  window.SendMessage(WM_SYSCOMMAND, SC_MOVE);
  QTest::keyClick(widget, Qt::Key_Right);
  ASSERT_TRUE(widget->Moving());
  EXPECT_EQ(
      BoxDuringMove(window,
                    [](QMessageBox& box) { QTest::keyClick(box.windowHandle(), Qt::Key_Return); }),
      IDOK);
  EXPECT_FALSE(widget->Moving());
  EXPECT_EQ(widget->pos(), QPoint(108, 100));

  // A drag with the left button: the box takes the click, and the icon stays
  // where the drag had brought it, its place painted (and so remembered).
  QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  QTest::mouseMove(widget, QPoint(25, 15));
  ProcessPosted();
  // Read after the drag's own paint requests have been handled, so that a higher count later can
  // only come from putting the icon down.
  const int paintedBefore = window.Count(WM_PAINTICON);
  EXPECT_EQ(
      BoxDuringMove(window, [](QMessageBox& box) { testsupport::ClickButton(box, "&Abbrechen"); }),
      IDCANCEL);
  ProcessPosted();
  EXPECT_EQ(widget->pos(), QPoint(128, 110));
  EXPECT_GT(window.Count(WM_PAINTICON), paintedBefore);
}

TEST(IconWindow, DroppedFilesArriveInOrderOnlyWhileAccepted) {
  testsupport::TempDir dir;
  RecordingWindow window;
  ASSERT_TRUE(window.CreateIcon());
  window.Show(SW_SHOWNORMAL);
  QWidget* widget = WidgetOf(window);
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(dir.File("eins"))),
                QUrl::fromLocalFile(QString::fromStdString(dir.File("zwölf"))),
                QUrl(QStringLiteral("https://example.org/x")),
                QUrl::fromLocalFile(QString::fromStdString(dir.File("drei.sh")))});
  auto drop = [&] {
    QDragEnterEvent enter(QPoint(18, 18), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &enter);
    // Qt delivers no drop to a widget that refused the drag, so the helper stops here too and
    // reports the refusal.
    if (!enter.isAccepted()) return false;
    QDropEvent dropEvent(QPointF(18, 18), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &dropEvent);
    ProcessPosted();
    return true;
  };

  EXPECT_FALSE(drop());  // not accepted before DragAcceptFiles
  DragAcceptFiles(window, true);
  EXPECT_TRUE(widget->acceptDrops());
  ASSERT_TRUE(drop());
  // Only local files, in Windows-1252.
  EXPECT_EQ(window.Dropped, (std::vector<std::string>{dir.File("eins"), dir.File("zwölf"_cp),
                                                      dir.File("drei.sh")}));
  DragAcceptFiles(window, false);
  // The refused drop adds nothing: the three names are still those of the accepted one.
  EXPECT_FALSE(drop());
  EXPECT_EQ(window.Dropped.size(), 3u);
}

TEST(Window, SystemMenuShowsItsItemsAndCloseDestroysTheWindow) {
  RecordingWindow window;
  ASSERT_TRUE(window.CreateIcon());
  auto popup = std::make_shared<Menu>();
  popup->AppendCommand(14, "Rot");
  window.SystemMenu().AppendCommand(SC_CLOSE, "Schließen"_cp);
  window.SystemMenu().AppendSeparator();
  window.SystemMenu().AppendPopup(popup, "Farben");
  auto menu = static_cast<IconWidget*>(WidgetOf(window))->BuildSystemMenu();
  const auto actions = menu->actions();
  ASSERT_EQ(actions.size(), 3);
  // The item was added without a marker; the & comes in when the menu is built.
  EXPECT_EQ(actions[0]->text(), QString::fromUtf8("&Schließen"));
  EXPECT_EQ(actions[0]->data().toUInt(), SC_CLOSE);
  EXPECT_TRUE(actions[1]->isSeparator());
  ASSERT_NE(actions[2]->menu(), nullptr);
  EXPECT_EQ(actions[2]->menu()->actions()[0]->data().toUInt(), 14u);

  SetTimer(window, 1, 1000);
  window.SendMessage(WM_SYSCOMMAND, SC_CLOSE);
  EXPECT_FALSE(window.IsWindow());
  EXPECT_EQ(window.Count(WM_DESTROY), 1);
  EXPECT_EQ(window.DoneCalls, 1);
  EXPECT_FALSE(KillTimer(window, 1));  // timers went with the window
  // Destroying the window again must do nothing, so Done() is not called a second time.
  window.DestroyWindow();
  EXPECT_EQ(window.DoneCalls, 1);
}

}  // namespace
}  // namespace platform
