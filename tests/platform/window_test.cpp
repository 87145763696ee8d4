/*
 * Drives icon windows with synthetic Qt mouse, key and drop events and checks which window
 * messages reach the handlers, and how often. RecordingWindow logs messages into public fields; a
 * test acts on the window or on the widget behind it, lets pending events run where needed, and
 * then compares counts and positions. Timer ticks are fired by hand instead of being waited for.
 * The last two tests do without RecordingWindow: one checks the centring arithmetic on a set
 * screen size, the other the lock that admits one holder per path.
 */
#include "platform/window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include "platform/application.h"
#include "platform/qtwindow.h"
#include "support/temp_dir.h"
#include "support/tmpfs.h"

namespace platform {
namespace {

// A window that records the messages it handles.
class RecordingWindow : public Window {
 public:
  RecordingWindow() : Window(nullptr, "Test") {
    // These handlers log the message and then pass it on, so that recording does not replace the
    // default handling.
    for (unsigned msg : {WM_QUERYOPEN, WM_PAINTICON, WM_SIZE, WM_DESTROY}) {
      Bind(msg, [this](Message& m) {
        Seen.push_back(m.Msg);
        DefWindowProc(m);
      });
    }
    // depth is raised around the callback, so a MaxDepth of 2 means that a tick was delivered
    // while the handler of another was still running.
    Bind(WM_TIMER, [this](Message& m) {
      Seen.push_back(m.Msg);
      ++depth;
      MaxDepth = std::max(MaxDepth, depth);
      if (OnTimer) OnTimer(m);
      --depth;
    });
    // Index 0xFFFF asks for the number of files instead of a name. The names are copied out before
    // DragFinish, which ends the use of the handle.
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
  int MaxDepth = 0;
  // Counts the calls of Done, which must come once per window even if DestroyWindow is called
  // again afterwards.
  int DoneCalls = 0;

 protected:
  void Done() override { ++DoneCalls; }

 private:
  int depth = 0;
};

// Runs three passes, so that an event posted while another is handled still gets its turn. It
// handles what is pending and does not wait for more.
void ProcessPosted() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

TEST(IconWindow, IsAFramelessToolWindowOfIconSize) {
  RecordingWindow window;
  ASSERT_TRUE(window.CreateIcon());
  window.Show(SW_SHOWNORMAL);
  QWidget* widget = WidgetOf(window);
  ASSERT_NE(widget, nullptr);
  EXPECT_EQ(widget->size(), QSize(36, 36));
  EXPECT_TRUE(widget->windowFlags() & Qt::FramelessWindowHint);
  // Window types are overlapping bit patterns, so the masked value is compared whole: a plain &
  // with Qt::Tool would also be nonzero for a dialog or popup.
  EXPECT_EQ(widget->windowFlags() & Qt::WindowType_Mask, Qt::Tool);  // not in the task bar
  EXPECT_EQ(window.Count(WM_SIZE), 1);
  EXPECT_EQ(Surface(window).size(), QSize(36, 36));
}

TEST(IconWindow, PaintsIconOnExposureButNotForADrawnSurface) {
  RecordingWindow window;
  ASSERT_TRUE(window.CreateIcon());
  window.Show(SW_SHOWNORMAL);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(WidgetOf(window)));
  ProcessPosted();
  EXPECT_EQ(window.Count(WM_PAINTICON), 1);
  // Once the surface counts as drawn, a repaint of the widget shows it without asking for the icon
  // again. Invalidating the window makes the next update ask, which takes the count from 1 to 2.
  SurfaceChanged(window);
  WidgetOf(window)->repaint();
  EXPECT_EQ(window.Count(WM_PAINTICON), 1);
  InvalidateRect(window, true);
  UpdateWindow(window);
  EXPECT_EQ(window.Count(WM_PAINTICON), 2);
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
  // The pointer goes from (5, 5) to (25, 15), an offset of (20, 10), which takes the icon from
  // (100, 100) to (120, 110).
  QTest::mouseMove(widget, QPoint(25, 15));
  // Positions are relative to the widget, which has moved: (5, 5) is now the same screen point as
  // (25, 15) was before.
  QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  EXPECT_EQ(widget->pos(), QPoint(120, 110));
  // The menu's Move: arrow keys, then Enter keeps, Escape goes back.
  window.SendMessage(WM_SYSCOMMAND, SC_MOVE);
  // One arrow key moves the icon by 8 pixels: 120 becomes 128 and 110 becomes 118.
  QTest::keyClick(widget, Qt::Key_Right);
  QTest::keyClick(widget, Qt::Key_Down);
  QTest::keyClick(widget, Qt::Key_Return);
  EXPECT_EQ(widget->pos(), QPoint(128, 118));
  window.SendMessage(WM_SYSCOMMAND, SC_MOVE);
  // Left alone would leave x at 120; Escape brings back the 128 from before this move.
  QTest::keyClick(widget, Qt::Key_Left);
  QTest::keyClick(widget, Qt::Key_Escape);
  EXPECT_EQ(widget->pos(), QPoint(128, 118));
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
  // Sends the drop only if the widget accepted the drag on entering, and returns whether it did.
  // Pending events run before the caller looks at Dropped.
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
  // Still the three names of the accepted drop: the web address was left out of it, and the
  // refused drop added nothing.
  EXPECT_EQ(window.Dropped.size(), 3u);
}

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
    // Holds for the outer tick only: it is the second one logged and runs at depth 1. In the
    // nested tick the count is 3 and MaxDepth 2, so the handler does not fire again.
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
  EXPECT_TRUE(KillTimer(window, 1));
  ProcessPosted();
  EXPECT_EQ(window.Count(WM_TIMER), 3);
  EXPECT_FALSE(KillTimer(window, 1));
}

TEST(Timer, SixteenTimersAtMost) {
  RecordingWindow window;
  ASSERT_TRUE(window.CreateIcon());
  for (unsigned id = 1; id <= kTimerCount; ++id) ASSERT_EQ(SetTimer(window, id, 1000), id);
  // With kTimerCount timers set there is no room for a new id, and SetTimer reports that with 0.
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
  // The literal is split because e is a hex digit: written in one piece, \xDFe would be read as a
  // single escape.
  window.SystemMenu().AppendCommand(SC_CLOSE,
                                    "Schlie\xDF"
                                    "en");
  window.SystemMenu().AppendSeparator();
  window.SystemMenu().AppendPopup(popup, "Farben");
  // The cast is unchecked and relies on CreateIcon having made the widget an IconWidget.
  auto menu = static_cast<IconWidget*>(WidgetOf(window))->BuildSystemMenu();
  const auto actions = menu->actions();
  ASSERT_EQ(actions.size(), 3);
  EXPECT_EQ(actions[0]->text(), QString::fromUtf8("Schlie\xC3\x9F"
                                                  "en"));
  EXPECT_EQ(actions[0]->data().toUInt(), SC_CLOSE);
  EXPECT_TRUE(actions[1]->isSeparator());
  ASSERT_NE(actions[2]->menu(), nullptr);
  EXPECT_EQ(actions[2]->menu()->actions()[0]->data().toUInt(), 14u);

  SetTimer(window, 1, 1000);
  // No events are processed between this call and the checks, so closing must destroy the window
  // before SendMessage returns.
  window.SendMessage(WM_SYSCOMMAND, SC_CLOSE);
  EXPECT_FALSE(window.IsWindow());
  EXPECT_EQ(window.Count(WM_DESTROY), 1);
  EXPECT_EQ(window.DoneCalls, 1);
  EXPECT_FALSE(KillTimer(window, 1));  // timers went with the window
  window.DestroyWindow();
  EXPECT_EQ(window.DoneCalls, 1);
}

TEST(CenterWindow, CentresAndKeepsTheSize) {
  struct Case {
    int ScreenWidth, ScreenHeight, Width, Height, X, Y;
  };
  // Half of what the screen leaves over, rounded down: (640 - 300) / 2 is 170, and 339 / 2 gives
  // 169. A window larger than the screen gets negative coordinates: (640 - 700) / 2 is -30.
  for (const Case c : {Case{640, 480, 300, 200, 170, 140}, Case{640, 480, 301, 201, 169, 139},
                       Case{640, 480, 700, 500, -30, -10}}) {
    ScopedScreenSize screen(c.ScreenWidth, c.ScreenHeight);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), c.ScreenWidth);
    Window window;
    window.Internals().Widget = std::make_unique<QWidget>();
    window.Internals().Widget->resize(c.Width, c.Height);
    CenterWindow(window);
    const Rect r = GetWindowRect(window);
    EXPECT_EQ(r.Left, c.X) << c.Width;
    EXPECT_EQ(r.Top, c.Y) << c.Width;
    EXPECT_EQ(r.Right - r.Left, c.Width);
    EXPECT_EQ(r.Bottom - r.Top, c.Height);
  }
}

