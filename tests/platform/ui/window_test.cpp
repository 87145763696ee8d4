/*
 * Drives icon windows, plain windows with child controls, timers, window centring and the instance
 * lock through real Qt widgets, and checks what comes out. Windows keep a record of the messages
 * they handle, so most tests act on a widget or send a message, let the queue run with
 * ProcessPosted or RunUntil, and then compare counts, positions or texts. Order matters in them: a
 * window object has no widget until it is created, and posted work shows only once the queue has
 * run. Counts go on growing within a test, so each expected number includes the steps before it.
 */
#include "platform/ui/window/window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <memory>
#include <tuple>

#include "platform/core/instancelock.h"
#include "platform/ui/desktop/application.h"
#include "platform/ui/dialog/messagebox.h"
#include "platform/ui/icon/iconwidget_p.h"
#include "platform/ui/window/qtwindow_p.h"
#include "support/input.h"
#include "support/modal.h"
#include "support/screen_size.h"
#include "support/temp_dir.h"
#include "support/tmpfs.h"

namespace platform {
namespace {

// A window that records the messages it handles.
class RecordingWindow : public IconWindow {
 public:
  // Handlers must be bound here, before the window is created, for the record to include messages
  // that creation itself sends.
  RecordingWindow() : IconWindow(nullptr, "Test") {
    for (unsigned msg : {WM_QUERYOPEN, WM_PAINTICON, WM_SIZE, WM_DESTROY}) {
      // The message is recorded first and the default handling follows. OnPaintIcon runs after
      // that default, so what a test draws on the surface is not painted over by it.
      Bind(msg, [this](Message& m) {
        Seen.push_back(m.Msg);
        DefWindowProc(m);
        if (m.Msg == WM_PAINTICON && OnPaintIcon) OnPaintIcon();
      });
    }
    // depth rises while a tick is being handled, so a tick that arrives inside another's handler
    // sees 2. MaxDepth keeps the highest value and is never reset, which lets a test ask
    // afterwards whether nesting took place.
    Bind(WM_TIMER, [this](Message& m) {
      Seen.push_back(m.Msg);
      ++depth;
      MaxDepth = std::max(MaxDepth, depth);
      if (OnTimer) OnTimer(m);
      --depth;
    });
    // Index 0xFFFF asks for the number of files instead of a name. The names are copied into
    // Dropped before DragFinish, since the drop handle may not be used after it.
    Bind(WM_DROPFILES, [this](Message& m) {
      auto drop = reinterpret_cast<HDROP>(m.WParam);
      const unsigned count = DragQueryFile(drop, 0xFFFF);
      for (unsigned i = 0; i < count; ++i) {
        std::string name;
        DragQueryFile(drop, i, &name);
        Dropped.push_back(name);
      }
      DragFinish(drop);
    });
  }
  int Count(unsigned msg) const {
    return static_cast<int>(std::count(Seen.begin(), Seen.end(), msg));
  }

  std::vector<unsigned> Seen;
  std::vector<std::string> Dropped;
  std::function<void(Message&)> OnTimer;
  std::function<void()> OnPaintIcon;
  int MaxDepth = 0;
  // Counts calls of Done, so a test can tell one end of the window from two.
  int DoneCalls = 0;

 protected:
  void Done() override { ++DoneCalls; }

