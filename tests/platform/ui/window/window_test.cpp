#include "platform/ui/window/window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/core/cp1252literal.h"
#include "platform/ui/window/qtwindow_p.h"
#include "support/input.h"
#include "support/screen_size.h"

namespace platform {
namespace {

// A window that records the messages it handles.
class RecordingWindow : public Window {
 public:
  RecordingWindow() : Window(nullptr, "Test") {
    Bind(WM_TIMER, [this](Message& m) {
      Seen.push_back(m.Msg);
      ++depth;
      MaxDepth = std::max(MaxDepth, depth);
      if (OnTimer) OnTimer(m);
      --depth;
    });
  }
  bool Create() { return CreateWindowWith(*this, std::make_unique<QWidget>()); }
  int Count(unsigned msg) const {
    return static_cast<int>(std::count(Seen.begin(), Seen.end(), msg));
  }

  std::vector<unsigned> Seen;
  std::function<void(Message&)> OnTimer;
  int MaxDepth = 0;

 private:
  int depth = 0;
};

using testsupport::ProcessPosted;
using testsupport::ScopedScreenSize;

// Runs a loop until `done` holds, five seconds at most.
void RunUntil(const std::function<bool()>& done) {
  QEventLoop loop;
  QTimer check;
  QObject::connect(&check, &QTimer::timeout, &loop, [&] {
    if (done()) loop.quit();
  });
  check.start(1);
  QTimer::singleShot(5000, &loop, &QEventLoop::quit);
  loop.exec();
}

// Ticks missed while the loop was busy arrive as one; a tick handler that
// runs a nested loop (as a message box does) gets the next tick inside it; a
// tick that is due when its timer is killed never arrives.
TEST(Timer, MergesTicksAndDeliversThemInsideNestedLoops) {
  RecordingWindow window;
  ASSERT_TRUE(window.Create());
  // Long enough that no fourth tick comes in while the test looks.
  ASSERT_EQ(SetTimer(window, 1, 200), 1u);
  std::this_thread::sleep_for(std::chrono::milliseconds(700));  // three ticks due
  QCoreApplication::processEvents();
  EXPECT_EQ(window.Count(WM_TIMER), 1);

  window.OnTimer = [&](Message&) {
    if (window.MaxDepth == 1 && window.Count(WM_TIMER) == 2)
      RunUntil([&] { return window.Count(WM_TIMER) >= 3; });
  };
  RunUntil([&] { return window.Count(WM_TIMER) >= 3; });
  EXPECT_EQ(window.Count(WM_TIMER), 3);
  EXPECT_EQ(window.MaxDepth, 2);

  window.OnTimer = nullptr;
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(KillTimer(window, 1));
  ProcessPosted();
  EXPECT_EQ(window.Count(WM_TIMER), 3);
  EXPECT_FALSE(KillTimer(window, 1));
}

// What a tick's handler hands to ShowAtHandlerEnd runs once the handler is
// done, in the order handed in; not for a window object gone by then. Outside
// a tick, and once the end has come, nothing waits for an end.
TEST(Timer, WhatAHandlerShowsAtItsEndRunsWhenItIsDone) {
  RecordingWindow window;
  ASSERT_TRUE(window.Create());
  auto gone = std::make_unique<RecordingWindow>();
  EXPECT_FALSE(ShowAtHandlerEnd(window, [] {}));
  std::vector<std::string> shown;
  ASSERT_EQ(SetTimer(window, 1, 5), 1u);
  window.OnTimer = [&](Message&) {
    KillTimer(window, 1);
    EXPECT_TRUE(ShowAtHandlerEnd(window, [&] {
      shown.push_back("erstes");
      EXPECT_FALSE(ShowAtHandlerEnd(window, [] {}));
    }));
    EXPECT_TRUE(ShowAtHandlerEnd(*gone, [&] { shown.push_back("weg"); }));
    EXPECT_TRUE(ShowAtHandlerEnd(window, [&] { shown.push_back("zweites"); }));
    gone.reset();
    EXPECT_TRUE(shown.empty());
  };
  RunUntil([&] { return window.Count(WM_TIMER) >= 1; });
  EXPECT_EQ(shown, (std::vector<std::string>{"erstes", "zweites"}));
}

// The timer's own source: each tick is handled at once, a handler's nested
// loop gets the next ticks, and a handler may kill its timer or end its window.
TEST(Timer, TheSourceHandsTicksInAtOnceAlsoInsideANestedLoop) {
  RecordingWindow window;
  ASSERT_TRUE(window.Create());
  ASSERT_EQ(SetTimer(window, 1, 5), 1u);
  window.OnTimer = [&](Message&) {
    if (window.Count(WM_TIMER) == 1) RunUntil([&] { return window.Count(WM_TIMER) >= 3; });
  };
  RunUntil([&] { return window.Count(WM_TIMER) >= 4; });
  EXPECT_GE(window.Count(WM_TIMER), 4);
  EXPECT_EQ(window.MaxDepth, 2);

  window.OnTimer = [&](Message&) { KillTimer(window, 1); };
  const int before = window.Count(WM_TIMER);
  RunUntil([&] { return window.Count(WM_TIMER) > before; });
  QTest::qWait(30);
  EXPECT_EQ(window.Count(WM_TIMER), before + 1);
  EXPECT_FALSE(TimerRuns(window, 1));

  auto ending = std::make_unique<RecordingWindow>();
  ASSERT_TRUE(ending->Create());
  ASSERT_EQ(SetTimer(*ending, 2, 5), 2u);
  bool ended = false;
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
  ASSERT_TRUE(window.Create());
  for (unsigned id = 1; id <= kTimerCount; ++id) ASSERT_EQ(SetTimer(window, id, 1000), id);
  EXPECT_EQ(SetTimer(window, 99, 1000), 0u);
  EXPECT_EQ(SetTimer(window, 3, 500), 3u);  // an existing timer is reset, not added
  KillTimer(window, 3);
  EXPECT_EQ(SetTimer(window, 99, 1000), 99u);
  window.DestroyWindow();  // frees them all
  RecordingWindow other;
  ASSERT_TRUE(other.Create());
  EXPECT_EQ(SetTimer(other, 1, 1000), 1u);
}

// The smallest kinds of child: a push button that notifies a click, and a
// child that makes no widget of its own.
enum : unsigned { kClicked = 0, kPressed = 1 };

class TestButton : public ChildWindow {
 public:
  TestButton(Window& parent, int id, std::string text, std::vector<int>* created = nullptr)
      : ChildWindow(parent, id, std::move(text)), created_(created) {
    Bind(WM_CREATE, [this](Message& m) {
      if (created_) created_->push_back(Id());
      DefWindowProc(m);
    });
    Bind(WM_DESTROY, [this](Message&) {
      if (OnDestroy) OnDestroy();
    });
  }
  QPushButton* Button() const { return static_cast<QPushButton*>(WidgetOf(*this)); }

