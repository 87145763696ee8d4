// Away: the program was not running, or the machine slept while it ran. The
// time asleep counts as a time the program was not running, as at a start. A clock set forward by
// hand while awake keeps the running program's rule. Both with every-minute entries of each
// catch-up mode, two hours away.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QListWidget>
#include <ostream>

#include "app/desktop/settings.h"
#include "dialogs/missedrunsdialog.h"
#include "platform/core/cp1252literal.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/window/qtwindow_p.h"
#include "running_window.h"

namespace {

using schedule::IntervalUnit;
using testrun::Mode;
using testrun::RunningWindow;

constexpr Mode kModes[] = {Mode::All, Mode::Last, Mode::None};

void MinutelyEntries(schedule::TEntryList& list) {
  for (Mode m : kModes)
    list.Append(
        testrun::Entry(testrun::ModeName(m), m, IntervalUnit::Minutes, 2026, 12, 21, 10, 0));
}

struct AwayCase {
  const char* Name;
  bool Asleep;  // else the clock is set forward by hand
  // Runs in the three minutes after coming back, and the lines of the window
  // of skipped runs.
  int All, Last, None;
  std::vector<std::string> Window;
};

// A failing row names itself.
void PrintTo(const AwayCase& row, std::ostream* os) { *os << row.Name; }

class AwayTest : public testing::TestWithParam<AwayCase> {};

TEST_P(AwayTest, TwoHoursAway) {
  const AwayCase& c = GetParam();
  RunningWindow run(2026, 12, 21, 10, 0, 0);
  run.Start(MinutelyEntries);
  run.Tick();
  run.TickFor(30);  // to 10:00:30, each ran at 10:00
  for (Mode m : kModes) ASSERT_EQ(run.Starts(testrun::ModeName(m)), 1);
  if (c.Asleep) {
    run.Clock().Suspend(2 * 3600);
  } else {
    run.Clock().AdvanceSeconds(2 * 3600);
  }
  run.Tick();  // 12:00:30
  run.TickFor(180);
  QCoreApplication::processEvents();
  // Three minutes back: 12:01, 12:02 and 12:03 come due in them.
  EXPECT_EQ(run.Starts("all") - 1, c.All);
  EXPECT_EQ(run.Starts("last") - 1, c.Last);
  EXPECT_EQ(run.Starts("none") - 1, c.None);
  std::vector<std::string> lines;
  if (const auto* window = run.Window().MissedRunsWindow()) {
    for (const schedule::TMissedRuns& r : window->Report())
      lines.push_back(dialogs::MissedRunsLine(r));
  }
  EXPECT_EQ(lines, c.Window);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, AwayTest,
    testing::Values(
        // All catches up the 120 runs of 10:01 to 12:00 one per tick, then
        // runs 12:01 to 12:03. Last runs once for the lot, then 12:01 to
        // 12:03. None skips what fell into the sleep.
        AwayCase{"Asleep",
                 true,
                 123,
                 4,
                 3,
                 {"last: 119 übersprungen, 21.12.2026 10:01 bis 21.12.2026 11:59"_cp,
                  "none: 120 übersprungen, 21.12.2026 10:01 bis 21.12.2026 12:00"_cp}},
        // By hand the clock moved while the program ran: None catches up as All.
        AwayCase{"SetByHand", false, 123, 4, 123, {}}),
    [](const testing::TestParamInfo<AwayCase>& row) { return std::string(row.param.Name); });

TEST(Sleep, ShortDozesAndTheWindowSwitchedOff) {
  RunningWindow run(2026, 12, 21, 10, 0, 0);
  run.Start(MinutelyEntries);
  run.Window().SendMessage(platform::WM_SYSCOMMAND, app::CM_REPORTMISSED);
  run.Tick();
  // A suspend shorter than the clocks' threshold is no sleep.
  run.Clock().Suspend(3);
  run.Tick();
  run.TickFor(60);
  QCoreApplication::processEvents();
  EXPECT_EQ(run.Starts("none"), 2);
  // A long one skips, but with "Verpasst=Nein" no window tells of it.
  run.Clock().Suspend(3600);
  run.Tick();
  QCoreApplication::processEvents();
  EXPECT_EQ(run.Starts("none"), 2);
  EXPECT_EQ(run.Window().MissedRunsWindow(), nullptr);
}

TEST(Away, AfterTheStartOneModelessWindowListsWhatWasSkipped) {
  RunningWindow run(2026, 12, 21, 10, 0, 0);
  run.Start([&run](schedule::TEntryList& list) {
    for (Mode m : kModes)
      list.Append(
          testrun::Entry(testrun::ModeName(m), m, IntervalUnit::Hours, 2026, 12, 21, 10, 0));
    run.Clock().Set(2026, 12, 21, 15, 0, 30);  // the program starts five hours later
  });
  run.Tick();
  QCoreApplication::processEvents();
  auto* window = run.Window().MissedRunsWindow();
  ASSERT_NE(window, nullptr);
  QWidget* widget = platform::WidgetOf(*window);
  ASSERT_NE(widget, nullptr);
  EXPECT_TRUE(widget->isVisible());
  EXPECT_EQ(widget->windowTitle(), QString::fromUtf8("Deroziri - Verpasste Ausführungen"));
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  const auto* lines = widget->findChild<QListWidget*>();
  ASSERT_NE(lines, nullptr);
  ASSERT_EQ(lines->count(), 2);
  EXPECT_EQ(lines->item(0)->text(),
            QString::fromUtf8("last: 5 übersprungen, 21.12.2026 10:00 bis 21.12.2026 14:00"));
  EXPECT_EQ(lines->item(1)->text(),
            QString::fromUtf8("none: 6 übersprungen, 21.12.2026 10:00 bis 21.12.2026 15:00"));

  // The program goes on beside it; a sleep adds to the same window.
  run.TickFor(60);
  EXPECT_EQ(run.Starts("all"), 6);
  EXPECT_EQ(run.Starts("last"), 1);
  run.Clock().Suspend(2 * 3600);  // to 17:01:30
  run.Tick();
  QCoreApplication::processEvents();
  EXPECT_EQ(run.Window().MissedRunsWindow(), window);
  ASSERT_EQ(lines->count(), 2);
  EXPECT_EQ(lines->item(0)->text(),
            QString::fromUtf8("last: 6 übersprungen, 21.12.2026 10:00 bis 21.12.2026 16:00"));
  EXPECT_EQ(lines->item(1)->text(),
            QString::fromUtf8("none: 8 übersprungen, 21.12.2026 10:00 bis 21.12.2026 17:00"));

  // OK closes it; what is skipped later opens a new one. An hour asleep
  // leaves Last one run, 18:00, and nothing to fold.
  window->SendMessage(platform::WM_COMMAND, platform::IDOK,
                      platform::MakeLParam(0, platform::BN_CLICKED));
  EXPECT_EQ(run.Window().MissedRunsWindow(), nullptr);
  run.Clock().Suspend(3600);
  run.Tick();
  QCoreApplication::processEvents();
  ASSERT_NE(run.Window().MissedRunsWindow(), nullptr);
  ASSERT_EQ(run.Window().MissedRunsWindow()->Report().size(), 1u);
  EXPECT_EQ(dialogs::MissedRunsLine(run.Window().MissedRunsWindow()->Report()[0]),
            "none: 1 übersprungen, 21.12.2026 18:00"_cp);
}

}  // namespace