 private:
  int depth = 0;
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
  // Qt::Tool shares bits with Qt::Dialog and Qt::Popup, so the type bits are masked out and
  // compared as a whole; testing for a single bit would accept those kinds too.
  EXPECT_EQ(widget->windowFlags() & Qt::WindowType_Mask, Qt::Tool);  // not in the task bar
  EXPECT_EQ(window.Count(WM_SIZE), 1);
  EXPECT_EQ(Surface(window).size(), QSize(36, 36));
}

// Follows the count of WM_PAINTICON through each way of painting: 1 after showing, still 1 after
// plain repaints, 2 after two merged requests, 3 after UpdateWindow.
TEST(IconWindow, PaintsTheIconOutsideItsPaintEvent) {
  RecordingWindow window;
  ASSERT_TRUE(window.CreateIcon());
  window.Show(SW_SHOWNORMAL);
  QWidget* widget = WidgetOf(window);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(widget));
  ProcessPosted();
  EXPECT_EQ(window.Count(WM_PAINTICON), 1);
  // The clock's own drawing shows without WM_PAINTICON.
  SurfaceChanged(window);
  // repaint() runs the paint event before it returns, so a WM_PAINTICON sent from there would
  // already be in the count on the next line.
  widget->repaint();
  EXPECT_EQ(window.Count(WM_PAINTICON), 1);
  // WM_PAINTICON's handler may write files: the paint event never sends it;
  // it is handled from the queue, once for several requests, before the copy.
  InvalidateRect(window, true);
  InvalidateRect(window, true);
  widget->repaint();
  EXPECT_EQ(window.Count(WM_PAINTICON), 1);
  // The fill happens while WM_PAINTICON is handled. A red pixel in the grabbed widget therefore
  // shows that the surface was copied after the handler, not before it.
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
  // UpdateWindow has used up the pending request. If it were still queued, this would handle it a
  // second time and the count would be 4.
  ProcessPosted();
  EXPECT_EQ(window.Count(WM_PAINTICON), 3);
}

// Captions are held as Windows-1252 bytes and turned to Unicode for Qt: the single byte DC becomes
// the letter whose UTF-8 form is C3 9C. The literals are split because a hex escape takes in every
// hex digit after it, and the b and e of the next letters are such digits.
TEST(IconWindow, CaptionIsWindows1252) {
  IconWindow window(nullptr,
                    "\xDC"
                    "ber Deroziri");
  ASSERT_TRUE(window.CreateIcon());
  EXPECT_EQ(WidgetOf(window)->windowTitle(), QString::fromUtf8("\xC3\x9C"
                                                               "ber Deroziri"));
  window.SetCaption(
      "Gr\xFC\xDF"
      "e");
  EXPECT_EQ(WidgetOf(window)->windowTitle(), QString::fromUtf8("Gr\xC3\xBC\xC3\x9F"
                                                               "e"));
  // Caption() gives back the bytes that were set, not the converted text of the widget.
  EXPECT_EQ(window.Caption(),
            "Gr\xFC\xDF"
            "e");
}

// Traces the order of choice: below, above, right, left. For the icon at y 436, below would end at
// 472 + 200 = 672, past 480, so the menu goes to 436 - 200 = 236. At x 600 it would reach 750, so
// it is moved left to 640 - 150 = 490. With an icon from 180 to 330 neither fits, as 330 + 200 =
// 530 and 180 - 200 = -20, so it goes beside the icon.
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
  for (const Case& c : cases) {
    const QPoint p = PlaceMenu(c.Icon, menu, screen);
    EXPECT_EQ(p, c.Expected) << c.Name;
    // These two hold for each case whatever place was expected: the menu lies wholly on the screen
    // and leaves the icon uncovered.
    EXPECT_TRUE(screen.contains(QRect(p, menu))) << c.Name;
    EXPECT_FALSE(QRect(p, menu).intersects(c.Icon)) << c.Name;
  }
}

// A framed icon goes just as far as keeps the whole frame on the screen; a
// frame larger than the screen keeps its upper left corner on it.
TEST(IconWindow, FrameIsBroughtWhollyOntoTheScreen) {
  // Shift is the distance to move, not the new place. A frame from 436 with height 65 ends at 501,
  // 21 past the screen, hence -21. The frame of height 500 at y 100 would need -120 to bring its
  // lower edge in, but that would put its top at -20, so the shift stops at -100.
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
  for (const auto& c : cases) EXPECT_EQ(IntoScreen(c.Frame, screen), c.Shift) << c.Name;
}