 protected:
  bool CreateWidget() override {
    if (!MakesWidget) return false;
    auto* button = new QPushButton(WidgetOf(*Parent()));
    AttachWidget(*this, button);
    QObject::connect(button, &QPushButton::clicked, &PortOf(*this), [this] { Notify(kClicked); });
    QObject::connect(button, &QPushButton::pressed, &PortOf(*this), [this] { Notify(kPressed); });
    return true;
  }

 public:
  bool MakesWidget = true;
  std::function<void()> OnDestroy;

 private:
  void ShowCaption() override { Button()->setText(FromAnsi(Caption())); }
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
    ChildWindow* Control;
  };

  TestParent() : Window(nullptr, "Eltern") {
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
  void SetupWindow() override {
    if (ChildWindow* child = ChildWithId(102)) {
      Made = new QPushButton(QStringLiteral("Vorlage"), WidgetOf(*this));
      AttachWidget(*child, Made);
      QObject::connect(Made, &QPushButton::clicked, &PortOf(*child),
                       [child] { child->Notify(kClicked); });
    }
    Window::SetupWindow();
  }
};

TEST(ChildWindow, CreatedInConstructionOrderAndBoundById) {
  TestParent parent;
  std::vector<int> created;
  TestButton first(parent, 103, "Ändern"_cp, &created);
  TestButton second(parent, 101, "Hinzufügen"_cp, &created);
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
  const QObjectList widgets = WidgetOf(parent)->children();
  ASSERT_EQ(widgets.size(), 3);
  EXPECT_EQ(widgets[0], parent.Made);
  EXPECT_EQ(widgets[1], first.Button());
  EXPECT_EQ(widgets[2], second.Button());
  // Texts cross the one code-page conversion.
  EXPECT_EQ(first.Button()->text(), QString::fromUtf8("Ändern"));
  second.SetCaption("Gelöscht"_cp);
  EXPECT_EQ(second.Button()->text(), QString::fromUtf8("Gelöscht"));
}

TEST(ChildWindow, NotifiesItsParentByControlId) {
  TestParent parent;
  TestButton button(parent, 101, "OK");
  TestButton made(parent, 102, "Weiter");
  TestButton spin(parent, 104, {});
  TestButton unbound(parent, 105, {});
  ASSERT_TRUE(parent.Create());
  parent.Show(SW_SHOWNORMAL);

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
  EXPECT_EQ(child->Parent(), nullptr);
  EXPECT_EQ(WidgetOf(*child), nullptr);  // went with the parent's widget
  child->Notify(kClicked);
}

TEST(CenterWindow, CentresAndKeepsTheSize) {
  struct Case {
    int ScreenWidth, ScreenHeight, Width, Height, X, Y;
  };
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
    EXPECT_EQ(r.Right - r.Left, c.Width);
    EXPECT_EQ(r.Bottom - r.Top, c.Height);
  }
}

}  // namespace
}  // namespace platform