TEST(InstanceLock, OnlyOneHolderAtATime) {
  testsupport::TempDir dir;
  const std::string path = dir.File("deroziri.lock");
  {
    // The second lock is refused even within the same process, and leaving the block releases the
    // first one.
    InstanceLock first(path);
    EXPECT_TRUE(first.Held());
    InstanceLock second(path);
    EXPECT_FALSE(second.Held());
  }
  InstanceLock again(path);
  EXPECT_TRUE(again.Held());
  // An unwritable place never keeps the program from running, and still
  // lets only one instance run.
  EXPECT_TRUE(InstanceLock(dir.File("missing/deroziri.lock")).Held());
  // A read-only mount refuses writes even to root, which permission bits would not.
  testsupport::ScopedTmpfs readOnly(64, testsupport::ScopedTmpfs::ReadOnly);
  if (!readOnly.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs";
  for (const std::string& unwritable :
       {dir.File("missing/deroziri.lock"), readOnly.File("deroziri.lock")}) {
    InstanceLock first(unwritable);
    EXPECT_TRUE(first.Held()) << unwritable;
    EXPECT_FALSE(InstanceLock(unwritable).Held()) << unwritable;
    // The lock still goes by path where no file can be made: another name is free while the first
    // is held.
    EXPECT_TRUE(InstanceLock(unwritable + "2").Held()) << unwritable;
  }
}

}  // namespace
}  // namespace platform