TEST(IconWindow, DoubleClickAsksToOpen) {
  RecordingWindow window;
  ASSERT_TRUE(window.CreateIcon());
  window.Show(SW_SHOWNORMAL);
  // The point is the middle of the 36 by 36 icon. The queue runs before the count is read, so that
  // a posted WM_QUERYOPEN is included.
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
  // Mouse points are relative to the widget. Going from (5, 5) to (25, 15) moves the icon by (20,
  // 10), after which the same cursor is at (5, 5) again; that is why the release names the point
  // of the press.
  QTest::mouseMove(widget, QPoint(25, 15));
  QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  EXPECT_EQ(widget->pos(), QPoint(120, 110));
  // The menu's Move: arrow keys, then Enter keeps, Escape goes back.
  window.SendMessage(WM_SYSCOMMAND, SC_MOVE);
  // One arrow key moves the icon by 8 pixels: (120, 110) becomes (128, 118) after Right and Down.
  QTest::keyClick(widget, Qt::Key_Right);
  QTest::keyClick(widget, Qt::Key_Down);
  QTest::keyClick(widget, Qt::Key_Return);
  EXPECT_EQ(widget->pos(), QPoint(128, 118));
  window.SendMessage(WM_SYSCOMMAND, SC_MOVE);
  // Escape returns to where this move began, (128, 118), and not to the place before the earlier,
  // finished move.
  QTest::keyClick(widget, Qt::Key_Left);
  QTest::keyClick(widget, Qt::Key_Escape);
  EXPECT_EQ(widget->pos(), QPoint(128, 118));

  // The menu's Move follows the mouse with no button pressed; a click puts
  // the icon down (and opens no menu), Escape puts it back.
  QCursor::setPos(widget->mapToGlobal(QPoint(18, 18)));
  // Puts the cursor on the icon's middle before Move starts, because the movement is measured from
  // there: (28, 25) less (18, 18) is (10, 7), which takes the icon from (128, 118) to (138, 125).
  ProcessPosted();
  window.SendMessage(WM_SYSCOMMAND, SC_MOVE);
  QTest::mouseMove(widget, QPoint(28, 25));
  EXPECT_EQ(widget->pos(), QPoint(138, 125));
  QTest::mouseMove(widget, QPoint(28, 25));  // the icon moved with the cursor
  EXPECT_EQ(widget->pos(), QPoint(148, 132));
  QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(18, 18));
  // The click has ended the move, so further mouse movement must leave the icon alone.
  QTest::mouseMove(widget, QPoint(28, 25));
  EXPECT_EQ(widget->pos(), QPoint(148, 132));
  // Waits past the double-click interval, so that a menu held back until a click is known to be
  // single would have opened by the time the popup is looked for.
  QTest::qWait(QApplication::doubleClickInterval() + 50);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

  QCursor::setPos(widget->mapToGlobal(QPoint(18, 18)));
  ProcessPosted();
  window.SendMessage(WM_SYSCOMMAND, SC_MOVE);
  // From (18, 18) to (10, 10) is a step of -8 both ways, so (148, 132) becomes (140, 124) until
  // Escape undoes it.
  QTest::mouseMove(widget, QPoint(10, 10));
  EXPECT_EQ(widget->pos(), QPoint(140, 124));
  QTest::keyClick(widget, Qt::Key_Escape);
  EXPECT_EQ(widget->pos(), QPoint(148, 132));
}

// A box that opens while the icon is being moved gets the keys and the
// mouse: the icon is put down where it is. `answer` runs on the open box.
int BoxDuringMove(IconWindow& window, const std::function<void(QMessageBox&)>& answer) {
  // The driver has to be in place before MessageBox is called, since that call returns only when
  // the box is closed. Both grabbers are checked before the answer is given: Qt hands mouse and
  // keyboard events to a grabbing widget, so a grab left on would keep them from the box.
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
  // The cast gives access to Moving(), which tells whether a move is still going on.
  auto* widget = static_cast<IconWidget*>(WidgetOf(window));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(widget));
  widget->move(100, 100);
  ProcessPosted();

  // The menu's Move: Return reaches the box, not the icon.
  window.SendMessage(WM_SYSCOMMAND, SC_MOVE);
  QTest::keyClick(widget, Qt::Key_Right);
  ASSERT_TRUE(widget->Moving());
  // The key goes to the box's window handle, not to the widget, so that it takes Qt's own route
  // through any keyboard grabber. Were the icon still holding the keyboard, it would get the
  // Return and the box would stay open.
  EXPECT_EQ(
      BoxDuringMove(window,
                    [](QMessageBox& box) { QTest::keyClick(box.windowHandle(), Qt::Key_Return); }),
      IDOK);
  EXPECT_FALSE(widget->Moving());
  // The one Right key had moved the icon from 100 to 108. The box ends the move as Enter would,
  // keeping that place, and not as Escape would.
  EXPECT_EQ(widget->pos(), QPoint(108, 100));

  // A drag with the left button: the box takes the click, and the icon stays
  // where the drag had brought it, its place painted (and so remembered).
  QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  // No release follows, so the drag is still on when the box opens. The icon is now at (108 + 20,
  // 100 + 10) = (128, 110).
  QTest::mouseMove(widget, QPoint(25, 15));
  ProcessPosted();
  // Taken after the queue has run, so that paint requests left from the drag are not mistaken for
  // the one that putting the icon down must cause.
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
                QUrl::fromLocalFile(QString::fromStdString(dir.File("zw\xC3\xB6lf"))),
                QUrl(QStringLiteral("https://example.org/x")),
                QUrl::fromLocalFile(QString::fromStdString(dir.File("drei.sh")))});
  // Plays both halves of a drop by sending the events straight to the widget. A refused enter
  // event ends it there, as Qt gives no drop to a widget that refused the drag. The queue is run
  // before returning, so that Dropped is complete when the caller looks.
  auto drop = [&] {
    QDragEnterEvent enter(QPoint(18, 18), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &enter);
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
  EXPECT_EQ(window.Dropped, (std::vector<std::string>{dir.File("eins"), dir.File("zw\xF6lf"),
                                                      dir.File("drei.sh")}));
  DragAcceptFiles(window, false);
  EXPECT_FALSE(drop());
  // Still the three names from the accepted drop: the refused one added nothing.
  EXPECT_EQ(window.Dropped.size(), 3u);
}

// Ticks are put in by hand with FireTimer. The interval of one second is there only to keep the
// timer's own ticks out of a test that runs much faster than that.
TEST(Timer, MergesTicksAndDeliversThemInsideNestedLoops) {
  RecordingWindow window;
  ASSERT_TRUE(window.CreateIcon());
  ASSERT_EQ(SetTimer(window, 1, 1000), 1u);
  FireTimer(window, 1);
  FireTimer(window, 1);  // merged with the waiting one
  ProcessPosted();
  EXPECT_EQ(window.Count(WM_TIMER), 1);

  // A tick handler that runs a nested loop (as a message box does) gets the
  // next tick inside it.
  window.OnTimer = [&](Message&) {
    // True for the second tick alone. It fires the third and runs the queue, so that one is
    // handled at depth 2; by then the count is 3 and MaxDepth is 2, and the nesting goes no
    // further.
    if (window.MaxDepth == 1 && window.Count(WM_TIMER) == 2) {
      FireTimer(window, 1);
      ProcessPosted();
    }
  };
  FireTimer(window, 1);
  ProcessPosted();
  EXPECT_EQ(window.Count(WM_TIMER), 3);
  EXPECT_EQ(window.MaxDepth, 2);

  // A tick that waits when its timer is killed never arrives.
  FireTimer(window, 1);
  // The tick fired just before is still waiting, since the queue has not run. The count staying at
  // 3 shows that killing the timer discarded it.
  EXPECT_TRUE(KillTimer(window, 1));
  ProcessPosted();
  EXPECT_EQ(window.Count(WM_TIMER), 3);
  EXPECT_FALSE(KillTimer(window, 1));
}

// Runs a loop until `done` holds, five seconds at most.
void RunUntil(const std::function<bool()>& done) {
  // Polls `done` every millisecond. Running out of time is not reported here: the function just
  // returns, and the caller's own check afterwards has to notice. The loop is also the context of
  // the five-second shot, so a shot still pending is dropped when the loop goes.
  QEventLoop loop;
  QTimer check;
  QObject::connect(&check, &QTimer::timeout, &loop, [&] {
    if (done()) loop.quit();
  });
  check.start(1);
  QTimer::singleShot(5000, &loop, &QEventLoop::quit);
  loop.exec();
}

// The timer's own source: each tick is handled at once, a handler's nested
// loop gets the next ticks, and a handler may kill its timer or end its window.
TEST(Timer, TheSourceHandsTicksInAtOnceAlsoInsideANestedLoop) {
  RecordingWindow window;
  ASSERT_TRUE(window.CreateIcon());
  ASSERT_EQ(SetTimer(window, 1, 5), 1u);
  window.OnTimer = [&](Message&) {
    // Only the first tick opens a nested loop. Ticks 2 and 3 arrive inside it at depth 2 and open
    // none themselves, so MaxDepth stays at 2; the fourth comes after the first handler has
    // returned.
    if (window.Count(WM_TIMER) == 1) RunUntil([&] { return window.Count(WM_TIMER) >= 3; });
  };
  RunUntil([&] { return window.Count(WM_TIMER) >= 4; });
  // At least 4, not exactly: with a tick every 5 ms another may come in before the loop notices
  // that it is done.
  EXPECT_GE(window.Count(WM_TIMER), 4);
  EXPECT_EQ(window.MaxDepth, 2);

  window.OnTimer = [&](Message&) { KillTimer(window, 1); };
  const int before = window.Count(WM_TIMER);
  RunUntil([&] { return window.Count(WM_TIMER) > before; });
  // Long enough for about six more ticks at 5 ms, so a timer that went on after being killed would
  // show in the count.
  QTest::qWait(30);
  EXPECT_EQ(window.Count(WM_TIMER), before + 1);
  EXPECT_FALSE(TimerRuns(window, 1));

  auto ending = std::make_unique<RecordingWindow>();
  ASSERT_TRUE(ending->CreateIcon());
  ASSERT_EQ(SetTimer(*ending, 2, 5), 2u);
  bool ended = false;
  // The handler ends its own window while the tick is being handled. The window object itself
  // lives on in `ending`, so its count can still be read: one tick and none after.
  ending->OnTimer = [&](Message&) {
    ended = true;
    ending->DestroyWindow();
  };
  RunUntil([&] { return ended; });
  QTest::qWait(30);
  EXPECT_TRUE(ended);
  EXPECT_EQ(ending->Count(WM_TIMER), 1);
}

TEST(Timer, SixteenTimersAtMost) {
  RecordingWindow window;
  ASSERT_TRUE(window.CreateIcon());
  // Fills every slot. After that a new id gets 0 for failure, while an id already in use still
  // succeeds because it takes no further slot. Killing timer 3 frees a slot, and id 99 then fits.
  for (unsigned id = 1; id <= kTimerCount; ++id) ASSERT_EQ(SetTimer(window, id, 1000), id);
  EXPECT_EQ(SetTimer(window, 99, 1000), 0u);
  EXPECT_EQ(SetTimer(window, 3, 500), 3u);  // an existing timer is reset, not added
  KillTimer(window, 3);
  EXPECT_EQ(SetTimer(window, 99, 1000), 99u);
  window.DestroyWindow();  // frees them all
  RecordingWindow other;
  ASSERT_TRUE(other.CreateIcon());
  EXPECT_EQ(SetTimer(other, 1, 1000), 1u);
}

TEST(Window, SystemMenuShowsItsItemsAndCloseDestroysTheWindow) {
  RecordingWindow window;
  ASSERT_TRUE(window.CreateIcon());
  auto popup = std::make_shared<Menu>();
  popup->AppendCommand(14, "Rot");
  window.SystemMenu().AppendCommand(SC_CLOSE,
                                    "Schlie\xDF"
                                    "en");
  window.SystemMenu().AppendSeparator();
  window.SystemMenu().AppendPopup(popup, "Farben");
  // Builds the Qt menu without opening it, so its entries can be examined with no popup on the
  // screen. The command number of an item is kept in the action's data.
  auto menu = static_cast<IconWidget*>(WidgetOf(window))->BuildSystemMenu();
  const auto actions = menu->actions();
  ASSERT_EQ(actions.size(), 3);
  EXPECT_EQ(actions[0]->text(), QString::fromUtf8("Schlie\xC3\x9F"
                                                  "en"));
  EXPECT_EQ(actions[0]->data().toUInt(), SC_CLOSE);
  EXPECT_TRUE(actions[1]->isSeparator());
  ASSERT_NE(actions[2]->menu(), nullptr);
  EXPECT_EQ(actions[2]->menu()->actions()[0]->data().toUInt(), 14u);

  // Gives the window a running timer, so that the failing KillTimer below proves closing removed
  // it.
  SetTimer(window, 1, 1000);
  window.SendMessage(WM_SYSCOMMAND, SC_CLOSE);
  EXPECT_FALSE(window.IsWindow());
  EXPECT_EQ(window.Count(WM_DESTROY), 1);
  EXPECT_EQ(window.DoneCalls, 1);
  EXPECT_FALSE(KillTimer(window, 1));  // timers went with the window
  // Destroying a window that is already gone does nothing: Done is not called a second time.
  window.DestroyWindow();
  EXPECT_EQ(window.DoneCalls, 1);
}

// The smallest kinds of child: a push button that notifies a click, and a
// child that makes no widget of its own.
enum : unsigned { kClicked = 0, kPressed = 1 };

// Stands for a control that builds its own widget. The tests steer it through MakesWidget and
// OnDestroy, which have to be set before the window is created or destroyed, respectively.
class TestButton : public ChildWindow {
 public:
  TestButton(Window& parent, int id, std::string text, std::vector<int>* created = nullptr)
      : ChildWindow(parent, id, std::move(text)), created_(created) {
    // Writes down the id on WM_CREATE, which gives a test the order in which the children were
    // created.
    Bind(WM_CREATE, [this](Message& m) {
      if (created_) created_->push_back(Id());
      DefWindowProc(m);
    });
    Bind(WM_DESTROY, [this](Message&) {
      if (OnDestroy) OnDestroy();
    });
  }
  // Null until a widget is attached. The cast is right only because both CreateWidget and
  // TestParent attach a QPushButton.
  QPushButton* Button() const { return static_cast<QPushButton*>(WidgetOf(*this)); }

 protected:
  // Needs the parent's widget to exist already, as the button is made inside it. Returning false
  // makes the creation of the whole parent fail. A click on the finished button gives two
  // notifications, first kPressed and then kClicked, because Qt emits the signals in that order.
  bool CreateWidget() override {
    if (!MakesWidget) return false;
    auto* button = new QPushButton(WidgetOf(*Parent()));
    AttachWidget(*this, button);
    RouteCommand(*this, button, &QPushButton::clicked, kClicked);
    RouteCommand(*this, button, &QPushButton::pressed, kPressed);
    return true;
  }

 public:
  bool MakesWidget = true;
  std::function<void()> OnDestroy;

 private:
  // Uses the button without a null check, so it may run only once a widget is attached.
  void ShowCaption() override { Button()->setText(FromAnsi(Caption())); }
  // Borrowed from the test and may be null; the list has to live until the window is created.
  std::vector<int>* created_;
};

// A parent that makes the control with id 102 itself before its children
// are created, as a dialog does with the controls of its template.
class TestParent : public Window {
 public:
  struct Note {
    int Id;
    unsigned Msg;
    unsigned Code;
    int Position;
    // Null when the notification comes from a control that has no child object.
    ChildWindow* Control;
  };

  TestParent() : Window(nullptr, "Eltern") {
    // Id 105 is left out, which lets a test see what becomes of a notification nobody handles.
    for (int id : {101, 102, 103, 104}) {
      BindCommand(id, [this, id](Message& m) {
        Notes.push_back({id, m.Msg, NotificationCode(m), ThumbPosition(m), m.Control});
      });
    }
    Bind(WM_DESTROY, [this](Message&) { Destroyed.push_back(0); });
  }
  bool Create() { return CreateWindowWith(*this, std::make_unique<QWidget>()); }

  std::vector<Note> Notes;
  std::vector<int> Destroyed;  // 0 for the parent, else the child's id
  QPushButton* Made = nullptr;

 protected:
  // The button for 102 has to be attached before Window::SetupWindow creates the children: a child
  // that already has a widget keeps it, and CreateWidget makes no second one. Only clicked is
  // routed here, so a click on this button gives one notification where a TestButton's own gives
  // two.
  void SetupWindow() override {
    if (ChildWindow* child = ChildWithId(102)) {
      Made = new QPushButton(QStringLiteral("Vorlage"), WidgetOf(*this));
      AttachWidget(*child, Made);
      RouteCommand(*child, Made, &QPushButton::clicked, kClicked);
    }
    Window::SetupWindow();
  }
};

TEST(ChildWindow, CreatedInConstructionOrderAndBoundById) {
  TestParent parent;
  std::vector<int> created;
  // The ids are out of numerical order on purpose of the check: 103, 101, 102 can only come from
  // the order of construction.
  TestButton first(parent, 103, "\xC4ndern", &created);
  TestButton second(parent, 101, "Hinzuf\xFCgen", &created);
  TestButton third(parent, 102, "Weiter", &created);
  // The objects exist before any native window.
  EXPECT_EQ(WidgetOf(first), nullptr);
  EXPECT_FALSE(first.IsWindow());
  ASSERT_EQ(parent.Children(), (std::vector<ChildWindow*>{&first, &second, &third}));
  EXPECT_EQ(parent.ChildWithId(101), &second);
  EXPECT_EQ(parent.ChildWithId(999), nullptr);

  ASSERT_TRUE(parent.Create());
  EXPECT_EQ(created, (std::vector<int>{103, 101, 102}));
  for (TestButton* child : {&first, &second, &third}) {
    EXPECT_TRUE(child->IsWindow()) << child->Id();
    ASSERT_NE(child->Button(), nullptr) << child->Id();
    EXPECT_EQ(child->Button()->parentWidget(), WidgetOf(parent)) << child->Id();
  }
  // 102 was bound to the parent's own control, which keeps its text; the
  // others made theirs in order.
  EXPECT_EQ(third.Button(), parent.Made);
  EXPECT_EQ(parent.Made->text(), "Vorlage");
  // Qt lists child objects in the order they were added. The parent's own button is first because
  // SetupWindow makes it before the children, although its child object was constructed last.
  const QObjectList widgets = WidgetOf(parent)->children();
  ASSERT_EQ(widgets.size(), 3);
  EXPECT_EQ(widgets[0], parent.Made);
  EXPECT_EQ(widgets[1], first.Button());
  EXPECT_EQ(widgets[2], second.Button());
  // Texts cross the one code-page conversion.
  EXPECT_EQ(first.Button()->text(), QString::fromUtf8("\xC3\x84ndern"));
  // A caption changed after creation reaches the button through ShowCaption.
  second.SetCaption("Gel\xF6scht");
  EXPECT_EQ(second.Button()->text(), QString::fromUtf8("Gel\xC3\xB6scht"));
}

TEST(ChildWindow, NotifiesItsParentByControlId) {
  TestParent parent;
  TestButton button(parent, 101, "OK");
  TestButton made(parent, 102, "Weiter");
  TestButton spin(parent, 104, {});
  TestButton unbound(parent, 105, {});
  ASSERT_TRUE(parent.Create());
  parent.Show(SW_SHOWNORMAL);

  // Gives two of the expected entries, kPressed and kClicked; the click on `made` gives only
  // kClicked.
  QTest::mouseClick(button.Button(), Qt::LeftButton);
  QTest::mouseClick(made.Button(), Qt::LeftButton);
  button.Notify(0x0400);
  spin.NotifyScroll(WM_VSCROLL, SB_LINEDOWN, -3);
  spin.NotifyScroll(WM_HSCROLL, SB_THUMBTRACK, 17);
  unbound.Notify(kClicked);  // no handler: nothing happens
  const std::vector<std::tuple<int, unsigned, unsigned, int, ChildWindow*>> expected = {
      {101, WM_COMMAND, kPressed, 0, &button},   {101, WM_COMMAND, kClicked, 0, &button},
      {102, WM_COMMAND, kClicked, 0, &made},     {101, WM_COMMAND, 0x0400, 0, &button},
      {104, WM_VSCROLL, SB_LINEDOWN, -3, &spin}, {104, WM_HSCROLL, SB_THUMBTRACK, 17, &spin},
  };
  // Must stop the test on a mismatch, as the loop below indexes Notes by the length of `expected`.
  ASSERT_EQ(parent.Notes.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const auto& n = parent.Notes[i];
    EXPECT_EQ(std::make_tuple(n.Id, n.Msg, n.Code, n.Position, n.Control), expected[i]) << i;
  }

  // Notifications of a control without child object reach the handler of
  // its id as well.
  parent.SendMessage(WM_COMMAND, 103, MakeLParam(0, 7));
  parent.SendMessage(Message{WM_VSCROLL, SB_TOP, MakeLParam(5, 103), 0, nullptr});
  ASSERT_EQ(parent.Notes.size(), expected.size() + 2);
  const auto& command = parent.Notes[expected.size()];
  EXPECT_EQ(std::make_tuple(command.Id, command.Msg, command.Code, command.Control),
            std::make_tuple(103, WM_COMMAND, 7u, nullptr));
  const auto& scroll = parent.Notes.back();
  EXPECT_EQ(std::make_tuple(scroll.Id, scroll.Msg, scroll.Code, scroll.Position),
            std::make_tuple(103, WM_VSCROLL, SB_TOP, 5));
}

TEST(ChildWindow, DestroyedWithTheParentAndGoneWithItsObject) {
  TestParent parent;
  TestButton first(parent, 101, "eins");
  auto second = std::make_unique<TestButton>(parent, 103, "zwei");
  auto outliving = std::make_unique<TestButton>(parent, 104, "drei");
  for (TestButton* child : {&first, second.get(), outliving.get()}) {
    child->OnDestroy = [&parent, child] { parent.Destroyed.push_back(child->Id()); };
  }
  ASSERT_TRUE(parent.Create());

  // A child object that goes takes its widget along and leaves the list.
  QPointer<QPushButton> secondWidget = second->Button();
  second.reset();
  EXPECT_TRUE(secondWidget.isNull());
  EXPECT_EQ(parent.Children().size(), 2u);
  EXPECT_EQ(parent.ChildWithId(103), nullptr);

  // The parent first, then its children; no notification after that.
  parent.DestroyWindow();
  // Id 103 is missing because its object went before the parent was destroyed, and its OnDestroy
  // did not run then.
  EXPECT_EQ(parent.Destroyed, (std::vector<int>{0, 101, 104}));
  EXPECT_FALSE(first.IsWindow());
  first.Notify(kClicked);
  EXPECT_TRUE(parent.Notes.empty());
}

TEST(ChildWindow, AChildThatCannotBeMadeFailsItsParent) {
  TestParent parent;
  TestButton first(parent, 101, "eins");
  TestButton broken(parent, 103, "zwei");
  TestButton later(parent, 104, "drei");
  // Set before Create, where CreateWidget reads it. The broken child stands between two good ones,
  // so the test also covers a child whose turn comes after the failure.
  broken.MakesWidget = false;
  EXPECT_FALSE(parent.Create());
  EXPECT_FALSE(parent.IsWindow());
  EXPECT_EQ(WidgetOf(later), nullptr);
}

TEST(ChildWindow, OutlivesItsParentObject) {
  std::unique_ptr<TestButton> child;
  {
    TestParent parent;
    child = std::make_unique<TestButton>(parent, 101, "eins");
    ASSERT_TRUE(parent.Create());
  }
  // The child has to forget its parent when that object goes; otherwise the Notify below would
  // follow a pointer to a destroyed window.
  EXPECT_EQ(child->Parent(), nullptr);
  EXPECT_EQ(WidgetOf(*child), nullptr);  // went with the parent's widget
  child->Notify(kClicked);
}

TEST(CenterWindow, CentresAndKeepsTheSize) {
  struct Case {
    int ScreenWidth, ScreenHeight, Width, Height, X, Y;
  };
  // Each place is half of what the screen leaves over, rounded towards zero: (640 - 300) / 2 =
  // 170, and (640 - 301) / 2 = 169. A window larger than the screen is not held on it: (640 - 700)
  // / 2 = -30.
  for (const Case c : {Case{640, 480, 300, 200, 170, 140}, Case{640, 480, 301, 201, 169, 139},
                       Case{640, 480, 700, 500, -30, -10}}) {
    ScopedScreenSize screen(c.ScreenWidth, c.ScreenHeight);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), c.ScreenWidth);
    Window window;
    auto widget = std::make_unique<QWidget>();
    widget->resize(c.Width, c.Height);
    ASSERT_TRUE(CreateWindowWith(window, std::move(widget)));
    CenterWindow(window);
    const Rect r = GetWindowRect(window);
    EXPECT_EQ(r.Left, c.X) << c.Width;
    EXPECT_EQ(r.Top, c.Y) << c.Width;
    // Right and Bottom lie one past the last pixel, so the plain difference is the size.
    EXPECT_EQ(r.Right - r.Left, c.Width);
    EXPECT_EQ(r.Bottom - r.Top, c.Height);
  }
}

TEST(InstanceLock, OnlyOneHolderAtATime) {
  testsupport::TempDir dir;
  const std::string path = dir.File("deroziri.lock");
  {
    InstanceLock first(path);
    EXPECT_TRUE(first.Held());
    // Both locks are in the same process, so the second one must be refused even there. The end of
    // the block releases the first, and `again` can then take the path.
    InstanceLock second(path);
    EXPECT_FALSE(second.Held());
  }
  InstanceLock again(path);
  EXPECT_TRUE(again.Held());
  // An unwritable place never keeps the program from running, and still
  // lets only one instance run.
  EXPECT_TRUE(InstanceLock(dir.File("missing/deroziri.lock")).Held());
  testsupport::ScopedTmpfs readOnly(64, testsupport::ScopedTmpfs::ReadOnly);
  // Mounting may not be permitted where the tests run. The checks above have been made by then;
  // the loop below is skipped as a whole, including its missing directory.
  if (!readOnly.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs";
  for (const std::string& unwritable :
       {dir.File("missing/deroziri.lock"), readOnly.File("deroziri.lock")}) {
    InstanceLock first(unwritable);
    EXPECT_TRUE(first.Held()) << unwritable;
    // The temporary lock is tried while `first` is still held. The path with "2" added shows that
    // the refusal belongs to that one path and not to unwritable places in general.
    EXPECT_FALSE(InstanceLock(unwritable).Held()) << unwritable;
    EXPECT_TRUE(InstanceLock(unwritable + "2").Held()) << unwritable;
  }
}

}  // namespace
}  // namespace platform
